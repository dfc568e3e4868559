// web_e2e.js: Velmora's site end to end in headless Chromium: typed calculation, messages, spin arrows, About from the keyboard, accessibility, a phone, a second visit offline, no script errors.
//
//   node web_e2e.js SITE_DIR [--measure N] [--screenshots DIR]
//
// Serves SITE_DIR on 127.0.0.1 (a port the system picks), drives the page
// with puppeteer-core in Debian's chromium, and prints one line per check;
// exits 1 when any failed. --measure N loads the page N times in fresh
// profiles and prints the median time to the dialog's first paint;
// --screenshots writes a desktop and a phone-sized picture.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');
const puppeteer = require('puppeteer-core');

const site = path.resolve(process.argv[2] || 'build-web/site');
const option = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : null; };
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
const TYPICAL = 'Fwd: 100.00   Rev: 4.00     SWR is: 1.50';

let failures = 0, passes = 0;
function check(name, ok, detail) {
  if (ok) ++passes; else ++failures;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
}

function serve() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(site, name);
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404); response.end(); return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-dev-shm-usage'],
  });
  browser.on('disconnected', () => {
    try { fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100}); } catch (error) { /* left in the temporary folder */ }
  });
  return browser;
}

const errors = [];
function watch(page) {
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  return page;
}

// The page's view of the program: fields, focus, windows.
const value = (page, id) => page.$eval(`[data-h] input[aria-label="${id}"]`, (e) => e.value);
const result = (page) => page.$eval('input.display', (e) => e.value);
const focused = (page) => page.evaluate(() => document.activeElement && (document.activeElement.getAttribute('aria-label') ||
                                                                         document.activeElement.textContent));
// Until the program has taken all the input given and waits for more.
async function settle(page) { await page.waitForFunction(() => Module.idle(), {polling: 'raf'}); }
// checkFocus: the control with the focus once the program has handled every key, read once.
async function checkFocus(page, name, want) {
  await settle(page);
  const now = await focused(page);
  check(name, now === want, now);
}
async function button(page, text) {
  const handles = await page.$$('.win button.button');
  for (const h of handles) if ((await h.evaluate((e) => e.textContent)) === text) return h;
  throw new Error('no button ' + text);
}
async function open(page, url) {
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForSelector('.win:not([hidden]) input', {visible: true});
  await page.waitForFunction(() => document.activeElement && document.activeElement.tagName === 'INPUT');
}
async function clearFields(page) {
  for (const name of ['Forward Power', 'Reverse Power']) {
    await page.click(`input[aria-label="${name}"]`, {clickCount: 3});
    await page.keyboard.press('Backspace');
  }
  await settle(page);
}

async function desktop(browser, url, shots) {
  const page = watch(await browser.newPage());
  await page.setViewport({width: 1024, height: 640});
  await open(page, url);

  await checkFocus(page, 'the forward field has the focus at start', 'Forward Power');
  await page.keyboard.type('100');
  await page.keyboard.press('Tab');
  await page.keyboard.type('4');
  await page.keyboard.press('Tab');
  await checkFocus(page, 'Tab goes from field to field to Calculate', 'Calculate');
  await page.keyboard.press('Enter');
  await settle(page);
  check('the typical calculation, typed', (await value(page, 'Forward Power')) === '100.00  ' &&
        (await value(page, 'Reverse Power')) === '4.00    ' && (await result(page)) === TYPICAL,
        [await value(page, 'Forward Power'), await value(page, 'Reverse Power'), await result(page)]);
  check('the result is announced', (await page.$eval('#notice', (e) => e.textContent)) === TYPICAL);
  if (shots) await page.screenshot({path: path.join(shots, 'web-desktop.png')});

  const messages = [['', '', 'Power levels must be numbers > 0'], ['50', '50.0', 'Power levels cannot be the same'],
                    ['abc', '4', 'Power levels must be numbers > 0']];
  for (const [fwd, rev, text] of messages) {
    await clearFields(page);
    await page.click('input[aria-label="Forward Power"]');
    await page.keyboard.type(fwd);
    await page.click('input[aria-label="Reverse Power"]');
    await page.keyboard.type(rev);
    await (await button(page, 'Calculate')).click();
    await settle(page);
    check(`the message for "${fwd}" and "${rev}"`, (await result(page)) === text, await result(page));
  }

  await clearFields(page);
  const up = await page.$('button[aria-label="Step Forward Power up"]');
  await up.click(); await up.click();
  await settle(page);
  check('a step of a field without the focus is announced', (await page.$eval('#notice', (e) => e.textContent.trim())) === '2.00');
  await (await page.$('button[aria-label="Step Reverse Power down"]')).click();
  await settle(page);
  check('the spin arrows step their own field', (await value(page, 'Forward Power')) === '2.00    ' &&
        (await value(page, 'Reverse Power')) === '0.00    ', [await value(page, 'Forward Power'), await value(page, 'Reverse Power')]);

  await page.click('input[aria-label="Forward Power"]');
  await page.evaluate(() => {
    const paste = (text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    };
    document.activeElement.select();
    paste('12\n34');
  });
  await settle(page);
  check('a paste keeps its first line', (await value(page, 'Forward Power')) === '12', await value(page, 'Forward Power'));
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '7'.repeat(100000));
    document.activeElement.select();
    document.activeElement.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
  });
  await settle(page);
  const long = await value(page, 'Forward Power');
  check('a long paste takes only what fits the field', /^7+$/.test(long) && long.length >= 6 && long.length < 20, long);
  // Hostile pastes: each decided at once (two seconds is a hang guard, not
  // a benchmark), giving the text the window and the terminal give.
  for (const [name, text, expected] of [['16,000 combining accents', '2' + '\u0301'.repeat(16000), '2'],
                                        ['16,000 tag letters', '2' + '\u{E0041}'.repeat(16000), '2'],
                                        ['a lone surrogate', '1\uD800 2', '1 2']]) {
    const started = Date.now();
    await page.evaluate((pasted) => {
      const data = new DataTransfer();
      data.setData('text/plain', pasted);
      document.activeElement.select();
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
    await settle(page);
    const got = {field: await value(page, 'Forward Power'), ms: Date.now() - started};
    check(`a paste of ${name} gives "${expected}" at once`, got.field === expected && got.ms < 2000, got);
  }

  // About, from the keyboard, and its modality.
  await page.keyboard.down('Alt'); await page.keyboard.press('KeyH'); await page.keyboard.up('Alt');
  await page.keyboard.press('Enter');
  await page.waitForSelector('section[aria-modal="true"]:not([hidden])');
  await settle(page);
  const about = await page.evaluate(() => {
    const box = document.querySelector('section[aria-modal="true"]');
    const main = Array.from(document.querySelectorAll('section.win')).find((w) => w !== box);
    const described = (box.getAttribute('aria-describedby') || '').split(' ').map((id) => document.getElementById(id).textContent);
    return {title: box.querySelector('.title').textContent, inert: main.inert, focus: document.activeElement.textContent,
            described: described.join(' ')};
  });
  check('Alt+H, Enter opens About, modal, its notice described, OK focused, the owner inert',
        about.title === 'About Velmora' && about.inert && about.focus === 'OK' && about.described.length > 10, about);
  await page.keyboard.press('Escape');
  await settle(page);
  check('Escape leaves About open', !!(await page.$('section[aria-modal="true"]:not([hidden])')));
  await page.keyboard.press('Enter');
  await settle(page);
  const after = await page.evaluate(() => ({open: !!document.querySelector('section[aria-modal="true"]'),
                                            inert: document.querySelector('section.win').inert}));
  check('Enter on OK closes About and the owner takes input again', !after.open && !after.inert, after);
  await checkFocus(page, 'the field has the focus again', 'Forward Power');

  // What assistive technology sees: names, roles, and no two controls with one name.
  const client = await page.target().createCDPSession();
  const {nodes} = await client.send('Accessibility.getFullAXTree');
  const named = nodes.filter((n) => !n.ignored && ['textbox', 'button', 'menuitem', 'dialog'].includes(n.role && n.role.value))
                     .map((n) => ({role: n.role.value, name: n.name ? n.name.value : ''}));
  const want = [['textbox', 'Forward Power'], ['textbox', 'Reverse Power'], ['textbox', 'Result'], ['button', 'Calculate'],
                ['button', 'Close'], ['button', 'Close Velmora'], ['button', 'Step Forward Power up'], ['button', 'Step Forward Power down'],
                ['button', 'Step Reverse Power up'], ['button', 'Step Reverse Power down'], ['menuitem', 'File'], ['menuitem', 'Help'],
                ['dialog', 'Velmora']];
  const missing = want.filter(([role, name]) => !named.some((n) => n.role === role && n.name === name));
  check('every control has its role and name', missing.length === 0, missing);
  const controls = named.filter((n) => n.role !== 'dialog').map((n) => n.name);
  const twice = controls.filter((name, i) => controls.indexOf(name) !== i);
  check('no two controls share one name', twice.length === 0, twice);
  check('the fields ask a phone for its keyboard for numbers',
        (await page.$$eval('input[inputmode="decimal"]', (e) => e.length)) === 2);

  await page.keyboard.down('Alt'); await page.keyboard.press('KeyF'); await page.keyboard.up('Alt');
  await settle(page);
  const menu = await page.evaluate(() => ({expanded: document.querySelector('[aria-expanded="true"]') !== null,
                                           item: document.activeElement.textContent}));
  check('Alt+F opens File on Exit', menu.expanded && menu.item === 'Exit', menu);
  await page.keyboard.press('Escape'); await page.keyboard.press('Escape');
  await settle(page);
  await checkFocus(page, 'Escape twice leaves the menu, the field has the focus', 'Forward Power');

  await (await button(page, 'Close')).click();
  await page.waitForSelector('#ended:not([hidden])');
  check('Close ends the program and the page says so',
        (await page.$eval('#ended-text', (e) => e.textContent)) === 'Velmora has ended.');
  await page.close();
}

async function phone(browser, url, shots) {
  const page = watch(await browser.newPage());
  await page.emulate(puppeteer.KnownDevices['Pixel 5']);
  await open(page, url);
  const client = await page.target().createCDPSession();
  const tap = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await settle(page);
  };
  const sizes = await page.$$eval('.sb-up, .sb-down', (arrows) => arrows.map((a) => {
    const r = a.getBoundingClientRect();
    return [Math.round(r.width * 10) / 10, Math.round(r.height * 10) / 10];
  }));
  check('every spin arrow is at least 24 by 24 pixels to a finger', sizes.length === 4 && sizes.every(([w, h]) => w >= 24 && h >= 24), sizes);
  const frame = await page.$eval('section.win', (w) => { const r = w.getBoundingClientRect(); return [r.left, r.right]; });
  check('the window fits the phone\'s width', frame[0] >= 0 && frame[1] <= 393, frame);

  await tap('input[aria-label="Forward Power"]');
  await client.send('Input.insertText', {text: '100'});
  await tap('input[aria-label="Reverse Power"]');
  await client.send('Input.imeSetComposition', {text: '4', selectionStart: 1, selectionEnd: 1});
  await client.send('Input.insertText', {text: '4'});
  await settle(page);
  check('text from an on-screen keyboard and a composition', (await value(page, 'Forward Power')) === '100' &&
        (await value(page, 'Reverse Power')) === '4', [await value(page, 'Forward Power'), await value(page, 'Reverse Power')]);
  await tap('.win button.button');
  check('a tap on Calculate calculates', (await result(page)) === TYPICAL, await result(page));
  if (shots) await page.screenshot({path: path.join(shots, 'web-phone.png')});
  await tap('button[aria-label="Step Reverse Power up"]');
  await settle(page);
  check('a tap on an arrow steps once', (await value(page, 'Reverse Power')) === '5.00    ', await value(page, 'Reverse Power'));
  await page.close();
}

async function offline(browser, url, server) {
  const page = watch(await browser.newPage());
  await open(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await new Promise((resolve) => server.close(resolve));
  server.closeAllConnections && server.closeAllConnections();
  await page.reload({waitUntil: 'load'});
  await page.waitForSelector('.win:not([hidden]) input', {visible: true, timeout: 10000});
  await page.keyboard.type('10');
  await page.keyboard.press('Tab');
  await page.keyboard.type('1');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  await settle(page);
  check('a second visit works with the server gone', (await result(page)) === 'Fwd: 10.00    Rev: 1.00     SWR is: 1.92',
        await result(page));
  await page.close();
}

async function measure(url, count) {
  const times = [];
  for (let i = 0; i < count; ++i) {
    const browser = await launch();
    const page = await browser.newPage();
    await open(page, url);
    times.push(await page.evaluate(() => {
      const paint = performance.getEntriesByName('first-contentful-paint')[0];
      const shown = performance.getEntriesByName('velmora-dialog-shown')[0];
      return paint && shown && shown.startTime <= paint.startTime ? paint.startTime : NaN;
    }));
    await browser.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first paint of the dialog, ${count} fresh loads (ms): ${times.map((t) => t.toFixed(0)).join(' ')}; ` +
              `median ${times[Math.floor(times.length / 2)].toFixed(0)}`);
}

(async () => {
  const server = await serve();
  const url = `http://127.0.0.1:${server.address().port}/`;
  const count = option('--measure');
  if (count) {
    await measure(url, +count);
    server.close();
    return;
  }
  const shots = option('--screenshots');
  const browser = await launch();
  try {
    await desktop(browser, url, shots);
    await phone(browser, url, shots);
    await offline(browser, url, server);
  } catch (error) {
    check('the run went through', false, String(error && error.stack || error));
  } finally {
    await browser.close();
    server.close();
  }
  check('no script errors', errors.length === 0, errors);
  console.log(`${passes} passed, ${failures} failed`);
  process.exitCode = failures ? 1 : 0;
})();
