// Measures a first visit as a phone on a slow link meets it: the site served
// on 127.0.0.1, Chromium throttled to 1.6 Mbit/s with 150 ms round trips and
// a CPU four times slower, the service worker on, nothing cached. Reports
// what the visit downloads (every byte the host sends, the worker's fetches
// included), when the page first shows a picture, when the menu is drawn
// and takes a tap, and the lowest frame rate while the rest of the art is
// read; then the frame rate of a scene at work, unthrottled. A report, not
// a test: the figures depend on the machine. Writes them to
// build-web/measure.txt as well.
//   node tests/web/measure.mjs [SITE]     (SITE: build-web/site; ART_WAIT_MS: how long
//   to wait for all the art, 180000)
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../tools/serve-web.mjs';
import { chromiumArgs, chromiumPath } from './page.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const server = await serveSite(process.argv[2] || join(root, 'build-web/site'), 0);
// Bytes the host has sent: those of closed connections and of open ones.
const sockets = new Set();
let closedBytes = 0;
server.on('connection', (s) => {
  sockets.add(s);
  s.on('close', () => { closedBytes += s.bytesWritten; sockets.delete(s); });
});
const sentSoFar = () => closedBytes + [...sockets].reduce((n, s) => n + s.bytesWritten, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: chromiumPath(), headless: true, args: chromiumArgs(),
});
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const SLOW = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8};

// Every animation frame's time from the start, recorded by the page itself.
function recordFrames() {
  window.sugarplumFrames = [];
  const tick = (t) => {
    window.sugarplumFrames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// The fewest frames in any one second from `from` to `to` (ms), as frames a
// second, and the longest frame.
function lowest(frames, from, to) {
  const inside = frames.filter((t) => t >= from && t <= to);
  let fewest = Infinity, longest = 0;
  for (let i = 1; i < inside.length; ++i) longest = Math.max(longest, inside[i] - inside[i - 1]);
  for (let i = 0; i < inside.length && inside[i] + 1000 <= to; ++i) {
    let n = 0;
    while (i + n < inside.length && inside[i + n] < inside[i] + 1000) ++n;
    fewest = Math.min(fewest, n);
  }
  return {fps: Number.isFinite(fewest) ? fewest : inside.length / Math.max(0.001, (to - from) / 1000), longest};
}

const ART_WAIT_MS = +(process.env.ART_WAIT_MS || 180000);
const runs = [];
for (let run = 0; run < 3; ++run) {
  const context = await browser.createBrowserContext();  // nothing cached, no worker yet
  const page = await context.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', SLOW);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await page.evaluateOnNewDocument(recordFrames);
  const before = sentSoFar();
  await page.goto(url);
  await page.waitForFunction(() => window.Module?.sugarplum?.firstFrameAt, {timeout: 120000, polling: 50});
  // A slow machine may not read it all in time: the figures then stop
  // there, and the report says so rather than giving none.
  let allRead = true;
  await page.waitForFunction(() => typeof SugarplumArt === 'undefined' || SugarplumArt.complete(),
                             {timeout: ART_WAIT_MS, polling: 100}).catch(() => { allRead = false; });
  const artAt = await page.evaluate(() => performance.now());
  // The worker's copy for offline play is part of a first visit.
  await page.evaluate(() => Promise.race([navigator.serviceWorker?.ready, new Promise((r) => setTimeout(r, 60000))]));
  await page.waitForNetworkIdle({idleTime: 1000, timeout: 120000}).catch(() => {});
  // The menu's own pace on this machine once nothing is read: the most a
  // frame rate can be here.
  const settled = await page.evaluate(() => performance.now());
  await new Promise((r) => setTimeout(r, 3000));
  const m = await page.evaluate(() => ({
    firstPaint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    menu: Module.sugarplum.firstFrameAt,
    frames: window.sugarplumFrames,
  }));
  const loading = lowest(m.frames, m.menu, artAt);
  const idle = m.frames.filter((t) => t >= settled).length / ((m.frames.at(-1) - settled) / 1000);
  runs.push({bytes: sentSoFar() - before, firstPaint: m.firstPaint, menu: m.menu, artDone: allRead ? artAt : NaN,
             idle, ...loading});
  await context.close();
}
// And a scene at work, unthrottled: the syrup's stove, flame and particles.
let syrup;
{
  const page = await browser.newPage();
  await page.setViewport(PHONE);
  await page.goto(url + '?scene=2&nosw');
  await page.waitForFunction(() => Module.sugarplum?.drawn > 10, {timeout: 60000});
  await new Promise((r) => setTimeout(r, 2000));
  syrup = await page.evaluate(() => new Promise((done) => {
    const from = Module.sugarplum.drawn, t0 = performance.now();
    setTimeout(() => done((Module.sugarplum.drawn - from) / ((performance.now() - t0) / 1000)), 5000);
  }));
  await page.close();
}
await browser.close();
server.close();

const median = (key) => [...runs.map((r) => r[key])].sort((a, b) => a - b)[1];
const each = (key, digits = 0) => runs.map((r) => r[key].toFixed(digits)).join(', ');
const report = [
  'first visit on the slow phone profile (1.6 Mbit/s, 150 ms round trips, CPU x4), service worker on, 3 runs:',
  `  bytes sent by the host: ${each('bytes')} (median ${(median('bytes') / 1024).toFixed(0)} KiB)`,
  `  first picture: ${each('firstPaint')} ms (median ${median('firstPaint').toFixed(0)})`,
  `  menu drawn, taking taps: ${each('menu')} ms (median ${median('menu').toFixed(0)})`,
  `  all art read: ${each('artDone')} ms (median ${median('artDone').toFixed(0)}; NaN: not all in ${ART_WAIT_MS / 1000} s)`,
  `  lowest frame rate while the art is read: ${each('fps')} frames in a second (median ${median('fps').toFixed(0)});` +
    ` longest frame ${each('longest')} ms`,
  `  the menu's frame rate once all is read, for comparison: ${each('idle', 1)} frames per second`,
  `frame rate in the syrup scene, unthrottled, 780 x 1688 canvas: ${syrup.toFixed(1)} frames per second`,
].join('\n');
console.log(report);
try {
  writeFileSync(join(root, 'build-web/measure.txt'), report + '\n');
} catch {}
