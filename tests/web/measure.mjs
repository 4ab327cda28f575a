// Measures the site as served on 127.0.0.1: what a first visit downloads
// (compressed, as sent), the time to the first frame and the frame rate in
// headless Chromium's software WebGL. A report, not a test: the figures
// depend on the machine.
//   node tests/web/measure.mjs
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../tools/serve-web.mjs';
import { chromiumArgs, chromiumPath } from './page.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const server = await serveSite(join(root, 'build-web/site'), 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: chromiumPath(), headless: true, args: chromiumArgs(),
});
// Frames the game drew over five seconds.
const framesPerSecond = (page) => page.evaluate(() => new Promise((done) => {
  const from = Module.sugarplum.drawn, t0 = performance.now();
  setTimeout(() => done((Module.sugarplum.drawn - from) / ((performance.now() - t0) / 1000)), 5000);
}));
const firsts = [], bytes = [];
for (let run = 0; run < 3; ++run) {
  const context = await browser.createBrowserContext();  // nothing cached
  const page = await context.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let total = 0;
  cdp.on('Network.loadingFinished', (e) => { total += e.encodedDataLength; });
  await page.goto(url + '?nosw');
  await page.waitForFunction(() => window.Module?.sugarplum?.firstFrameAt, {timeout: 60000});
  await page.waitForNetworkIdle({idleTime: 500});
  firsts.push(await page.evaluate(() => Module.sugarplum.firstFrameAt));
  bytes.push(total);
  if (run === 2) {
    // Once the sounds are made and the art read.
    await page.waitForFunction(() => SugarplumArt.complete() && Module.sugarplum.drawn > 10, {timeout: 60000});
    await new Promise((r) => setTimeout(r, 1000));
    const fps = await framesPerSecond(page);
    console.log(`frame rate on the menu, 780 x 1688 canvas: ${fps.toFixed(1)} frames per second`);
  }
  await context.close();
}
// And in a scene at work: the syrup's stove, flame and particles.
{
  const page = await browser.newPage();
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  await page.goto(url + '?scene=2&nosw');
  await page.waitForFunction(() => Module.sugarplum?.drawn > 10, {timeout: 60000});
  await new Promise((r) => setTimeout(r, 2000));
  const fps = await framesPerSecond(page);
  console.log(`frame rate in the syrup scene: ${fps.toFixed(1)} frames per second`);
  await page.close();
}
const median = (v) => [...v].sort((a, b) => a - b)[1];
console.log(`first download: ${(median(bytes) / 1024).toFixed(0)} KiB as sent (brotli)`);
console.log(`first frame: ${firsts.map((t) => t.toFixed(0)).join(', ')} ms after navigation (median ${median(firsts).toFixed(0)})`);
await browser.close();
server.close();
