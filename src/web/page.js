// The page's side of the editor: input from the canvas and the keyboard queued for the
// program, its pixels put on the canvas, the user's files in and out of the in-memory file
// system. The program reaches it only through js_page.cpp.
var imPage = (function () {
  'use strict';
  // The kinds of PageInput::Kind, in its order.
  const KEY = 0, PRESS = 1, RELEASE = 2, WHEEL_UP = 3, WHEEL_DOWN = 4, RESIZE = 5, PASTE = 6,
    SHOW = 7;
  const SHIFT = 1, CTRL = 2, ALT = 4, META = 8;
  const LONG_PRESS_MS = 500;

  const page = { inputs: [], unsaved: false, frames: 0, lastFrame: 0 };
  const $ = (id) => document.getElementById(id);
  let wake = null;
  let canvas = null, context = null, scale = 1;
  const folders = new Map();  // in-memory directory -> the folder's directory handle
  const backupsHanded = new Map();  // in-memory backup -> its modification time when handed
  const copied = new Map();  // in-memory file -> the folder's file's lastModified when copied
  let downloadNoted = false;

  function push(kind, x, y, right, modifiers, text, time) {
    page.inputs.push([kind, x, y, right ? 1 : 0, modifiers, time, text || '']);
    if (wake) { const resume = wake; wake = null; resume(); }
  }

  page.wait = function (timeout) {
    if (page.inputs.length) return Promise.resolve();
    return new Promise((resolve) => {
      wake = resolve;
      if (timeout >= 0) setTimeout(() => { if (wake === resolve) wake = null; resolve(); }, timeout);
    });
  };

  // The WebAssembly memory's size in bytes.
  page.wasmBytes = () => HEAPU8.length;

  // The screen as text, a line a row.
  page.screenText = () => UTF8ToString(_im_screen_text());

  page.areaWidth = () => $('screen-box').clientWidth;
  page.areaHeight = () => $('screen-box').clientHeight;

  page.setCanvas = function (width, height, newScale, whole) {
    scale = newScale;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    canvas.style.width = width * scale + 'px';
    canvas.style.height = height * scale + 'px';
    // Whole scales keep every font pixel square and sharp; fractions blend, so that no line
    // of a glyph is lost.
    canvas.style.imageRendering = whole ? 'pixelated' : 'auto';
  };

  page.show = function (pixels, width, height, x, y, w, h) {
    const data = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(data, width, height), 0, 0, x, y, w, h);
    page.frames++;
    page.lastFrame = performance.now();
  };

  let audio = null;
  page.beep = function () {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 800;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.1);
    } catch (e) {
      // No sound where the browser has none to give.
    }
  };

  function modifiersOf(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) |
      (e.metaKey ? META : 0);
  }

  function where(e) {
    const box = canvas.getBoundingClientRect();
    return [e.clientX - box.left, e.clientY - box.top];
  }

  // The keys the page takes from the browser while it has the focus: every key the editor
  // uses (of the function keys F1 and F10), with Ctrl only undo and redo (Ctrl-U, Ctrl-R,
  // Ctrl-Z, Ctrl-Y, Ctrl-Shift-Z) and Ctrl-O, "Open files…". The browser keeps F5 to reload, F11, F12 and the rest.
  const keptByBrowser = new Set(['F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F11', 'F12',
    'Shift', 'Control', 'Alt', 'Meta', 'AltGraph',
    'CapsLock', 'NumLock', 'ScrollLock', 'Dead', 'Process', 'Unidentified', 'OS']);
  function taken(e) {
    if (e.altKey || e.metaKey) return false;
    if (e.ctrlKey) return ['r', 'u', 'z', 'y', 'o'].includes(e.key.toLowerCase());
    return !keptByBrowser.has(e.key);
  }

  function listen() {
    canvas.addEventListener('pointerdown', (e) => {
      canvas.focus();
      const [x, y] = where(e);
      if (e.pointerType === 'touch') { touchDown(e, x, y); return; }
      try {
        canvas.setPointerCapture(e.pointerId);  // the release comes here, wherever it is
      } catch (error) {
        // A pointer the browser no longer knows: its release comes to the canvas or not at all.
      }
      push(PRESS, x, y, e.button === 2, modifiersOf(e), '', e.timeStamp);
      e.preventDefault();
    });
    canvas.addEventListener('pointerup', (e) => {
      const [x, y] = where(e);
      if (e.pointerType === 'touch') { touchUp(e, x, y); return; }
      push(RELEASE, x, y, e.button === 2, modifiersOf(e), '', e.timeStamp);
      e.preventDefault();
    });
    canvas.addEventListener('pointermove', (e) => {
      if (e.pointerType === 'touch') touchMove(e, ...where(e));
    });
    canvas.addEventListener('pointercancel', () => { if (touch) clearTimeout(touch.timer); touch = null; });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('wheel', (e) => {
      if (e.deltaY === 0) return;
      const [x, y] = where(e);
      push(e.deltaY < 0 ? WHEEL_UP : WHEEL_DOWN, x, y, false, modifiersOf(e), '', e.timeStamp);
      e.preventDefault();
    }, { passive: false });
    window.addEventListener('keydown', (e) => {
      if (document.activeElement && document.activeElement.tagName === 'BUTTON' &&
          (e.key === 'Enter' || e.key === ' ')) return;
      if (!taken(e)) return;
      e.preventDefault();
      // Ctrl-O is "Open files…" from the keyboard, as browsers open a file.
      if (e.ctrlKey && e.key.toLowerCase() === 'o') { $('file-input').click(); return; }
      push(KEY, 0, 0, false, modifiersOf(e), e.key, e.timeStamp);
    });
    document.addEventListener('paste', (e) => {
      const text = e.clipboardData ? e.clipboardData.getData('text/plain') : '';
      e.preventDefault();
      if (text) push(PASTE, 0, 0, false, 0, text, e.timeStamp);
    });
    window.addEventListener('resize', () => {
      push(RESIZE, page.areaWidth(), page.areaHeight(), false, 0, '', performance.now());
    });
    window.addEventListener('beforeunload', (e) => {
      if (!page.unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });
  }

  // A tap is a click; a press held for LONG_PRESS_MS a right click; a finger dragged up or
  // down turns the wheel, a step for every cell's height it moves.
  let touch = null;
  function touchDown(e, x, y) {
    const started = { x, y, time: e.timeStamp, long: false, dragged: false, lastY: y };
    started.timer = setTimeout(() => {
      started.long = true;
      const now = performance.now();
      push(PRESS, x, y, true, 0, '', now);
      push(RELEASE, x, y, true, 0, '', now);
    }, LONG_PRESS_MS);
    touch = started;
    e.preventDefault();
  }
  function touchMove(e, x, y) {
    if (!touch || touch.long) return;
    const step = canvas.getBoundingClientRect().height / (canvas.height / 16);
    if (!touch.dragged && Math.abs(y - touch.y) < step) return;
    if (!touch.dragged) {
      touch.dragged = true;
      clearTimeout(touch.timer);
    }
    // The finger pulls the screen along: up shows what lies below.
    while (Math.abs(y - touch.lastY) >= step) {
      const up = y < touch.lastY;
      push(up ? WHEEL_DOWN : WHEEL_UP, x, y, false, 0, '', e.timeStamp);
      touch.lastY += up ? -step : step;
    }
    e.preventDefault();
  }
  function touchUp(e, x, y) {
    const started = touch;
    touch = null;
    if (!started) return;
    clearTimeout(started.timer);
    if (!started.long && !started.dragged) {
      push(PRESS, started.x, started.y, false, 0, '', started.time);
      push(RELEASE, x, y, false, 0, '', e.timeStamp);
    }
    e.preventDefault();
  }

  // Files the user opened or dropped go into /files, and the file screen shows them.
  async function addFiles(files) {
    let added = 0;
    for (const file of files) {
      if (!file.name || file.name.includes('/') || file.name.startsWith('.')) continue;
      try {
        FS.writeFile('/files/' + file.name, new Uint8Array(await file.arrayBuffer()));
        added++;
      } catch (e) {
        // A dropped folder, or a file gone since it was chosen: the others still count.
      }
    }
    if (added) push(SHOW, 0, 0, false, 0, '/files', performance.now());
  }

  // A folder's saved games (and backups) copied into the in-memory file system, its
  // subfolders with them; each in-memory directory remembers its folder.
  async function copyFolder(handle, path, depth) {
    try { FS.mkdir(path); } catch (e) { /* there already */ }
    folders.set(path, handle);
    // (No destructuring here: Emscripten's minifier breaks it inside for await.)
    for await (const entry of handle.values()) {
      const name = entry.name;
      if (name.startsWith('.')) continue;
      if (entry.kind === 'directory') {
        if (depth < 8) await copyFolder(entry, path + '/' + name, depth + 1);
      } else if (/\.sav~?$/i.test(name)) {
        const file = await entry.getFile();
        const copy = path + '/' + name;
        // A file unchanged since it was copied or saved keeps its copy, and with it the
        // times by which a save tells whether a backup is due.
        if (copied.get(copy) === file.lastModified && FS.analyzePath(copy).exists) continue;
        FS.writeFile(copy, new Uint8Array(await file.arrayBuffer()));
        copied.set(copy, file.lastModified);
      }
    }
  }

  page.openDirectory = async function (handle) {
    const name = (handle.name || 'folder').replace(/\//g, '_');
    const path = '/folder/' + name;
    await copyFolder(handle, path, 0);
    push(SHOW, 0, 0, false, 0, path, performance.now());
    return path;
  };

  // The drive "Open a folder…": the user's folder, or back where the lists were.
  page.pickFolder = async function (backTo) {
    try {
      await page.openDirectory(await window.showDirectoryPicker({ mode: 'readwrite' }));
    } catch (e) {
      push(SHOW, 0, 0, false, 0, backTo, performance.now());
    }
  };

  async function writeInto(dir, name, bytes) {
    const file = await dir.getFileHandle(name, { create: true });
    const stream = await file.createWritable();
    try {
      await stream.write(bytes);
    } catch (e) {
      await stream.abort();
      throw e;
    }
    // The stream replaces the file whole when it closes, or leaves it as it was.
    await stream.close();
  }

  function download(path) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    const blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    if (!downloadNoted) {
      downloadNoted = true;
      const note = $('note');
      note.textContent = 'The download is the save: the file you opened is unchanged on disk.';
      note.hidden = false;
    }
  }

  // Before a file of a folder is opened: its copy brought up to what the folder holds now,
  // when another program changed it since (a game saved in DOSBox while the page is open);
  // a file gone from the folder goes from the copy too, so that opening it fails.
  page.refresh = async function (path) {
    const slash = path.lastIndexOf('/');
    const dir = folders.get(path.slice(0, slash));
    if (!dir) return;
    try {
      const file = await (await dir.getFileHandle(path.slice(slash + 1))).getFile();
      if (copied.get(path) === file.lastModified) return;
      FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      copied.set(path, file.lastModified);
    } catch (e) {
      copied.delete(path);
      try { FS.unlink(path); } catch (gone) { /* not there either */ }
    }
  };

  async function lastModified(dir, name) {
    return (await (await dir.getFileHandle(name)).getFile()).lastModified;
  }

  // A save wrote the file: into its folder (the backup beside it first), else a download.
  page.saved = async function (path) {
    const slash = path.lastIndexOf('/');
    const dir = folders.get(path.slice(0, slash));
    if (!dir) {
      download(path);
      page.savedAt = performance.now();
      return 1;
    }
    const name = path.slice(slash + 1);
    try {
      // The backup first, and only when the save made a new one.
      const backup = path + '~';
      if (FS.analyzePath(backup).exists) {
        const made = FS.stat(backup).mtime.getTime();
        if (backupsHanded.get(backup) !== made) {
          await writeInto(dir, name + '~', FS.readFile(backup));
          backupsHanded.set(backup, made);
        }
      }
      await writeInto(dir, name, FS.readFile(path));
      copied.set(path, await lastModified(dir, name));
      page.savedAt = performance.now();
      return 1;
    } catch (e) {
      console.warn('The folder refused the save: ' + e);
      return 0;
    }
  };

  page.ended = function () {
    page.unsaved = false;
    $('screen-box').hidden = true;
    $('bar').hidden = true;
    $('ended').style.display = 'flex';
    $('start-again').focus();
  };

  function setUp() {
    canvas = $('screen');
    context = canvas.getContext('2d', { alpha: false });
    listen();
    const input = $('file-input');
    $('open-files').addEventListener('click', () => input.click());
    input.addEventListener('change', () => { addFiles(input.files); input.value = ''; });
    if (window.showDirectoryPicker) {
      const button = $('open-folder');
      button.hidden = false;
      button.addEventListener('click', async () => {
        try {
          await page.openDirectory(await window.showDirectoryPicker({ mode: 'readwrite' }));
        } catch (e) {
          // The user chose no folder.
        }
      });
    }
    const drop = $('drop');
    document.addEventListener('dragover', (e) => { e.preventDefault(); drop.style.display = 'flex'; });
    document.addEventListener('dragleave', () => { drop.style.display = 'none'; });
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      drop.style.display = 'none';
      if (e.dataTransfer && e.dataTransfer.files.length) addFiles(e.dataTransfer.files);
    });
    $('start-again').addEventListener('click', () => location.reload());
    canvas.focus();
  }

  setUp();
  return page;
})();

// The WebAssembly is in the page itself: compiled from its bytes, never fetched (the page's
// policy allows no request, not even of a data: address).
Module['instantiateWasm'] = function (imports, receive) {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
    .then((result) => receive(result.instance, result.module))
    .catch((e) => console.error('The editor could not start: ' + e));
  return {};
};
