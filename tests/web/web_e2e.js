// web_e2e.js: Velmora's site end to end in headless Chromium: typed calculation, messages, spin arrows, About from the keyboard, accessibility, a phone, the reader's settings, high contrast, small screens, a second visit offline, a new build deployed, the page opened from disk or over a slow network, its policy and no script errors.
//
//   node web_e2e.js SITE_DIR [--screenshots DIR] [--only PART,...]
//
// Serves SITE_DIR on 127.0.0.1 (a port the system picks), drives the page
// with puppeteer-core in Debian's chromium, and prints one line per check;
// exits 1 when any failed. --screenshots writes a desktop, a phone-sized
// and a high-contrast picture; --only runs those parts alone (their names
// are the keys of `parts` below). The deploy is played with a second build
// made here from the first (its About text changed in the program) by the
// site's own make_site.py, which is why the build's folder is needed: the
// program and icons it laid SITE_DIR out from are beside it.
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const {spawn, execFileSync} = require('child_process');
const puppeteer = require('puppeteer-core');
const {serve, launch} = require('./harness');

const site = path.resolve(process.argv[2] || 'build-web/site');
const option = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : null; };
const TYPICAL = 'Fwd: 100.00   Rev: 4.00     SWR is: 1.50';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let failures = 0, passes = 0;
function check(name, ok, detail) {
  if (ok) ++passes; else ++failures;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
}

// Every page's script errors, and apart from them whatever breaks the
// page's Content-Security-Policy, as the console reports it or the page
// hears of it.
const errors = [], violations = [];
async function watch(page) {
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (/Content.Security.Policy|securitypolicyviolation/i.test(message.text())) violations.push(message.text());
    else if (message.type() === 'error') errors.push(message.text());
  });
  await page.evaluateOnNewDocument(() => document.addEventListener('securitypolicyviolation', (e) =>
    console.error(`securitypolicyviolation: ${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`)));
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
// Types the levels from the forward field on, Tab between them, and
// presses a key on the button the second Tab reaches (Calculate).
async function typeLevels(page, forward, reverse, key = 'Enter') {
  await page.keyboard.type(forward);
  await page.keyboard.press('Tab');
  await page.keyboard.type(reverse);
  await page.keyboard.press('Tab');
  if (key) await page.keyboard.press(key);
}
async function clearFields(page) {
  for (const name of ['Forward Power', 'Reverse Power']) {
    await page.click(`input[aria-label="${name}"]`, {clickCount: 3});
    await page.keyboard.press('Backspace');
  }
  await settle(page);
}

async function desktop(browser, url, shots) {
  const page = await watch(await browser.newPage());
  await page.setViewport({width: 1024, height: 640});
  await open(page, url);

  const loaded = await page.evaluate(() => ({loading: !document.getElementById('loading').hidden,
                                             busy: document.getElementById('desktop').getAttribute('aria-busy')}));
  check('the loading state gives way to the dialog', !loaded.loading && loaded.busy === null, loaded);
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
  await composition(page);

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
  const page = await watch(await browser.newPage());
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
  const page = await watch(await browser.newPage());
  await open(page, url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await new Promise((resolve) => server.close(resolve));
  server.closeAllConnections && server.closeAllConnections();
  await page.reload({waitUntil: 'load'});
  await page.waitForSelector('.win:not([hidden]) input', {visible: true, timeout: 10000});
  await typeLevels(page, '10', '1', 'Space');
  await settle(page);
  check('a second visit works with the server gone', (await result(page)) === 'Fwd: 10.00    Rev: 1.00     SWR is: 1.92',
        await result(page));
  await page.close();
}

// The colours of a part of the page as the user sees it, each with how
// many pixels have it, most frequent first, read from a screenshot in a
// blank page of the same browser.
const blanks = new WeakMap();
async function colours(page, box) {
  const png = await page.screenshot({encoding: 'base64', clip: box});
  if (!blanks.has(page)) {
    blanks.set(page, await page.browser().newPage());
    await page.bringToFront(); // a page behind another is hidden, and its frames stop
  }
  const blank = blanks.get(page);
  return blank.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height), g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const pixels = g.getImageData(0, 0, image.width, image.height).data, counts = {};
    for (let i = 0; i < pixels.length; i += 4) {
      const key = `${pixels[i]},${pixels[i + 1]},${pixels[i + 2]}`;
      counts[key] = (counts[key] || 0) + 1;
    }
    return Object.entries(counts).sort((a, b) => b[1] - a[1]);
  }, png);
}
const boxOf = async (page, selector) => (await page.$(selector)).boundingBox();
const colourOf = async (page, selector) => (await colours(page, await boxOf(page, selector)))[0][0];
const pixelsOf = (seen, colour) => (seen.find(([c]) => c === colour) || [colour, 0])[1];

// The reader's settings, each of which used to cut the result line, labels,
// buttons or menu titles, or turn the arrows into other signs: the usual
// text-spacing style sheet (as a reader's extension adds it, after the
// page has loaded), and chromium's minimum font size.
const READER = [
  ['the text-spacing style sheet', 0,
   '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }'],
  ['a minimum font size of 16', 16, ''],
  ['a minimum font size of 20', 20, ''],
];
// What the main window shows cut or overlapping, in the page.
function layoutFaults() {
  const faults = [];
  const inside = (a, b) => a.left >= b.left - 1 && a.right <= b.right + 1 && a.top >= b.top - 1 && a.bottom <= b.bottom + 1;
  const textBox = (e) => { const r = document.createRange(); r.selectNodeContents(e); return r.getBoundingClientRect(); };
  const win = document.querySelector('section.win:not([hidden])');
  const controls = Array.from(win.querySelectorAll('.client > :not([hidden])'));
  for (const c of controls) {
    const name = c.getAttribute('aria-label') || c.textContent || c.className;
    if (c.tagName === 'INPUT') {
      if (c.scrollWidth > c.clientWidth + 1) faults.push(`${name}: "${c.value}" is wider than its field`);
      if (parseFloat(getComputedStyle(c).fontSize) * 1.15 > c.clientHeight + 1) faults.push(`${name}: its letters are taller than its field`);
    } else if (c.textContent.trim() && !inside(textBox(c), c.getBoundingClientRect())) faults.push(`"${name}" is cut`);
  }
  controls.forEach((a, i) => controls.slice(i + 1).forEach((b) => {
    const r = a.getBoundingClientRect(), q = b.getBoundingClientRect();
    const w = Math.min(r.right, q.right) - Math.max(r.left, q.left), h = Math.min(r.bottom, q.bottom) - Math.max(r.top, q.top);
    if (w > 1 && h > 1) faults.push(`${a.className} and ${b.className} overlap`);
  }));
  const bar = win.querySelector('.menubar').getBoundingClientRect();
  win.querySelectorAll('.menu-title').forEach((t) => { if (!inside(textBox(t), bar)) faults.push(`the menu title ${t.textContent} is cut`); });
  win.querySelectorAll('.face').forEach((f) => {
    if (f.textContent || getComputedStyle(f, '::before').clipPath === 'none') faults.push(`an arrow is the letter "${f.textContent}"`);
  });
  return faults;
}
async function readerSettings(browser, url) {
  for (const [name, minimum, sheet] of READER) {
    const own = minimum ? await launch({webkit: {webprefs: {minimum_font_size: minimum}}}) : null;
    const page = await watch(await (own || browser).newPage());
    try {
      await page.setViewport({width: 1024, height: 640});
      await open(page, url);
      if (sheet) {
        await page.evaluate((css) => {
          const added = new CSSStyleSheet();
          added.replaceSync(css);
          document.adoptedStyleSheets = [added];
        }, sheet);
      }
      await typeLevels(page, '100', '4');
      await settle(page);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const faults = await page.evaluate(layoutFaults);
      check(`with ${name}: the result, labels, buttons and menu show whole, nothing overlaps, the arrows are drawn`,
            (await result(page)) === TYPICAL && faults.length === 0, faults);
    } finally {
      await page.close();
      if (own) await own.close();
    }
  }
}

// High contrast: the user's colours (a dark scheme here), in which the
// open menu, the active window and the icon must still show.
async function highContrast(browser, url, shots) {
  const page = await watch(await browser.newPage());
  await page.setViewport({width: 1024, height: 640});
  const client = await page.target().createCDPSession();
  await client.send('Emulation.setEmulatedMedia', {features: [{name: 'forced-colors', value: 'active'},
                                                              {name: 'prefers-color-scheme', value: 'dark'}]});
  await open(page, url);
  const canvas = await colourOf(page, 'section.win .client');
  const active = await colourOf(page, 'section.win .caption');
  const icon = await boxOf(page, '.icon');
  const letters = await colours(page, {x: icon.x, y: icon.y, width: icon.width, height: icon.height * 0.35});
  check('in high contrast the icon\'s letters show on a plate of their own', letters[0][0] !== canvas && pixelsOf(letters, '0,0,0') > 0,
        {canvas, letters: letters.slice(0, 3)});
  const field = await boxOf(page, 'input[aria-label="Forward Power"]');
  const fields = {focused: await colours(page, field), other: await colours(page, await boxOf(page, 'input[aria-label="Reverse Power"]'))};
  await typeLevels(page, '100', '4');
  await page.keyboard.down('Alt'); await page.keyboard.press('KeyH'); await page.keyboard.up('Alt');
  await settle(page);
  const menu = {title: await colourOf(page, '.menu-title.selected'), other: await colourOf(page, '.menu-title:not(.selected)'),
                item: await colourOf(page, '.menu-item.selected'), canvas};
  check('in high contrast the open menu marks its title and item', menu.title !== menu.other && menu.item !== canvas, menu);
  // The selected title's colour is the system's highlight; a mark all
  // round the field has at least as many pixels as its outline (more than
  // the caret, which may be drawn in it too).
  const marked = {highlight: menu.title, focused: pixelsOf(fields.focused, menu.title), other: pixelsOf(fields.other, menu.title),
                  outline: Math.round(2 * (field.width + field.height))};
  check('in high contrast the focused field is marked in the highlight colour', marked.focused >= marked.outline && marked.other === 0,
        marked);
  if (shots) await page.screenshot({path: path.join(shots, 'web-forced-colours.png')});
  await page.keyboard.press('Enter');
  await page.waitForSelector('section[aria-modal="true"]:not([hidden])');
  await settle(page);
  const inactive = await colourOf(page, 'section.win:not([aria-modal]) .caption');
  check('in high contrast the active and the inactive title bars differ', inactive !== active, {active, inactive});
  await page.keyboard.press('Enter');
  await settle(page);
  await blanks.get(page).close();
  await page.close();
}

// A held arrow stops on every way a hold can end, as in the window and the
// terminal: the field keeps the level it had when the hold ended.
const HOLD_ENDS = [
  ['the pointer let go elsewhere on the page', (page) => page.evaluate(() => document.body.dispatchEvent(
    new PointerEvent('pointerup', {bubbles: true, pointerId: 1, pointerType: 'mouse', isPrimary: true})))],
  ['the press cancelled', (page) => page.$eval('.sb-up', (b) => b.dispatchEvent(
    new PointerEvent('pointercancel', {bubbles: true, pointerId: 1, pointerType: 'mouse', isPrimary: true})))],
  ['the pointer capture lost', (page) => page.$eval('.scrollbar', (bar) => bar.releasePointerCapture(1))],
  ['the window losing the focus', (page) => page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')))],
  ['the page hidden', (page) => page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
    delete document.hidden;
  })],
  ['the mouse let go in another tab', async (page) => {
    const other = await page.browser().newPage();
    await other.bringToFront();
    await sleep(300);
    await other.close();
    await page.bringToFront();
  }],
];
async function heldArrows(browser, url) {
  const page = await watch(await browser.newPage());
  await page.setViewport({width: 1024, height: 640});
  await open(page, url);
  const arrow = await boxOf(page, 'button[aria-label="Step Forward Power up"]');
  const level = async () => parseFloat(await value(page, 'Forward Power')) || 0;
  for (const [name, end] of HOLD_ENDS) {
    const before = await level();
    await page.mouse.move(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
    await page.mouse.down();
    await sleep(500); // the first repeat comes after 350 ms, then one every 50 ms
    await end(page);
    await sleep(50);
    const ended = await level();
    await sleep(300);
    const later = await level();
    await page.mouse.up();
    await settle(page);
    check(`a held arrow stops on ${name}`, ended > before + 1 && later === ended, {before, ended, later});
  }
  await page.close();
}

// Too small for the window: at 500 % zoom on a 1280 by 720 screen, or a
// landscape phone with its keyboard up, the page scrolls, the control the
// focus moves to is brought into view, and the window's foot can be reached.
const SMALL = [['at 500 % zoom', 256, 144, 5], ['on a landscape phone with its keyboard up', 851, 170, 2.5]];
async function smallScreens(browser, url) {
  const inView = (page, selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return r.top >= -1 && r.left >= -1 && r.bottom <= innerHeight + 1 && r.right <= innerWidth + 1;
  });
  for (const [name, width, height, scale] of SMALL) {
    const page = await watch(await browser.newPage());
    await page.setViewport({width, height, deviceScaleFactor: scale});
    await open(page, url);
    await typeLevels(page, '100', '4', null);
    await settle(page);
    const calculate = await inView(page, 'button.button.default, .win button.button');
    await page.keyboard.press('Enter');
    await settle(page);
    // As the user scrolls: the wheel (a script could scroll even a page that does not let its user).
    await page.mouse.move(width / 2, height / 2);
    await page.mouse.wheel({deltaY: 2000});
    await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
    const foot = await inView(page, 'input.display');
    check(`${name} the focused Calculate is in view and the result line can be scrolled to`,
          calculate && foot && (await result(page)) === TYPICAL, {calculate, foot});
    await page.close();
  }
}

// After a composition, Tab ends it, moves on, and the keyboard still types.
async function composition(page) {
  await clearFields(page);
  await page.click('input[aria-label="Forward Power"]');
  const client = await page.target().createCDPSession();
  await client.send('Input.imeSetComposition', {text: '5', selectionStart: 1, selectionEnd: 1});
  await page.keyboard.press('Tab');
  await page.keyboard.type('7');
  await settle(page);
  const state = [await value(page, 'Forward Power'), await value(page, 'Reverse Power'), await focused(page)];
  check('Tab in a composition ends it there and moves on, and the keys still type',
        state[0] === '5' && state[1] === '7' && state[2] === 'Reverse Power', state);
  await client.detach();
}

// Opened from disk, where the browser refuses the program its wasm, the
// page says in words how to serve it. (The refusal of the preloaded wasm in
// the console is the browser's, so this page is not watched.)
async function fromDisk(browser) {
  const page = await browser.newPage();
  await page.goto('file://' + path.join(site, 'index.html'), {waitUntil: 'load'});
  await sleep(300);
  const shown = await page.evaluate(() => ({words: document.body.innerText.trim(), windows: document.querySelectorAll('.win').length}));
  check('opened from disk, the page says it must be served, with the command',
        /must be served by a web server/.test(shown.words) && shown.words.includes('python3 -m http.server -d build-web/site 8000') &&
        !/Loading/.test(shown.words) && shown.windows === 0, shown);
  await page.close();
}

// A slow network (50 kB/s, 400 ms), in a fresh profile: the first paint is
// the loading state, and the wasm downloads beside the script.
async function slowNetwork(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await watch(await context.newPage());
  try {
    const client = await page.target().createCDPSession();
    const sent = {}, finished = {};
    client.on('Network.requestWillBeSent', (e) => { sent[e.requestId] = {url: e.request.url, at: e.timestamp}; });
    client.on('Network.loadingFinished', (e) => { finished[e.requestId] = e.timestamp; });
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', {offline: false, latency: 400, downloadThroughput: 50 * 1024,
                                                           uploadThroughput: 50 * 1024});
    await page.goto(url, {waitUntil: 'domcontentloaded'});
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length, {polling: 50});
    const first = await page.evaluate(() => ({loading: document.getElementById('loading').hidden ? '' : document.getElementById('loading').innerText,
                                              busy: document.getElementById('desktop').getAttribute('aria-busy'),
                                              dialog: !!document.querySelector('.win:not([hidden])')}));
    check('on a slow network the first paint says Velmora is loading', first.loading === 'Loading Velmora …' && first.busy === 'true' &&
          !first.dialog, first);
    const request = (pattern) => Object.keys(sent).find((id) => pattern.test(sent[id].url));
    await page.waitForFunction(() => performance.getEntriesByType('resource').some((r) => /velmora[.\w]*\.js$/.test(r.name)),
                               {polling: 100, timeout: 20000});
    const script = request(/velmora[.\w]*\.js$/), wasm = request(/\.wasm$/);
    check('the wasm downloads beside the script, not after it', !!wasm && sent[wasm].at < finished[script],
          {script: script && [sent[script].at, finished[script]], wasm: wasm && sent[wasm].at});
  } finally {
    await context.close();
  }
}

// The program's script lost on the way (a fresh profile, no worker): the
// page says so instead of loading for ever. The browser reports the lost
// script itself, so this page is not watched.
async function lostScript(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => (/velmora\.\w+\.js$/.test(request.url()) ? request.abort() : request.continue()));
    await page.goto(url, {waitUntil: 'load'});
    const said = await page.waitForSelector('#ended:not([hidden])', {timeout: 5000}).then(() => page.$eval('#ended', (e) => e.innerText), () => '');
    check('a program script that never came is said, not loaded for ever', /could not be loaded/.test(said), said);
  } finally {
    await context.close();
  }
}

// The page's Content-Security-Policy: none of its own script is inline, and
// the page refuses script put inline into it. (This page breaks the policy
// on purpose, so it is not watched.)
async function policy(browser, url) {
  const page = await browser.newPage();
  const refused = [];
  page.on('console', (message) => { if (/Content.Security.Policy/.test(message.text())) refused.push(message.text()); });
  await open(page, url);
  const ran = await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.head.appendChild(script);
    const button = document.createElement('button');
    button.setAttribute('onclick', 'window.handlerRan = true;');
    document.body.appendChild(button);
    button.click();
    button.remove();
    return {script: !!window.inlineRan, handler: !!window.handlerRan};
  });
  const page0 = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  const inline = (page0.match(/<script(?![^>]*\bsrc=)[^>]*>/g) || []).concat(page0.match(/\son[a-z]+=/g) || []);
  check('the page has no inline script and its policy refuses script put inline',
        inline.length === 0 && !ran.script && !ran.handler && refused.length >= 2, {inline, ran, refused: refused.length});
  await page.close();
}

// A deploy: build B, made from this build with its About text changed in
// the program and laid out by make_site.py, replaces build A at one
// address, served by Python's http.server (dates, no Cache-Control) and by
// a server that lets everything be cached for a year. The files of both
// are dated days back, the same day, so that no date tells them apart.
const ABOUT_A = 'Velmora SWR Calculator', ABOUT_B = 'Velmora SWR (build B)!';
function secondBuild(work) {
  const built = path.join(site, '..', 'platform', 'web', 'site');
  const program = path.join(work, 'program'), out = path.join(work, 'site-b');
  fs.mkdirSync(program, {recursive: true});
  fs.copyFileSync(path.join(built, 'program', 'velmora.js'), path.join(program, 'velmora.js'));
  const wasm = fs.readFileSync(path.join(built, 'program', 'velmora.wasm'));
  const at = wasm.indexOf(Buffer.from(ABOUT_A, 'utf16le'));
  if (at < 0) throw new Error('the About text is not in velmora.wasm');
  Buffer.from(ABOUT_B, 'utf16le').copy(wasm, at);
  fs.writeFileSync(path.join(program, 'velmora.wasm'), wasm);
  const icons = path.join(built, 'icons');
  const appId = path.basename(fs.readdirSync(path.join(icons, 'hicolor', '32x32', 'apps'))[0], '.png');
  execFileSync('python3', [path.join(__dirname, '..', '..', 'platform', 'web', 'site', 'make_site.py'), '--source',
                           path.join(__dirname, '..', '..', 'platform', 'web', 'site'), '--program', program, '--icons', icons,
                           '--app-id', appId, '--site', out], {stdio: 'ignore'});
  return out;
}
function deploy(from, to, date) {
  fs.rmSync(to, {recursive: true, force: true});
  fs.cpSync(from, to, {recursive: true});
  const touch = (dir) => fs.readdirSync(dir, {withFileTypes: true}).forEach((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) touch(p);
    fs.utimesSync(p, date, date);
  });
  touch(to);
}
async function pythonServer(dir) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir],
                      {stdio: ['ignore', 'pipe', 'ignore']});
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('http.server did not start')), 10000);
    child.stdout.on('data', (data) => {
      const m = /port (\d+)/.exec(String(data));
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
  });
  return {url: `http://127.0.0.1:${port}/`, close: () => child.kill()};
}
async function longLivedServer(dir) {
  const server = await serve({'/': dir}, {'Cache-Control': 'public, max-age=31536000'});
  return {url: `http://127.0.0.1:${server.address().port}/`,
          close: () => { server.close(); server.closeAllConnections(); }};
}
// Which build a page runs: its page's, and its program's (the About text).
async function runs(page) {
  await page.bringToFront();
  await settle(page);
  await page.keyboard.down('Alt'); await page.keyboard.press('KeyH'); await page.keyboard.up('Alt');
  await page.keyboard.press('Enter');
  await page.waitForSelector('section[aria-modal="true"]:not([hidden]) .static');
  const about = await page.$eval('section[aria-modal="true"] .static', (e) => e.textContent.split('\n')[0]);
  await page.keyboard.press('Enter');
  await settle(page);
  return {page: await page.$eval('meta[name="velmora-build"]', (m) => m.content), about};
}
async function updates(browser) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-deploy-'));
  try {
    const b = secondBuild(work);
    const build = (dir) => /velmora-build" content="(\w+)"/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'))[1];
    const A = {page: build(site), about: ABOUT_A}, B = {page: build(b), about: ABOUT_B};
    const daysAgo = new Date(Date.now() - 10 * 24 * 3600 * 1000);
    for (const [name, start] of [["Python's http.server", pythonServer], ['a server with year-long cache lifetimes', longLivedServer]]) {
      const served = path.join(work, 'served');
      deploy(site, served, daysAgo);
      const server = await start(served);
      try {
        const old = await watch(await browser.newPage());
        await open(old, server.url);
        await old.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
        deploy(b, served, daysAgo);
        const visit = await watch(await browser.newPage());
        await open(visit, server.url);
        const now = await runs(visit);
        check(`${name}: the first visit after a deploy runs the new build whole`, now.page === B.page && now.about === B.about, now);
        await old.bringToFront();
        const offered = await old.waitForSelector('#update:not([hidden])', {timeout: 10000}).then(() => true, () => false);
        const kept = await runs(old);
        await typeLevels(old, '100', '4');
        await settle(old);
        check(`${name}: a tab left open keeps its own build whole, still calculates, and offers the new one`,
              offered && kept.page === A.page && kept.about === A.about && (await result(old)) === TYPICAL, {offered, kept});
        if (!offered) continue;
        await Promise.all([old.waitForNavigation({waitUntil: 'load'}), old.click('#update-now')]);
        await old.waitForSelector('.win:not([hidden]) input', {visible: true});
        const taken = await runs(old);
        server.close();
        await old.reload({waitUntil: 'load'});
        await old.waitForSelector('.win:not([hidden]) input', {visible: true, timeout: 10000});
        const offline = await runs(old);
        check(`${name}: the offer taken runs the new build, which is then kept whole for offline`,
              taken.page === B.page && taken.about === B.about && offline.page === B.page && offline.about === B.about, {taken, offline});
        await visit.close();
        await old.close();
      } finally {
        server.close();
      }
    }
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

// A server that sends index.html's address on to the folder's, as some
// do: the worker keeps the page it was sent to, and a visit to either
// address works, with the server and without it.
async function redirected(browser) {
  const server = await serve({'/': site}, undefined, {'/index.html': '/'});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const page = await watch(await browser.newPage());
  try {
    await open(page, url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
    const visit = (address) => page.goto(address, {waitUntil: 'load'})
      .then(() => page.waitForSelector('.win:not([hidden]) input', {visible: true, timeout: 10000})).then(() => true, () => false);
    const moved = await visit(url + 'index.html');
    server.close();
    server.closeAllConnections();
    const away = await visit(url);
    check('a server that moves index.html: the page opens at either address, and with the server gone', moved && away, {moved, away});
  } finally {
    server.close();
    await page.close();
  }
}

(async () => {
  const server = await serve({'/': site});
  const url = `http://127.0.0.1:${server.address().port}/`;
  const shots = option('--screenshots');
  const browser = await launch();
  const parts = {
    desktop: () => desktop(browser, url, shots), phone: () => phone(browser, url, shots), reader: () => readerSettings(browser, url),
    contrast: () => highContrast(browser, url, shots), holds: () => heldArrows(browser, url), small: () => smallScreens(browser, url),
    disk: () => fromDisk(browser), slow: () => slowNetwork(browser, url), lost: () => lostScript(browser, url),
    policy: () => policy(browser, url),
    updates: () => updates(browser), moved: () => redirected(browser), offline: () => offline(browser, url, server),
  };
  const only = option('--only');
  try {
    for (const name of only ? only.split(',') : Object.keys(parts)) await parts[name]();
  } catch (error) {
    check('the run went through', false, String(error && error.stack || error));
  } finally {
    await browser.close();
    server.close();
  }
  check('no script errors', errors.length === 0, errors);
  check('no Content-Security-Policy violation', violations.length === 0, violations);
  console.log(`${passes} passed, ${failures} failed`);
  process.exitCode = failures ? 1 : 0;
})();
