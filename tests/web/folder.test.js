// The folder path: a folder's saved games shown on the file screen and SAVE writing in place,
// with the backup beside; tried on the origin-private file system, which gives the same
// handles as a folder the user picks.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { EditorPage, byteDiff } = require('./page_driver.js');
const { expectedAfterJob, fixture } = require('./expected.js');
const { servePage } = require('./serve.js');

async function opfsFile(editor, folder, name) {
  const bytes = await editor.page.evaluate(async ([f, n]) => {
    const root = await navigator.storage.getDirectory();
    const dir = await root.getDirectoryHandle(f);
    const file = await (await dir.getFileHandle(n)).getFile();
    return Array.from(new Uint8Array(await file.arrayBuffer()));
  }, [folder, name]);
  return Buffer.from(bytes);
}

test('a folder: saved in place with the backup beside it, nothing downloaded', async () => {
  const server = await servePage();
  const editor = await EditorPage.open({ url: server.url });
  try {
    const original = fixture();
    const downloads = [];
    editor.page.on('download', (d) => downloads.push(d.suggestedFilename()));
    const shown = await editor.page.evaluate(async (bytes) => {
      const root = await navigator.storage.getDirectory();
      const dir = await root.getDirectoryHandle('Saves', { create: true });
      const stream = await (await dir.getFileHandle('WEB.SAV', { create: true })).createWritable();
      await stream.write(new Uint8Array(bytes));
      await stream.close();
      await dir.getDirectoryHandle('Older', { create: true });
      return imPage.openDirectory(dir);
    }, Array.from(original));
    assert.strictEqual(shown, '/folder/Saves');
    await editor.find('Older');  // the folder's subfolder in the directory list
    const rows = await editor.rows();
    const row = rows.findIndex((line, r) => r >= 28 && line.substr(1, 18).trim() === 'WEB.SAV');
    assert.ok(row > 0, 'WEB.SAV in the file list');
    await editor.doubleClick(3, row);
    await editor.shows(15, 3, 'helm');
    await editor.click(16, 3);  // helm -> tHel
    await editor.shows(15, 3, 'tHel');
    await editor.click(34, 49);  // CASH
    await editor.click(6, 49);  // MENUE
    await editor.find('SAVE');
    await editor.click(9, 44);
    await editor.until(() => imPage.screenText().includes('Save '), 'the caption "Save"');
    const expected = expectedAfterJob(original);
    const written = await opfsFile(editor, 'Saves', 'WEB.SAV');
    assert.ok(written.equals(expected), byteDiff(written, expected));
    const backup = await opfsFile(editor, 'Saves', 'WEB.SAV~');
    assert.ok(backup.equals(original), byteDiff(backup, original));
    assert.deepStrictEqual(downloads, []);
    // No journal left behind in the folder.
    const names = await editor.page.evaluate(async () => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('Saves');
      const out = [];
      for await (const entry of dir.values()) out.push(entry.name);
      return out.sort();
    });
    assert.deepStrictEqual(names, ['Older', 'WEB.SAV', 'WEB.SAV~']);
    // The folder opened again, the team changed once more and saved: the backup still holds
    // the version this run did not write.
    await editor.page.evaluate(async () => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('Saves');
      return imPage.openDirectory(dir);
    });
    await editor.click(3, row);  // WEB.SAV selected
    await editor.press('Escape');  // back to the team in edit
    await editor.click(16, 3);  // tHel -> the next helmet
    await editor.click(6, 49);  // MENUE
    await editor.find('QUIT');  // the file screen, its button captioned "Save" since
    await editor.click(9, 44);
    for (const end = Date.now() + 5000;
      (await opfsFile(editor, 'Saves', 'WEB.SAV')).equals(expected);) {
      assert.ok(Date.now() < end, 'no second save within 5000 ms');
      await new Promise((done) => setTimeout(done, 20));
    }
    const kept = await opfsFile(editor, 'Saves', 'WEB.SAV~');
    assert.ok(kept.equals(original), byteDiff(kept, original));
    editor.assertQuiet(server.url);
  } finally {
    await editor.close();
    await server.close();
  }
});

// The browser's folder picker, answered as a user would: the folder "Picked" of the
// origin-private file system, or no folder at all.
function picker() {
  window.showDirectoryPicker = async () => {
    if (window.pickNothing) throw new DOMException('The user aborted a request.', 'AbortError');
    const root = await navigator.storage.getDirectory();
    return root.getDirectoryHandle('Picked', { create: true });
  };
}

test('the drive "Open a folder…" asks for a folder and shows it, or goes back', async () => {
  const server = await servePage();
  const editor = await EditorPage.open({ url: server.url, init: picker });
  try {
    await editor.page.evaluate(async (bytes) => {
      const root = await navigator.storage.getDirectory();
      const dir = await root.getDirectoryHandle('Picked', { create: true });
      const stream = await (await dir.getFileHandle('WEB.SAV', { create: true })).createWritable();
      await stream.write(new Uint8Array(bytes));
      await stream.close();
    }, Array.from(fixture()));
    const chooseDrive = async (name) => {
      await editor.click(5, 1);  // the drive list opens
      const row = await editor.find(name);
      await editor.click(5, row);
    };
    // No folder chosen: the lists stay on the demo saved games.
    await editor.page.evaluate(() => { window.pickNothing = true; });
    await chooseDrive('Open a folder…');
    await editor.shows(1, 1, '/demo ');
    await editor.find('DEMO.SAV');
    // A folder chosen: its saved games in the file list, its drive in the drive list.
    await editor.page.evaluate(() => { window.pickNothing = false; });
    await chooseDrive('Open a folder…');
    await editor.shows(1, 1, '/folder ');
    await editor.until(() => imPage.screenText().split('\n').slice(28, 42)
      .some((l) => l.includes('WEB.SAV')), 'WEB.SAV listed');
    editor.assertQuiet(server.url);
  } finally {
    await editor.close();
    await server.close();
  }
});

test('a folder\'s saved game changed by another program is loaded and backed up as it is now', async () => {
  const server = await servePage();
  const editor = await EditorPage.open({ url: server.url });
  try {
    const original = fixture();
    const write = (bytes) => editor.page.evaluate(async (b) => {
      const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('Game', { create: true });
      const stream = await (await dir.getFileHandle('WEB.SAV', { create: true })).createWritable();
      await stream.write(new Uint8Array(b));
      await stream.close();
      return dir.name;
    }, Array.from(bytes));
    await write(original);
    await editor.page.evaluate(async () => {
      await imPage.openDirectory(await (await navigator.storage.getDirectory()).getDirectoryHandle('Game'));
    });
    const row = await editor.until(() => imPage.screenText().split('\n')
      .findIndex((l, r) => r >= 28 && l.includes('WEB.SAV')), 'WEB.SAV listed');
    // The game saves over the file while the page is open: Ada's helm is now a tHel.
    const changed = Buffer.from(original);
    changed[28 + 2 * 12] = 36;
    await new Promise((done) => setTimeout(done, 20));
    await write(changed);
    await editor.doubleClick(3, row);
    await editor.shows(15, 3, 'tHel');
    await editor.click(6, 49);  // MENUE
    await editor.find('SAVE');
    await editor.click(9, 44);
    await editor.until(() => imPage.savedAt > 0, 'the save');
    const backup = await opfsFile(editor, 'Game', 'WEB.SAV~');
    assert.ok(backup.equals(changed), byteDiff(backup, changed));
    editor.assertQuiet(server.url);
  } finally {
    await editor.close();
    await server.close();
  }
});
