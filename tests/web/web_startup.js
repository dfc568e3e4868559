// web_startup.js: Velmora's time to its first paint and to its dialog in a fresh browser, against the hand-written floor page, in turn; prints the medians and the ratios.
//
//   node web_startup.js SITE_DIR FLOOR_HTML [ROUNDS] [--plain-wasm FILE]
//
// Each round loads the floor page and Velmora once each, the order turning
// every round, each in a browser started afresh with an empty profile, so
// that no cache, compiled code or service worker helps either. Times run
// from the navigation's start: the first contentful paint of each, and
// Velmora's dialog shown (its elements made visible) and painted (its
// title's element timing: the frame with it on the screen). Each round
// also compiles velmora.wasm whole, and the same program built without
// Asyncify when given, in a browser of its own that compiles every
// function at once (as it otherwise does bit by bit while the program
// starts).
'use strict';
const fs = require('fs');
const path = require('path');
const {serve, launch} = require('./harness');

const [site, floor] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const rounds = +(process.argv[4] && !process.argv[4].startsWith('--') ? process.argv[4] : 11);
const plainAt = process.argv.indexOf('--plain-wasm');
const plain = plainAt > 0 ? path.resolve(process.argv[plainAt + 1]) : null;
const wasm = fs.readdirSync(site).find((name) => /^velmora\b.*\.wasm$/.test(name));

// The first contentful paint, and when the dialog's title was painted (an
// older site without element timing: its first paint, when that came after
// the dialog was shown, since then the dialog was all it painted).
async function times(page) {
  await page.waitForFunction(() => {
    const shown = performance.getEntriesByName('velmora-dialog-shown')[0];
    return performance.getEntriesByName('first-contentful-paint').length && (!window.Module || shown);
  }, {polling: 50, timeout: 30000});
  await new Promise((resolve) => setTimeout(resolve, 300));
  return page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
    const title = (window.velmoraPaints || []).find((e) => e.identifier === 'velmora-dialog');
    const shown = performance.getEntriesByName('velmora-dialog-shown')[0];
    return {paint, shown: shown ? shown.startTime : NaN,
            dialog: title ? title.renderTime || title.loadTime : shown && paint >= shown.startTime ? paint : NaN};
  });
}

// Milliseconds to compile each wasm file whole, in a browser that has
// compiled none, on the floor page.
async function compile(floorUrl, urls) {
  const browser = await launch(null, ['--js-flags=--no-wasm-lazy-compilation']);
  try {
    const page = await browser.newPage();
    await page.goto(floorUrl, {waitUntil: 'load'});
    return await page.evaluate(async (urls) => {
      const times = [];
      for (const url of urls) {
        const bytes = await (await fetch(url, {cache: 'no-store'})).arrayBuffer();
        const start = performance.now();
        await WebAssembly.compile(bytes);
        times.push(performance.now() - start);
      }
      return times;
    }, urls);
  } finally {
    await browser.close();
  }
}

async function load(url) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.velmoraPaints = [];
      new PerformanceObserver((list) => window.velmoraPaints.push(...list.getEntries())).observe({type: 'element', buffered: true});
    });
    await page.goto(url, {waitUntil: 'load'});
    return await times(page);
  } finally {
    await browser.close();
  }
}

const median = (values) => { const v = values.filter((x) => !isNaN(x)).sort((a, b) => a - b); return v.length ? v[Math.floor(v.length / 2)] : NaN; };

(async () => {
  const mounts = {'/': site, '/floor/': path.dirname(floor)};
  if (plain) mounts['/plain/'] = path.dirname(plain);
  const server = await serve(mounts);
  const base = `http://127.0.0.1:${server.address().port}/`, floorUrl = base + 'floor/' + path.basename(floor);
  const rows = {velmora: [], floor: []};
  try {
    for (let round = 0; round <= rounds; ++round) {
      const order = round % 2 ? ['floor', 'velmora'] : ['velmora', 'floor'];
      for (const name of order) {
        const row = await load(name === 'velmora' ? base : floorUrl);
        if (round > 0) rows[name].push(row); // round 0 warms the disk cache and is not counted
      }
      if (round > 0) {
        const [whole, without] = await compile(floorUrl, [base + wasm].concat(plain ? [base + 'plain/' + path.basename(plain)] : []));
        Object.assign(rows.floor[rows.floor.length - 1], {compile: whole, plain: plain ? without : NaN});
      }
    }
  } finally {
    server.close();
  }
  const m = (name, key) => median(rows[name].map((r) => r[key]));
  const fmt = (x) => isNaN(x) ? '-' : x.toFixed(0);
  console.log(`medians of ${rounds} fresh loads each, ms from the navigation's start`);
  console.log(`  floor page   first paint ${fmt(m('floor', 'paint'))}`);
  console.log(`  Velmora      first paint ${fmt(m('velmora', 'paint'))}   dialog shown ${fmt(m('velmora', 'shown'))}, ` +
              `painted ${fmt(m('velmora', 'dialog'))}`);
  console.log(`  velmora.wasm compiled whole in ${fmt(m('floor', 'compile'))}` +
              (plain ? `; the same program without Asyncify in ${fmt(m('floor', 'plain'))}` : ''));
  const floorPaint = m('floor', 'paint');
  console.log(`ratios to the floor's first paint: first paint ${(m('velmora', 'paint') / floorPaint).toFixed(2)} (goal 1.2), ` +
              `dialog shown ${(m('velmora', 'shown') / floorPaint).toFixed(2)}, painted ${(m('velmora', 'dialog') / floorPaint).toFixed(2)} (goal 1.5)`);
})();
