// The whole job in the browser, by mouse and by keyboard alone: a saved game opened, loaded,
// edited, saved, and the downloaded bytes compared with the bytes written out by hand.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EditorPage, byteDiff, PAGE } = require('./page_driver.js');
const { expectedAfterJob, fixture } = require('./expected.js');

// The editor screen's cells: item button s of soldier i, its caption row; point labels.
const SLOT_COL = [1, 7, 14, 20, 26, 33, 39, 46, 52, 58, 64, 70];
const captionRow = (i) => 1 + 6 * i + 2;
const nameRow = (i) => 1 + 6 * i + 4;
const pointCol = (a) => 70 - 7 * a;
const BOTTOM_ROW = 49, MENUE_COL = 1, CASH_COL = 29;
// The file screen's cells.
const LIST_COL = 1, SAVE_ROW = 44, FILE_TOP = 28, FILE_ROWS = 14;

async function fileRow(editor, name) {
  await editor.until((n) => imPage.screenText().split('\n').slice(28, 42)
    .some((line) => line.substr(1, 18).trim() === n), `${name} in the file list`, name);
  const rows = await editor.rows();
  for (let r = FILE_TOP; r < FILE_TOP + FILE_ROWS; r++) {
    if (rows[r].substr(LIST_COL, 18).trim() === name) return r;
  }
  throw new Error('unreachable');
}

test('the whole job by mouse: drop, load, edit, undo, cash, save as a download', async () => {
  const editor = await EditorPage.open();
  try {
    const original = fixture();
    await editor.drop([{ name: 'WEB.SAV', bytes: original }]);
    const row = await fileRow(editor, 'WEB.SAV');
    await editor.doubleClick(LIST_COL + 2, row);
    await editor.shows(SLOT_COL[2] + 1, captionRow(0), 'helm');
    await editor.click(SLOT_COL[2] + 2, captionRow(0));  // helm -> tHel
    await editor.shows(SLOT_COL[2] + 1, captionRow(0), 'tHel');
    await editor.click(pointCol(1) + 2, nameRow(0), { button: 'right' });  // 50 -> 49
    await editor.shows(pointCol(1), nameRow(0), ' 49');
    await editor.press('Control+U');  // undone: 50
    await editor.shows(pointCol(1), nameRow(0), ' 50');
    await editor.click(CASH_COL + 5, BOTTOM_ROW);
    await editor.click(MENUE_COL + 5, BOTTOM_ROW);
    await editor.find('SAVE');
    const saved = await editor.download(() => editor.click(LIST_COL + 8, SAVE_ROW));
    assert.strictEqual(saved.name, 'WEB.SAV');
    const expected = expectedAfterJob(original);
    assert.ok(saved.bytes.equals(expected), byteDiff(saved.bytes, expected));
    // The page says once that the download is the save.
    assert.match(await editor.page.locator('#note').innerText(), /download is the save/);
    editor.assertQuiet('file://' + PAGE);
  } finally {
    await editor.close();
  }
});

test('the same job by keyboard alone, the file opened by "Open files…"', async () => {
  const editor = await EditorPage.open();
  try {
    const original = fixture();
    await editor.page.locator('#file-input').setInputFiles({
      name: 'WEB.SAV', mimeType: 'application/octet-stream', buffer: original });
    await fileRow(editor, 'WEB.SAV');
    await editor.press('Tab', 3);  // from SAVE: QUIT, the drive list, the file list
    await editor.press('ArrowDown');
    await editor.press('Enter');  // as a double click
    await editor.shows(SLOT_COL[2] + 1, captionRow(0), 'helm');
    await editor.press('ArrowRight', 2);  // the left hand's focus to the head
    await editor.press('Enter');
    await editor.shows(SLOT_COL[2] + 1, captionRow(0), 'tHel');
    await editor.press('ArrowDown');  // health below the head
    await editor.press('-');  // 70 -> 69
    await editor.shows(pointCol(8), nameRow(0), ' 69');
    await editor.press('Control+Z');  // the browser's undo: 70 again
    await editor.shows(pointCol(8), nameRow(0), ' 70');
    await editor.press('ArrowDown', 3);  // Bob's head, Bob's health, MENUE
    await editor.press('ArrowRight');  // CASH
    await editor.press('Enter');
    await editor.press('Escape');  // back to the file screen, the file list kept the focus
    await editor.find('SAVE');
    await editor.press('Home');
    await editor.press('Shift+Tab', 3);  // the drive list, QUIT, SAVE
    const saved = await editor.download(() => editor.press('Enter'));
    assert.strictEqual(saved.name, 'WEB.SAV');
    const expected = expectedAfterJob(original);
    assert.ok(saved.bytes.equals(expected), byteDiff(saved.bytes, expected));
    editor.assertQuiet('file://' + PAGE);
  } finally {
    await editor.close();
  }
});
