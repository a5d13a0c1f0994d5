// The page as its tests drive it: opened in headless Chromium, read as text, clicked at
// cells and typed at with real mouse and key events.
'use strict';
const assert = require('node:assert');
const { launch, PAGE, ROOT } = require('./browser.js');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class EditorPage {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.requests = [];
    this.problems = [];
    page.on('request', (r) => this.requests.push(r.url()));
    page.on('console', (m) => {
      if (m.type() === 'error' || m.type() === 'warning') this.problems.push(m.text());
    });
    page.on('pageerror', (e) => this.problems.push(String(e)));
  }

  // The page opened at url (the built page from disk when none) in a new browser.
  static async open(options = {}) {
    const browser = await launch(options);
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const editor = new EditorPage(browser, page);
    if (options.init) await browser.context.addInitScript(options.init);
    await page.goto(options.url || 'file://' + PAGE);
    if (!options.blank) await editor.until(() => window.imPage && imPage.frames > 0, 'the first frame');
    return editor;
  }

  async close() {
    await this.browser.close();
  }

  // Polls a function in the page until it returns a true value (the page's policy forbids the
  // evaluated strings that waitForFunction uses).
  async until(fn, what, arg, timeout = 5000) {
    const end = Date.now() + timeout;
    for (;;) {
      const value = await this.page.evaluate(fn, arg);
      if (value) return value;
      if (Date.now() > end) {
        throw new Error(`no ${what} within ${timeout} ms; the screen:\n${await this.text()}`);
      }
      await sleep(20);
    }
  }

  text() {
    return this.page.evaluate(() => (window.imPage ? imPage.screenText() : ''));
  }
  async rows() {
    return (await this.text()).split('\n');
  }
  // Waits until the screen's text at a cell reads the expected text.
  async shows(col, row, expected) {
    await this.until(([c, r, e]) => imPage.screenText().split('\n')[r].substr(c, e.length) === e,
      `"${expected}" at ${col},${row}`, [col, row, expected]);
  }
  // Waits until the screen holds a text somewhere; returns its row.
  async find(expected) {
    await this.until((e) => imPage.screenText().includes(e), `"${expected}"`, expected);
    return (await this.rows()).findIndex((line) => line.includes(expected));
  }

  // The CSS pixel at the middle of a cell of the canvas.
  async cellCentre(col, row) {
    const box = await this.page.locator('#screen').boundingBox();
    const scale = box.width / (await this.page.evaluate(() => document.getElementById('screen').width));
    return { x: box.x + (col + 0.5) * 8 * scale, y: box.y + (row + 0.5) * 16 * scale };
  }
  async click(col, row, options = {}) {
    const { x, y } = await this.cellCentre(col, row);
    await this.page.mouse.click(x, y, options);
  }
  async doubleClick(col, row) {
    const { x, y } = await this.cellCentre(col, row);
    await this.page.mouse.dblclick(x, y);
  }
  async press(key, times = 1) {
    for (let k = 0; k < times; k++) await this.page.keyboard.press(key);
  }

  // Drops files onto the page as a file manager does: [{ name, bytes }].
  async drop(files) {
    await this.page.evaluate((list) => {
      const transfer = new DataTransfer();
      for (const f of list) transfer.items.add(new File([new Uint8Array(f.bytes)], f.name));
      const target = document.getElementById('screen');
      target.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true }));
      target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, files.map((f) => ({ name: f.name, bytes: Array.from(f.bytes) })));
  }

  // Runs act, and gives the bytes of the download it starts.
  async download(act) {
    const [download] = await Promise.all([this.page.waitForEvent('download'), act()]);
    const stream = await download.createReadStream();
    const chunks = [];
    for await (const chunk of stream) chunks.push(chunk);
    return { name: download.suggestedFilename(), bytes: Buffer.concat(chunks) };
  }

  // No request but the page's own, no error or warning on the console.
  assertQuiet(pageUrl) {
    assert.deepStrictEqual(this.requests.filter((u) => u !== pageUrl), [], 'requests');
    assert.deepStrictEqual(this.problems, [], 'console errors');
  }
}

// Where two byte arrays differ, as "offset: got expected" lines (at most 20).
function byteDiff(got, expected) {
  const lines = [];
  if (got.length !== expected.length) lines.push(`length ${got.length}, expected ${expected.length}`);
  for (let k = 0; k < Math.min(got.length, expected.length) && lines.length < 20; k++) {
    if (got[k] !== expected[k]) lines.push(`${k}: ${got[k]} expected ${expected[k]}`);
  }
  return lines.join('\n');
}

module.exports = { EditorPage, byteDiff, PAGE, ROOT, sleep };
