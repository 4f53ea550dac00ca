// Measures the browser build as a phone player meets it, in headless Chromium emulating a
// 390 x 844 phone at 3 device pixels per CSS pixel with touch: the time from navigation to the
// first frame, and the main thread's time in each animation-frame callback during a run, at full
// speed and with the CPU slowed (the DevTools protocol's CPU throttling, 4x by default: a
// mid-range phone). Each load is a fresh browser profile (nothing cached, no offline worker), from
// a local server sending the compressed copies build-web made. Also prints the download sizes.
//
//   node web/measure_frames.mjs [--dir build-web] [--loads 3] [--seconds 8] [--slow 4]
//                               [--chromium PATH] [--json FILE]
import { existsSync, readFileSync, statSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, option, root } from './script_setup.mjs';
import { serveFolder } from './static_server.mjs';

const folder = resolve(option('--dir', resolve(root, 'build-web')));
const loads = Number(option('--loads', '3'));
const seconds = Number(option('--seconds', '8'));
const slow = Number(option('--slow', '4'));
const jsonPath = option('--json', null);
const chromium = option('--chromium', process.env.CHROMIUM ?? '/usr/bin/chromium');
const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

if (!existsSync(resolve(folder, 'index.html'))) {
  console.error(`no ${folder}/index.html: build it with scripts/build-web`);
  process.exit(1);
}

function percentile(values, p) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}
const median = (values) => percentile(values, 0.5);

// Every animation-frame callback the page runs, timed on the main thread (the game's frame is one).
function timeAnimationFrames() {
  globalThis.frameMillis = [];
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((stamp) => {
    const start = performance.now();
    try {
      callback(stamp);
    } finally {
      globalThis.frameMillis.push(performance.now() - start);
    }
  });
}

// One load in a fresh profile at `rate` times slower: the first frame, then `seconds` of play.
async function measureLoad(browser, url, rate, playFrames) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate });
  await page.evaluateOnNewDocument(timeAnimationFrames);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${url}?seed=7`, { waitUntil: 'load' });
  const firstFrame = await page
    .waitForFunction(() => globalThis.Module?.firstFrameTime, { timeout: 120000, polling: 20 })
    .then((handle) => handle.jsonValue());
  let frames = [];
  if (playFrames) {
    const rectsOf = (name) =>
      page.evaluate((n) => JSON.parse(Module.ccall('runshot_ui_rects', 'string', ['string'], [n])), name);
    let play = null;
    for (let i = 0, previous = ''; i < 100 && !play; i++) {
      const [rect = null] = await rectsOf('PlayButton');
      if (rect && JSON.stringify(rect) === previous) play = rect;
      previous = JSON.stringify(rect);
      await sleep(150);
    }
    if (!play) throw new Error('no PlayButton on screen');
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await sleep(500);
    await page.evaluate(() => { globalThis.frameMillis.length = 0; });
    // Steer from side to side while the frames are counted, as a player does.
    const y = viewport.height * 0.8;
    await page.touchscreen.touchStart(viewport.width / 2, y);
    const started = Date.now();
    for (let i = 0; Date.now() - started < seconds * 1000; i++) {
      await page.touchscreen.touchMove(viewport.width / 2 + 60 * Math.sin(i / 6), y);
      await sleep(50);
    }
    await page.touchscreen.touchEnd();
    frames = await page.evaluate(() => globalThis.frameMillis.slice());
  }
  await context.close();
  if (errors.length) throw new Error(`page errors: ${errors.join('; ')}`);
  return { firstFrame, frames };
}

function sizes() {
  const rows = {};
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const path = resolve(folder, file);
    const brotli = existsSync(`${path}.br`) ? statSync(`${path}.br`).size : NaN;
    rows[file] = { raw: statSync(path).size, gzip: gzipSync(readFileSync(path), { level: 9 }).length, brotli };
  }
  return rows;
}

const { server, url } = await serveFolder(folder);
const browser = await launchChromium(chromium);
const result = { folder, viewport, sizes: sizes(), rates: {} };
try {
  for (const rate of [1, slow]) {
    const firstFrames = [];
    let frames = [];
    for (let i = 0; i < loads; i++) {
      // The frames are counted on the last load only: the others time the start.
      const load = await measureLoad(browser, url, rate, i === loads - 1);
      firstFrames.push(load.firstFrame);
      frames = load.frames;
    }
    result.rates[rate] = {
      firstFrameMs: { median: median(firstFrames), all: firstFrames.map(Math.round) },
      frameMs: { median: median(frames), p95: percentile(frames, 0.95), count: frames.length },
    };
  }
} finally {
  await browser.close();
  server.close();
}

const f = (n) => n.toFixed(1);
const group = (n) => n.toLocaleString('en-US');
console.log(`${folder} at ${viewport.width}x${viewport.height}, ${viewport.deviceScaleFactor}x pixels`);
console.log('| CPU | frame callback median | p95 | frames | first frame (median of loads) |');
console.log('|---|---:|---:|---:|---:|');
for (const [rate, r] of Object.entries(result.rates)) {
  console.log(`| ${rate}x | ${f(r.frameMs.median)} ms | ${f(r.frameMs.p95)} ms | ${r.frameMs.count} | ` +
              `${Math.round(r.firstFrameMs.median)} ms (${r.firstFrameMs.all.join(', ')}) |`);
}
console.log('| file | bytes | gzip | brotli |');
console.log('|---|---:|---:|---:|');
for (const [file, s] of Object.entries(result.sizes)) {
  console.log(`| ${file} | ${group(s.raw)} | ${group(s.gzip)} | ${group(s.brotli)} |`);
}
if (jsonPath) await writeFile(jsonPath, JSON.stringify(result, null, 2));
