// Draws doc/screenshots/web-page.png again: the page in headless Chromium with the demo team
// loaded, as a player sees it.
//   node tests/web/screenshot.js   (after scripts/web)
'use strict';
const path = require('node:path');
const { EditorPage, ROOT } = require('./page_driver.js');

(async () => {
  const editor = await EditorPage.open({ viewport: { width: 800, height: 860 } });
  try {
    const row = (await editor.rows()).findIndex((l, r) => r >= 28 && l.includes('DEMO.SAV'));
    await editor.doubleClick(3, row);
    await editor.find('MENUE');
    await editor.page.screenshot({ path: path.join(ROOT, 'doc/screenshots/web-page.png') });
  } finally {
    await editor.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
