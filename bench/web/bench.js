// The browser edition's benchmark, one run in headless Chromium beside a blank page loaded the
// same way: the first frame after navigation, the page's size, click to next frame (median of
// 200), memory, and a save into the origin-private file system.
//   node bench/web/bench.js [FIXTURE.SAV]    (after scripts/web)
'use strict';
const path = require('node:path');
const fs = require('node:fs');
const zlib = require('node:zlib');
const web = path.resolve(__dirname, '../../tests/web');
const { EditorPage, sleep } = require(path.join(web, 'page_driver.js'));
const { PAGE } = require(path.join(web, 'browser.js'));
const { servePage } = require(path.join(web, 'serve.js'));

const RUNS = 10;
const CLICKS = 200;
const SAVES = 20;
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => x.toFixed(1) + ' ms';

// Navigation to the first frame drawn: the editor's first pixels on its canvas, the blank
// page's first animation frame.
async function firstFrames(url, probe, blank = false) {
  const times = [];
  const editor = await EditorPage.open({ url, blank });
  try {
    for (let k = 0; k < RUNS; k++) {
      await editor.page.goto(url);
      times.push(await editor.until(probe, 'the first frame'));
    }
  } finally {
    await editor.close();
  }
  return median(times);
}

// Clicks on an item button dispatched in the page, each timed to its pixels on the canvas and
// to the next animation frame after them.
async function clickToFrame(editor) {
  return editor.page.evaluate(async (count) => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    const x = box.left + 16.5 * 8 * scale, y = box.top + 3.5 * 16 * scale;
    const drawn = [], presented = [];
    for (let k = 0; k < count; k++) {
      // At any moment of a display frame, as a hand clicks.
      await new Promise((r) => setTimeout(r, Math.random() * 16));
      const frames = imPage.frames;
      const start = performance.now();
      const options = { clientX: x, clientY: y, button: 0, pointerType: 'mouse', bubbles: true };
      canvas.dispatchEvent(new PointerEvent('pointerdown', options));
      canvas.dispatchEvent(new PointerEvent('pointerup', options));
      while (imPage.frames === frames) await new Promise((r) => setTimeout(r, 0));
      drawn.push(imPage.lastFrame - start);
      const shown = await new Promise((r) => requestAnimationFrame(r));
      presented.push(Math.max(shown, performance.now()) - start);
    }
    const median = (xs) => xs.sort((a, b) => a - b)[Math.floor(xs.length / 2)];
    return { drawn: median(drawn), presented: median(presented) };
  }, CLICKS);
}

// The JS heap as the browser's own metrics count it (performance.memory rounds), and the
// WebAssembly memory.
async function memory(editor) {
  const session = await editor.page.context().newCDPSession(editor.page);
  await session.send('HeapProfiler.collectGarbage');
  await session.send('Performance.enable');
  const { metrics } = await session.send('Performance.getMetrics');
  const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const wasm = await editor.page.evaluate(() => (window.imPage ? imPage.wasmBytes() : 0));
  return { heap, wasm };
}

// Saves into a folder of the origin-private file system, each timed from the click on SAVE
// to the folder's file closed.
async function opfsSaves(fixture) {
  const server = await servePage();
  const editor = await EditorPage.open({ url: server.url });
  try {
    await editor.page.evaluate(async (bytes) => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('Bench', { create: true });
      const stream = await (await dir.getFileHandle('WEB.SAV', { create: true })).createWritable();
      await stream.write(new Uint8Array(bytes));
      await stream.close();
      await imPage.openDirectory(dir);
    }, Array.from(fixture));
    const row = await editor.until(() => imPage.screenText().split('\n')
      .findIndex((l, r) => r >= 28 && l.includes('WEB.SAV')), 'WEB.SAV listed');
    await editor.doubleClick(3, row);
    await editor.shows(15, 3, 'helm');
    await editor.click(6, 49);  // MENUE
    await editor.find('SAVE');
    const times = await editor.page.evaluate(async (count) => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const scale = box.width / canvas.width;
      const options = { clientX: box.left + 9.5 * 8 * scale, clientY: box.top + 44.5 * 16 * scale,
        button: 0, pointerType: 'mouse', bubbles: true };
      const out = [];
      for (let k = 0; k < count; k++) {
        const start = performance.now();
        canvas.dispatchEvent(new PointerEvent('pointerdown', options));
        canvas.dispatchEvent(new PointerEvent('pointerup', options));
        while (!(imPage.savedAt > start)) await new Promise((r) => setTimeout(r, 0));
        out.push(imPage.savedAt - start);
        await new Promise((r) => setTimeout(r, 20));
      }
      return out;
    }, SAVES);
    return { first: times[0], median: median(times.slice(1)) };
  } finally {
    await editor.close();
    await server.close();
  }
}

async function main() {
  const fixture = process.argv[2] ? fs.readFileSync(process.argv[2]) : null;
  const raw = fs.readFileSync(PAGE);
  const gzip = zlib.gzipSync(raw, { level: 9 }).length;
  const blankUrl = 'file://' + path.join(__dirname, 'blank.html');
  const editorFirst = await firstFrames('file://' + PAGE, () => window.imPage && imPage.frames > 0 && imPage.lastFrame);
  const blankFirst = await firstFrames(blankUrl, () => window.firstFrame, true);

  const editor = await EditorPage.open();
  let clicks, used;
  try {
    // A loaded team: the demo's DEMO.SAV, listed first in the drive of the demo saved games.
    await editor.doubleClick(3, (await editor.rows()).findIndex((l, r) => r >= 28 && l.includes('DEMO.SAV')));
    await editor.until(() => imPage.screenText().includes('MENUE'), 'the editor screen');
    clicks = await clickToFrame(editor);
    used = await memory(editor);
  } finally {
    await editor.close();
  }
  const blank = await EditorPage.open({ url: blankUrl, blank: true });
  const blankUsed = await memory(blank);
  await blank.close();
  const saves = fixture ? await opfsSaves(fixture) : null;

  console.log(`page size            ${raw.length} bytes raw, ${gzip} gzip (goal < 1.5 MB raw)`);
  console.log(`first frame          ${ms(editorFirst)} editor, ${ms(blankFirst)} blank page ` +
    `(from disk, median of ${RUNS}; goal < 300 ms)`);
  console.log(`click to pixels      ${ms(clicks.drawn)} (median of ${CLICKS})`);
  console.log(`click to next frame  ${ms(clicks.presented)} (median of ${CLICKS}, clicks at any moment of a frame; goal < 16 ms)`);
  console.log(`memory               ${(used.heap / 1048576).toFixed(1)} MB JS heap + ` +
    `${(used.wasm / 1048576).toFixed(1)} MB WebAssembly = ` +
    `${((used.heap + used.wasm) / 1048576).toFixed(1)} MB (goal < 32 MB); blank page ` +
    `${(blankUsed.heap / 1048576).toFixed(1)} MB JS heap`);
  if (saves) {
    console.log(`OPFS save            ${ms(saves.first)} the first (with the backup), ` +
      `${ms(saves.median)} median of the next ${SAVES - 1}`);
  }
}

main().catch((e) => { console.error(e); process.exit(1); });
