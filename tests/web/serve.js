// The built page served on 127.0.0.1, as any static web server would: the folder tests need an
// origin (a page from file:// has no origin-private file system).
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const { PAGE } = require('./browser.js');

function servePage() {
  const server = http.createServer((request, response) => {
    if (request.url !== '/ironmarch-editor.html') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(PAGE));
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/ironmarch-editor.html`;
      resolve({ url, close: () => new Promise((done) => server.close(done)) });
    });
  });
}

module.exports = { servePage };
