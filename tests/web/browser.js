// Headless Chromium for the page's tests: Debian's chromium on PATH, driven by playwright-core,
// in a profile of its own that nothing is kept in.
'use strict';
const { chromium } = require('playwright-core');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch (e) {
      // not this name
    }
  }
  throw new Error('no chromium on PATH');
}

const ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a new empty profile; close() removes the profile again.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'im-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    args: ARGS,
    headless: true,
    acceptDownloads: true,
    viewport: options.viewport || { width: 1280, height: 900 },
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

const ROOT = path.resolve(__dirname, '../..');
const PAGE = process.env.IRONMARCH_PAGE || path.join(ROOT, 'build/web/ironmarch-editor.html');

module.exports = { launch, chromiumPath, PAGE, ROOT };
