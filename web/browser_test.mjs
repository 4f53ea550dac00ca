// Plays the browser build in headless Chromium, as a phone would: loads the page, taps
// PlayButton, drags to steer, and checks the picture shows the run (sky above, track below).
// Fails on any console error or page error. Prints the time from navigation to the first frame.
// Checks the files come compressed and that a second visit plays offline; then loads the page
// as a browser without WebGL 2 and checks it says so instead of starting.
//
//   node web/browser_test.mjs [--dir build-web] [--shot build-web/web.png] [--chromium PATH]
import { existsSync } from 'node:fs';
import { mkdir, writeFile } from 'node:fs/promises';
import { dirname, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import { launchChromium, option, root, workerKeepsTheGame } from './script_setup.mjs';
import { serveFolder } from './static_server.mjs';

const folder = resolve(option('--dir', resolve(root, 'build-web')));
const shotPath = resolve(option('--shot', resolve(folder, 'web.png')));
const chromium = option('--chromium', process.env.CHROMIUM ?? '/usr/bin/chromium');
// A phone held upright: 360 x 640 CSS pixels at 1.5 device pixels each.
const viewport = { width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true };

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The RGBA pixels of an 8-bit, non-interlaced RGB or RGBA PNG (what Chromium's screenshots are).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      line[x] = (line[x] + predictor) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// The share of pixels in the box (fractions of the image) that `test(r, g, b)` accepts.
function share(image, box, test) {
  let hits = 0, total = 0;
  for (let y = Math.floor(box.top * image.height); y < box.bottom * image.height; y++) {
    for (let x = Math.floor(box.left * image.width); x < box.right * image.width; x++) {
      const i = (y * image.width + x) * 4;
      total++;
      if (test(image.pixels[i], image.pixels[i + 1], image.pixels[i + 2])) hits++;
    }
  }
  return hits / Math.max(total, 1);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
}

if (!existsSync(resolve(folder, 'index.html'))) {
  console.error(`no ${folder}/index.html: build it with scripts/build-web`);
  process.exit(1);
}
const { server, url } = await serveFolder(folder);
const browser = await launchChromium(chromium);
try {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  // What the game asks the phone to vibrate, counted.
  await page.evaluateOnNewDocument(() => {
    globalThis.vibrations = 0;
    navigator.vibrate = () => { globalThis.vibrations++; return true; };
  });
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  page.on('requestfailed', (request) => errors.push(`request: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`HTTP ${response.status()}: ${response.url()}`);
  });

  await page.goto(`${url}?seed=7`, { waitUntil: 'load' });
  // Module.firstFrameTime is performance.now() at the first presented frame: from navigation.
  const firstFrame = await page
    .waitForFunction(() => globalThis.Module?.firstFrameTime, { timeout: 60000, polling: 50 })
    .then((handle) => handle.jsonValue())
    .catch(() => null);
  check(firstFrame !== null, 'the game draws its first frame');
  if (firstFrame !== null) console.log(`page load to first frame: ${Math.round(firstFrame)} ms`);

  // The game's own answer to where the UI elements of a name are (none until the game runs).
  const rectsOf = (name) =>
    page.evaluate((n) => globalThis.Module?.firstFrameTime
      ? JSON.parse(Module.ccall('runshot_ui_rects', 'string', ['string'], [n])) : [], name);
  // The start screen settles into place over its first frames: wait until the button holds still.
  let play = null;
  for (let i = 0, previous = ''; i < 100; i++) {
    const [rect = null] = await rectsOf('PlayButton');
    if (rect && JSON.stringify(rect) === previous) {
      play = rect;
      break;
    }
    previous = JSON.stringify(rect);
    await sleep(150);
  }
  check(play !== null, 'PlayButton is on screen');
  if (play) {
    const inside = play.x >= 0 && play.y >= 0 && play.x + play.width <= viewport.width &&
                   play.y + play.height <= viewport.height;
    check(inside, `PlayButton lies within the page (${JSON.stringify(play)})`);
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    let gone = false;
    for (let i = 0; i < 50 && !gone; i++) {
      gone = (await rectsOf('PlayButton')).length === 0;
      if (!gone) await sleep(100);
    }
    check(gone, 'a tap on PlayButton starts the run');
  }

  // Steer: a finger down at the bottom of the screen, across to the left, then to the right.
  const y = viewport.height * 0.8;
  await page.touchscreen.touchStart(viewport.width / 2, y);
  for (let i = 1; i <= 10; i++) {
    await page.touchscreen.touchMove(viewport.width / 2 - 8 * i, y);
    await sleep(60);
  }
  for (let i = 1; i <= 10; i++) {
    await page.touchscreen.touchMove(viewport.width / 2 - 80 + 12 * i, y);
    await sleep(60);
  }
  await page.touchscreen.touchEnd();
  await sleep(1500);

  const shot = await page.screenshot({ type: 'png' });
  await mkdir(dirname(shotPath), { recursive: true });
  await writeFile(shotPath, shot);
  console.log(`screenshot: ${shotPath}`);
  const image = decodePng(shot);
  // The sky runs from blue at the top to pink at the horizon: blue is strong and above green.
  const sky = share(image, { left: 0, right: 1, top: 0.12, bottom: 0.2 },
                    (r, g, b) => b > 200 && b > g);
  const track = share(image, { left: 0.35, right: 0.65, top: 0.55, bottom: 0.9 },
                      (r, g, b) => r > 170 && g > 160 && b > 150 && Math.abs(r - b) < 60);
  check(sky > 0.3, `the sky fills the top of the screen (${Math.round(sky * 100)} % sky-coloured)`);
  check(track > 0.3, `the track runs up the middle (${Math.round(track * 100)} % track-coloured)`);

  const vibrations = await page.evaluate(() => globalThis.vibrations);
  check(vibrations > 0, `the run's feedback vibrates the phone (${vibrations} pulses)`);

  check(errors.length === 0, `no errors on the page${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);

  // The game came compressed, and a second visit plays with no network at all.
  const encoding = await page.evaluate(async () =>
    (await fetch('index.wasm', { cache: 'no-store' })).headers.get('content-encoding'));
  check(encoding === 'br' || encoding === 'gzip', `index.wasm is sent compressed (${encoding})`);
  const kept = await workerKeepsTheGame(page);
  check(kept, 'the offline worker keeps the game\'s files');
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  const offline = await page
    .waitForFunction(() => globalThis.Module?.firstFrameTime, { timeout: 60000, polling: 50 })
    .then(() => true)
    .catch(() => false);
  check(offline, 'offline, a second visit draws the game');
  await page.setOfflineMode(false);

  // A browser without WebGL 2 gets a page that says so, and the game is not even fetched.
  const bare = await browser.newPage();
  await bare.setViewport(viewport);
  await bare.evaluateOnNewDocument(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
    };
  });
  let fetchedGame = false;
  bare.on('request', (request) => { if (request.url().endsWith('/index.js')) fetchedGame = true; });
  await bare.goto(url, { waitUntil: 'load' });
  const said = await bare.evaluate(() => {
    const problem = document.getElementById('problem');
    return problem && getComputedStyle(problem).display !== 'none' ? problem.textContent : '';
  });
  check(said.includes('cannot run Runshot') && said.includes('WebGL 2'),
        `without WebGL 2 the page says what is missing (${JSON.stringify(said.slice(0, 80))})`);
  check(!fetchedGame, 'without WebGL 2 the game is not loaded');
  await bare.close();
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `browser test failed: ${failures.join('; ')}` : 'browser test passed');
process.exit(failures.length ? 1 : 0);
