// Plays a whole level of the browser build in headless Chromium, as a phone held upright
// (390 x 844) and on its side (844 x 390), touch, 3 device pixels per CSS pixel, each in a fresh
// profile: tap PlayButton, steer to the finish, the win card's NEXT, the tally counting, the bonus
// wheel's Claim, and the next level's start screen. A reload keeps that progress, and with the
// network gone (the offline worker) a second load plays. Every control is found where the game
// says it is (runshot_ui_rects) and must lie on the page. A screenshot of every screen goes to
// the shots folder. Fails on any page error or console error.
//
//   node web/whole_level_test.mjs [--dir build-web] [--shots build-web/shots] [--chromium PATH]
//                                 [--only portrait|landscape]
import { existsSync } from 'node:fs';
import { mkdir } from 'node:fs/promises';
import { resolve } from 'node:path';
import { launchChromium, option, root, workerKeepsTheGame } from './script_setup.mjs';
import { serveFolder } from './static_server.mjs';

const folder = resolve(option('--dir', resolve(root, 'build-web')));
const shots = resolve(option('--shots', resolve(folder, 'shots')));
const chromium = option('--chromium', process.env.CHROMIUM ?? '/usr/bin/chromium');
const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const orientations = [
  { name: 'portrait', viewport: { width: 390, height: 844, ...phone } },
  { name: 'landscape', viewport: { width: 844, height: 390, ...phone } },
].filter((o) => !option('--only', null) || o.name === option('--only', null));
// Game time runs slower than real time when frames are slow (a frame advances at most 0.1 s).
const levelSeconds = 240;
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// The game's own answers about its UI: rectangles in CSS pixels, and texts, by element name.
function ask(page, query, name) {
  return page.evaluate((q, n) => globalThis.Module?.firstFrameTime
    ? JSON.parse(Module.ccall(q, 'string', ['string'], [n])) : [], query, name);
}
const rectsOf = (page, name) => ask(page, 'runshot_ui_rects', name);
const textsOf = (page, name) => ask(page, 'runshot_ui_texts', name);

async function waitFor(test, seconds, every = 200) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value || Date.now() > end) return value;
    await sleep(every);
  }
}

// The control's rectangle once it holds still (screens slide in), or null when it never shows.
async function settledRect(page, name, seconds) {
  let previous = '';
  return waitFor(async () => {
    const [rect = null] = await rectsOf(page, name);
    const same = rect && JSON.stringify(rect) === previous;
    previous = JSON.stringify(rect);
    return same ? rect : null;
  }, seconds, 150);
}

// Taps the control at the middle of its rectangle; it must lie wholly on the page.
async function tap(page, viewport, name, seconds = 30) {
  const rect = await settledRect(page, name, seconds);
  if (!check(rect !== null, `${name} is shown`)) return false;
  const inside = rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= viewport.width + 0.5 &&
                 rect.y + rect.height <= viewport.height + 0.5;
  const where = `${Math.round(rect.x)},${Math.round(rect.y)} ${Math.round(rect.width)}x${Math.round(rect.height)}`;
  if (!check(inside, `${name} lies on the ${viewport.width}x${viewport.height} page (at ${where})`)) return false;
  await page.touchscreen.tap(rect.x + rect.width / 2, rect.y + rect.height / 2);
  return true;
}

async function firstFrame(page) {
  return page
    .waitForFunction(() => globalThis.Module?.firstFrameTime, { timeout: 60000, polling: 50 })
    .then(() => true)
    .catch(() => false);
}

const levelShown = async (page, number) =>
  (await textsOf(page, 'LevelText')).some((t) => new RegExp(`level ${number}$`, 'i').test(t.trim()));

// A phone with a notch and a home bar: the page's safe-area insets (here written into the element
// the game reads them from) keep the controls clear of them.
async function keepsClearOfTheNotch(browser, url, { name, viewport }) {
  const upright = viewport.height > viewport.width;
  const insets = upright ? { top: 47, right: 0, bottom: 34, left: 0 } : { top: 0, right: 47, bottom: 21, left: 47 };
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.evaluateOnNewDocument((i) => {
    document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = `#safe-area { padding: ${i.top}px ${i.right}px ${i.bottom}px ${i.left}px !important; }`;
      document.head.appendChild(style);
    });
  }, insets);
  try {
    await page.goto(`${url}?seed=7`, { waitUntil: 'load' });
    if (!check(await firstFrame(page), `${name} with a notch: the game draws its first frame`)) return;
    for (const control of ['SettingsButton', 'PlayButton', 'MoneyPill', 'LevelPill']) {
      const rect = await settledRect(page, control, 15);
      if (!check(rect !== null, `${name} with a notch: ${control} is shown`)) continue;
      const clear = rect.x >= insets.left - 0.5 && rect.y >= insets.top - 0.5 &&
                    rect.x + rect.width <= viewport.width - insets.right + 0.5 &&
                    rect.y + rect.height <= viewport.height - insets.bottom + 0.5;
      check(clear, `${name} with a notch: ${control} keeps clear of the insets ` +
                   `(at ${Math.round(rect.x)},${Math.round(rect.y)} ${Math.round(rect.width)}x${Math.round(rect.height)})`);
    }
  } finally {
    await context.close();
  }
}

async function playOrientation(browser, url, { name, viewport }) {
  console.log(`-- ${name} ${viewport.width}x${viewport.height}`);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => errors.push(`page: ${error.message}`));
  const shot = async (screen) => {
    const path = resolve(shots, `${name}-${screen}.png`);
    await page.screenshot({ path });
    console.log(`screenshot: ${path}`);
  };
  try {
    await page.goto(`${url}?seed=7`, { waitUntil: 'load' });
    if (!check(await firstFrame(page), 'the game draws its first frame')) return;
    check(await waitFor(() => levelShown(page, 1), 10), 'a fresh visit starts at Level 1');
    await settledRect(page, 'PlayButton', 15);
    await shot('1-start');
    if (!(await tap(page, viewport, 'PlayButton'))) return;
    check(await waitFor(async () => (await rectsOf(page, 'PlayButton')).length === 0, 5),
          'a tap on PlayButton starts the run');

    // Steer from side to side, a finger at a time, until the win card offers NEXT.
    const y = viewport.height * 0.75, middle = viewport.width / 2, reach = viewport.width * 0.2;
    const end = Date.now() + levelSeconds * 1000;
    let won = false, strokes = 0;
    while (!won && Date.now() < end) {
      await page.touchscreen.touchStart(middle, y);
      for (let i = 0; i < 30; i++) {
        await page.touchscreen.touchMove(middle + reach * Math.sin((strokes * 30 + i) / 9), y);
        await sleep(80);
      }
      await page.touchscreen.touchEnd();
      if (strokes++ === 0) await shot('2-run');
      won = (await rectsOf(page, 'NextButton')).length > 0;
    }
    if (!check(won, 'the run reaches the finish and the win card shows NEXT')) return;
    await settledRect(page, 'NextButton', 10);
    await shot('3-win');
    if (!(await tap(page, viewport, 'NextButton'))) return;

    // The tally counts the level's stairs and money up; then the bonus wheel.
    const counted = await waitFor(async () => (await textsOf(page, 'Value')).some((t) => /[1-9]/.test(t)), 45, 100);
    await shot('4-tally');
    check(counted, `the tally counts up (${JSON.stringify(await textsOf(page, 'Value'))})`);
    const claim = await settledRect(page, 'ClaimButton', 60);
    check(claim !== null, 'the bonus wheel offers Claim');
    await shot('5-wheel');
    if (!(await tap(page, viewport, 'ClaimButton'))) return;

    check(await waitFor(() => levelShown(page, 2), 30), 'Claim leads to Level 2');
    await settledRect(page, 'PlayButton', 15);
    await shot('6-next-level');
    // What the level stored reaches the browser's storage a moment after it is written.
    await sleep(1500);

    await page.reload({ waitUntil: 'load' });
    check(await firstFrame(page), 'a reload draws the game');
    check(await waitFor(() => levelShown(page, 2), 10), `after a reload the game is still at Level 2 ` +
          `(${JSON.stringify(await textsOf(page, 'LevelText'))})`);
    await shot('7-reloaded');

    // A second visit with no network at all: the offline worker has kept every file.
    const kept = await workerKeepsTheGame(page);
    check(kept, 'the offline worker keeps the game\'s files');
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    check(await firstFrame(page), 'offline, a second load draws the game');
    check(await waitFor(() => levelShown(page, 2), 10), 'offline, the game is at Level 2');
    if (await tap(page, viewport, 'PlayButton')) {
      check(await waitFor(async () => (await rectsOf(page, 'PlayButton')).length === 0, 5),
            'offline, Level 2 starts on a tap');
      await sleep(1000);
      await shot('8-offline-run');
    }
    await page.setOfflineMode(false);
  } finally {
    check(errors.length === 0, `no errors on the page${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
    await context.close();
  }
}

if (!existsSync(resolve(folder, 'index.html'))) {
  console.error(`no ${folder}/index.html: build it with scripts/build-web`);
  process.exit(1);
}
await mkdir(shots, { recursive: true });
const { server, url } = await serveFolder(folder);
const browser = await launchChromium(chromium);
try {
  for (const orientation of orientations) {
    await keepsClearOfTheNotch(browser, url, orientation);
    await playOrientation(browser, url, orientation);
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures.length ? `whole-level test failed: ${failures.join('; ')}` : 'whole-level test passed');
process.exit(failures.length ? 1 : 0);
