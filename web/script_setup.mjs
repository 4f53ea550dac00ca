// What the browser scripts under web/ share: their command-line options, the project's root and
// the headless Chromium they drive (software WebGL, muted, sound allowed without a gesture).
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);

// The value after `name` on the command line, else `fallback`.
export function option(name, fallback) {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
}

export function launchChromium(executablePath) {
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox',
           '--mute-audio', '--autoplay-policy=no-user-gesture-required'],
  });
}

// Whether the page's offline worker is running and holds the game's files in its cache.
export function workerKeepsTheGame(page) {
  return page
    .waitForFunction(async () => {
      const registration = await navigator.serviceWorker?.ready;
      const name = (await caches.keys()).find((n) => n.startsWith('runshot-'));
      return Boolean(registration?.active && name && (await (await caches.open(name)).keys()).length >= 6);
    }, { timeout: 30000, polling: 200 })
    .then(() => true)
    .catch(() => false);
}
