// harness.js: what the site's drivers share: a static web server on 127.0.0.1 with the cache headers a test asks for, and Debian's chromium in a fresh profile.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');
const puppeteer = require('puppeteer-core');

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// serve(mounts, headers, redirects): mounts maps a path prefix ('/') to a
// folder; the folder may be changed later (server.mounts), as a deploy
// would; redirects maps a path to where it is moved for good. Resolves
// once listening on a port the system picked.
function serve(mounts, headers = {'Cache-Control': 'no-cache'}, redirects = {}) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (redirects[wanted]) {
      response.writeHead(301, {Location: redirects[wanted]});
      response.end();
      return;
    }
    const prefix = Object.keys(server.mounts).filter((p) => wanted.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    const root = prefix && path.resolve(server.mounts[prefix]);
    const file = root && path.join(root, wanted.slice(prefix.length) || 'index.html');
    if (!file || !file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404); response.end(); return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', ...headers});
    fs.createReadStream(file).pipe(response);
  });
  server.mounts = mounts;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// launch(preferences, flags): headless chromium in a profile of its own,
// with these preferences (the reader's minimum font size, for one) and
// command-line flags, removed when the browser goes.
async function launch(preferences, flags = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
  if (preferences) {
    fs.mkdirSync(path.join(profile, 'Default'));
    fs.writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-dev-shm-usage', ...flags],
  });
  browser.on('disconnected', () => {
    try { fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100}); } catch (error) { /* left in the temporary folder */ }
  });
  return browser;
}

module.exports = {serve, launch};
