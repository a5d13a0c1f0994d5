// The page in windows of every size, and its ends: QUIT, and leaving with unsaved edits.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EditorPage, PAGE, sleep } = require('./page_driver.js');
const { fixture } = require('./expected.js');

const pointCol = (a) => 70 - 7 * a;
const canvas = (editor) => editor.page.evaluate(() => {
  const c = document.getElementById('screen');
  return { width: c.width, height: c.height, css: c.getBoundingClientRect().width,
    rendering: c.style.imageRendering };
});

test('a small window shows part of the screen, a larger one all of it at a whole scale', async () => {
  const editor = await EditorPage.open({ viewport: { width: 400, height: 320 } });
  try {
    // Cells of 6 x 12 pixels: 66 columns of the screen in view.
    let shown = await canvas(editor);
    assert.strictEqual(shown.width, 66 * 8);
    assert.ok(Math.abs(shown.css - 66 * 6) < 0.5, `css width ${shown.css}`);
    assert.strictEqual(shown.rendering, 'auto');
    // The editor works in the view: a file loaded by keys.
    await editor.page.locator('#file-input').setInputFiles({
      name: 'WEB.SAV', mimeType: 'application/octet-stream', buffer: fixture() });
    await editor.until(() => imPage.screenText().includes('WEB.SAV'), 'WEB.SAV listed');
    await editor.press('Tab', 3);
    await editor.press('ArrowDown');
    await editor.press('Enter');
    await editor.shows(15, 3, 'helm');
    await editor.press('ArrowRight', 2);
    await editor.press('Enter');
    await editor.shows(15, 3, 'tHel');
    const before = await editor.text();
    // Larger: the whole screen at scale 2, everything as it was.
    await editor.page.setViewportSize({ width: 1400, height: 1700 });
    await editor.until(() => document.getElementById('screen').width === 640, 'the whole screen');
    shown = await canvas(editor);
    assert.strictEqual(shown.height, 800);
    assert.strictEqual(shown.css, 1280);
    assert.strictEqual(shown.rendering, 'pixelated');
    assert.strictEqual(await editor.text(), before);
    // Between: a fraction of a scale.
    await editor.page.setViewportSize({ width: 600, height: 900 });
    await editor.until(() => document.getElementById('screen').getBoundingClientRect().width < 640,
      'a fractional scale');
    shown = await canvas(editor);
    assert.strictEqual(shown.width, 640);
    assert.strictEqual(shown.rendering, 'auto');
    // A click lands on its cell at the fractional scale too: the head again, tHel -> kHel.
    await editor.click(16, 3);
    await editor.shows(15, 3, 'kHel');
    editor.assertQuiet('file://' + PAGE);
  } finally {
    await editor.close();
  }
});

test('QUIT ends the program: the page says so and starts again', async () => {
  const editor = await EditorPage.open();
  try {
    await editor.click(75, 2);  // QUIT
    await editor.until(() => getComputedStyle(document.getElementById('ended')).display !== 'none',
      'the end page');
    assert.match(await editor.page.locator('#ended-text').innerText(), /has ended/);
    await editor.page.locator('#start-again').click();
    await editor.until(() => window.imPage && imPage.frames > 0 &&
      getComputedStyle(document.getElementById('ended')).display === 'none', 'a new start');
    await editor.find('QUIT');
  } finally {
    await editor.close();
  }
});

test('leaving the page with unsaved edits asks first, without them it does not', async () => {
  const editor = await EditorPage.open();
  try {
    const dialogs = [];
    editor.page.on('dialog', async (d) => { dialogs.push(d.type()); await d.dismiss(); });
    await editor.drop([{ name: 'WEB.SAV', bytes: fixture() }]);
    await editor.until(() => imPage.screenText().includes('WEB.SAV'), 'WEB.SAV listed');
    const row = (await editor.rows()).findIndex((l, r) => r >= 28 && l.includes('WEB.SAV'));
    await editor.doubleClick(3, row);
    await editor.shows(15, 3, 'helm');
    assert.strictEqual(await editor.page.evaluate(() => imPage.unsaved), false);
    await editor.click(16, 3);
    await editor.shows(15, 3, 'tHel');
    await editor.until(() => imPage.unsaved, 'the unsaved mark');
    await editor.page.close({ runBeforeUnload: true });
    for (let k = 0; k < 100 && dialogs.length === 0; k++) await sleep(20);
    assert.deepStrictEqual(dialogs, ['beforeunload']);
    assert.ok(!editor.page.isClosed(), 'the page stays when the user says so');
    // Undone, nothing is lost by leaving: the page no longer asks.
    await editor.press('Control+U');
    await editor.shows(15, 3, 'helm');
    await editor.until(() => !imPage.unsaved, 'no unsaved mark');
    const asks = await editor.page.evaluate(() => {
      const e = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(e);
      return e.defaultPrevented;
    });
    assert.strictEqual(asks, false);
  } finally {
    await editor.close();
  }
});

test('on a touch screen a tap is a click and a long press a right click', async () => {
  const editor = await EditorPage.open();
  try {
    await editor.drop([{ name: 'WEB.SAV', bytes: fixture() }]);
    await editor.until(() => imPage.screenText().includes('WEB.SAV'), 'WEB.SAV listed');
    const row = (await editor.rows()).findIndex((l, r) => r >= 28 && l.includes('WEB.SAV'));
    await editor.doubleClick(3, row);
    await editor.shows(15, 3, 'helm');
    // A finger on the canvas, as a touch screen reports it: pointer events of type touch.
    const touch = async (col, r, holdMs) => {
      const { x, y } = await editor.cellCentre(col, r);
      await editor.page.evaluate(async ([px, py, hold]) => {
        const canvas = document.getElementById('screen');
        const options = { clientX: px, clientY: py, pointerType: 'touch', pointerId: 7,
          bubbles: true, cancelable: true };
        canvas.dispatchEvent(new PointerEvent('pointerdown', options));
        await new Promise((done) => setTimeout(done, hold));
        canvas.dispatchEvent(new PointerEvent('pointerup', options));
      }, [x, y, holdMs]);
    };
    await touch(16, 3, 50);  // a tap: helm -> tHel
    await editor.shows(15, 3, 'tHel');
    await touch(16, 3, 700);  // a long press: back to helm
    await editor.shows(15, 3, 'helm');
    await touch(pointCol(1) + 2, 5, 700);  // a point stepped back: 50 -> 49
    await editor.shows(pointCol(1), 5, ' 49');
  } finally {
    await editor.close();
  }
});

test('in a small window a finger dragged down the screen turns the wheel: the view moves', async () => {
  const editor = await EditorPage.open({ viewport: { width: 400, height: 320 } });
  try {
    const snapshot = () => editor.page.evaluate(() => document.getElementById('screen').toDataURL());
    // The view follows the focus to SAVE at the foot of the screen; the drag is on the help
    // text, where a tap would do nothing.
    const before = await snapshot();
    const frames = await editor.page.evaluate(() => imPage.frames);
    await editor.page.evaluate(async () => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      const at = (y) => ({ clientX: box.left + 40 * 6 + 3, clientY: box.top + y, pointerType: 'touch',
        pointerId: 9, bubbles: true, cancelable: true });
      canvas.dispatchEvent(new PointerEvent('pointerdown', at(20)));
      for (let y = 20; y <= 200; y += 10) {
        canvas.dispatchEvent(new PointerEvent('pointermove', at(y)));
        await new Promise((done) => setTimeout(done, 10));
      }
      canvas.dispatchEvent(new PointerEvent('pointerup', at(200)));
    });
    await editor.until((n) => imPage.frames > n, 'a frame after the drag', frames);
    assert.notStrictEqual(await snapshot(), before);
    editor.assertQuiet('file://' + PAGE);
  } finally {
    await editor.close();
  }
});
