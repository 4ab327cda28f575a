// The web build in a real browser (the machine's Chromium, software WebGL),
// played with touch events only, as on a phone: the menu, the recipe
// choice, the syrup scene from start to Next, the phone's Back, the donut
// unlocked through the video card and kept across a reload, offline play
// from the service worker's copy, and a still frame against the desktop
// renderer's picture of the same moment.
//
//   node --test tests/web/browser.test.mjs   (after tools/build-web.sh and
//   the desktop build; tools/test-web.sh does all of it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../tools/serve-web.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = join(root, 'build-web/site');
const out = join(root, 'build-web/browser-test');
// Phone-sized, at twice the density: the canvas is the desktop's 540 x 960.
const VIEWPORT = {width: 270, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const LONG = 60000;  // software WebGL on a loaded machine can be slow

let server, browser, base;

before(async () => {
  mkdirSync(out, {recursive: true});
  server = await serveSite(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), 'sugarplum-chromium-')),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-sandbox', '--mute-audio',
           '--autoplay-policy=user-gesture-required'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// --- the page and its game -------------------------------------------------------

async function open(query = '') {
  const page = await browser.newPage();
  await page.setViewport(VIEWPORT);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(base + query);
  const game = new Game(page, errors);
  await game.started();
  return game;
}

class Game {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }
  cdp() { return (this._cdp ||= this.page.createCDPSession()); }

  async started() {
    await this.page.waitForFunction(() => window.Module?.sugarplum?.drawn > 0, {timeout: LONG});
  }
  state() { return this.page.evaluate(() => ({...Module.sugarplum})); }
  async scene() { return (await this.state()).scene; }
  async waitScene(n) {
    await this.page.waitForFunction((n) => Module.sugarplum.scene === n && Module.sugarplum.drawn > 0,
                                    {timeout: LONG}, n);
  }
  // Game time, counted in the game's own steps, whatever the frame rate.
  async wait(seconds) {
    const from = (await this.state()).steps;
    await this.page.waitForFunction((n) => Module.sugarplum.steps >= n, {timeout: LONG, polling: 16},
                                    from + Math.round(seconds * 60));
  }
  where(name) {
    return this.page.evaluate((n) => {
      Module.ccall('sugarplum_where', null, ['string'], [n]);
      return Module.sugarplum.where;
    }, name);
  }
  async at(name) {
    const w = await this.where(name);
    assert.ok(w, `no object ${name} in scene ${await this.scene()}`);
    return w;
  }
  point(x, y) {
    return this.page.evaluate((x, y) => {
      Module.ccall('sugarplum_point', null, ['number', 'number'], [x, y]);
      return Module.sugarplum.where;
    }, x, y);
  }
  prefs() {
    return this.page.evaluate(() => {
      Module.ccall('sugarplum_stored', null, [], []);
      return Module.sugarplum.prefs;
    });
  }

  // --- touches, as CDP sends a phone's ---------------------------------------------
  touch(type, p) {
    const touchPoints = type === 'touchEnd' ? [] : [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    return this.cdp().then((c) => c.send('Input.dispatchTouchEvent', {type, touchPoints}));
  }
  async press(name) {
    this.finger = await this.at(name);
    await this.touch('touchStart', this.finger);
    await this.wait(1 / 60);
  }
  async move(to, seconds) {
    const from = this.finger, n = Math.max(1, Math.round(seconds * 60));
    for (let i = 1; i <= n; ++i) {
      const t = i / n;
      this.finger = {x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t};
      await this.touch('touchMove', this.finger);
      await this.wait(1 / 60);
    }
  }
  async release() {
    await this.touch('touchEnd', this.finger);
    await this.wait(1 / 60);
  }
  async tap(name) {
    await this.press(name);
    await this.release();
  }
  // The finger from `name` to the world point (x, y), as a playthrough's drag.
  async drag(name, x, y, seconds = 0.5) {
    await this.press(name);
    await this.move(await this.point(x, y), seconds);
    await this.release();
  }
  // Back and forth between `name` and `name` + (dx, dy) world units, a
  // quarter second a stroke.
  async rub(name, dx, dy, seconds) {
    await this.press(name);
    const start = this.finger, unit = await this.point(0, 0), d = await this.point(dx, dy);
    const there = {x: start.x + d.x - unit.x, y: start.y + d.y - unit.y};
    for (let k = 0; k < Math.max(1, Math.round(seconds / 0.25)); ++k) await this.move(k % 2 ? start : there, 0.25);
    await this.release();
  }
  async swipe(left) {
    const vp = this.page.viewport();
    this.finger = {x: vp.width / 2, y: vp.height / 2};
    await this.touch('touchStart', this.finger);
    await this.wait(1 / 60);
    await this.move({x: vp.width / 2 + 0.3 * vp.width * (left ? -1 : 1), y: vp.height / 2}, 0.2);
    await this.release();
  }
  noErrors() { assert.deepEqual(this.errors, [], 'the page reported errors'); }
}

// --- the tests -------------------------------------------------------------------

test('the menu, the recipe choice and the syrup scene by touch, then Back', {timeout: 10 * LONG}, async () => {
  const g = await open();
  assert.equal(await g.scene(), 0);
  const canvas = await g.page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual(canvas, [540, 960, 270, 480], 'the canvas fills the page at the device pixel ratio');
  await g.wait(2);
  await g.tap('Play');
  await g.waitScene(1);
  await g.wait(4.1);
  await g.tap('Card1');
  await g.wait(2.1);
  await g.tap('Next');
  await g.waitScene(2);

  // The syrup: stove, water, sugar, syrup, stirring, lemon, stirring, Next.
  await g.wait(1.6);
  await g.tap('Btn');
  await g.wait(4.7);
  await g.drag('BottleWater', 0, -0.6);
  await g.wait(4.5);
  await g.drag('Sugar', 0, -0.6);
  await g.wait(5.5);
  await g.drag('Syrup', 0, -0.6);
  await g.wait(8);
  await g.rub('Spoon', -0.8, 0.2, 1);
  await g.rub('Spoon', 0.8, -0.2, 2);
  await g.wait(3.2);
  await g.swipe(false);
  await g.wait(1.1);
  await g.drag('lemon', 0, -0.6);
  await g.wait(6.7);
  await g.rub('SpoonA', -0.8, 0.2, 1);
  await g.rub('SpoonA', 0.8, -0.2, 2);
  await g.wait(2.1);
  const next = await g.at('ButtonN');
  assert.ok(next.active && next.scale > 0.5, `Next is up (${JSON.stringify(next)})`);
  await g.page.screenshot({path: join(out, 'scene02-end.png')});
  await g.tap('ButtonN');
  await g.waitScene(3);

  // The phone's Back goes through the page's history to the game's Back key.
  await g.wait(1);
  await g.page.evaluate(() => history.back());
  await g.waitScene(2);
  g.noErrors();
  await g.page.close();
});

test('the video card unlocks the donut, and a reload keeps it', {timeout: 5 * LONG}, async () => {
  const g = await open();
  await g.wait(2);
  await g.tap('Play');
  await g.waitScene(1);
  await g.wait(4.1);
  assert.equal((await g.at('Lock1')).active, true, 'the donut starts locked');
  await g.tap('Btn');  // the strip's arrow: on to the donut card
  await g.wait(1.5);
  await g.tap('Card2');
  // The house video plays its five seconds untouched and pays out.
  await g.page.waitForFunction(() => {
    Module.ccall('sugarplum_stored', null, [], []);
    return Module.sugarplum.prefs.Icon1 === 2 && Module.sugarplum.saves > 0;
  }, {timeout: LONG, polling: 100});
  assert.equal((await g.at('Lock1')).active, false, 'the lock is gone');
  const saves = (await g.state()).saves;
  await g.page.waitForFunction((n) => Module.sugarplum.saves >= n, {timeout: LONG}, saves);

  await g.page.reload();
  await g.started();
  assert.equal((await g.prefs()).Icon1, 2, 'the unlock is read back from the browser storage');
  await g.wait(2);
  await g.tap('Play');
  await g.waitScene(1);
  await g.wait(4.1);
  assert.equal((await g.at('Lock1')).active, false, 'still unlocked after the reload');
  g.noErrors();
  await g.page.close();
});

test('after one visit the game starts offline', {timeout: 3 * LONG}, async () => {
  const g = await open();
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  await g.page.setOfflineMode(true);
  await g.page.reload();
  await g.started();
  assert.equal(await g.scene(), 0);
  const manifest = await g.page.$eval('link[rel=manifest]', (l) => l.href);
  assert.match(manifest, /manifest\.webmanifest$/);
  await g.page.setOfflineMode(false);
  await g.page.close();
});

// The same moment on both renderers: the menu two seconds in. Art drawn by
// the browser from SVG and by the desktop's rasteriser, and WebGL's
// filtering, differ a little at edges; the picture must not.
test('a still frame matches the desktop renderer', {timeout: 3 * LONG}, async () => {
  const desktopPng = join(out, 'desktop-menu.png');
  execFileSync(join(root, 'build/sugarplum'),
               ['--headless', '--screenshot', desktopPng, '--scene', '0', '--after', '2'], {cwd: root});
  const g = await open('?scene=0&after=2&nosw');
  await g.page.waitForFunction(() => Module.sugarplum.steps >= 120 && Module.sugarplum.drawn > 2, {timeout: LONG});
  const result = await g.page.evaluate(async (desktop) => {
    const w = 540, h = 960;
    const grab = (source) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const x = c.getContext('2d');
      x.drawImage(source, 0, 0, w, h);
      return {canvas: c, data: x.getImageData(0, 0, w, h).data};
    };
    const img = new Image();
    img.src = desktop;
    await img.decode();
    const a = grab(document.getElementById('canvas')), b = grab(img);
    const diff = document.createElement('canvas');
    diff.width = w;
    diff.height = h;
    const dx = diff.getContext('2d'), d = dx.createImageData(w, h);
    let off = 0, worst = 0, sum = 0;
    // Each pixel against the nearest match among the desktop pixel and its
    // neighbours: the renderers place edges up to a pixel apart.
    const px = (i, j) => Math.max(Math.abs(a.data[i] - b.data[j]), Math.abs(a.data[i + 1] - b.data[j + 1]),
                                  Math.abs(a.data[i + 2] - b.data[j + 2]));
    for (let i = 0; i < a.data.length; i += 4) {
      const x = (i / 4) % w, y = Math.floor(i / 4 / w);
      let m = 255;
      for (let v = Math.max(0, y - 1); v <= Math.min(h - 1, y + 1); ++v)
        for (let u = Math.max(0, x - 1); u <= Math.min(w - 1, x + 1); ++u) m = Math.min(m, px(i, (v * w + u) * 4));
      sum += m;
      worst = Math.max(worst, m);
      if (m > 16) ++off;
      d.data[i] = d.data[i + 1] = d.data[i + 2] = Math.min(255, m * 4);
      d.data[i + 3] = 255;
    }
    dx.putImageData(d, 0, 0);
    return {share: off / (w * h), mean: sum / (w * h), worst,
            actual: a.canvas.toDataURL('image/png'), diff: diff.toDataURL('image/png')};
  }, 'data:image/png;base64,' + readFileSync(desktopPng).toString('base64'));
  const save = (name, url) => writeFileSync(join(out, name), Buffer.from(url.split(',')[1], 'base64'));
  save('browser-menu.png', result.actual);
  save('diff-menu.png', result.diff);
  console.log(`# still frame: ${(result.share * 100).toFixed(2)}% of pixels off by more than 16, ` +
              `mean difference ${result.mean.toFixed(2)} levels`);
  // Measured on a sound build: under 3% of pixels and 1.7 levels on average;
  // a sprite missing or misplaced, or colours mixed up, go well past these.
  assert.ok(result.share < 0.04 && result.mean < 2.5,
            `the browser's frame differs from the desktop's: see ${out}/diff-menu.png`);
  g.noErrors();
  await g.page.close();
});

test('sound wakes with the first touch, a hidden page pauses and goes silent, links open a new tab',
     {timeout: 3 * LONG}, async () => {
  const g = await open('?nosw');
  await g.page.waitForFunction(() => Module.sugarplumAudio, {timeout: LONG});
  // A phone's browser starts audio suspended; headless Chromium may not.
  await g.page.evaluate(() => Module.sugarplumAudio.ctx.suspend());
  await g.wait(2);
  // Nothing leaves the machine: the page's window.open only records.
  await g.page.evaluate(() => { window.open = (...a) => { window.opened = a; return null; }; });
  await g.tap('P');
  await g.page.waitForFunction(() => Module.sugarplumAudio.ctx.state === 'running', {timeout: LONG});
  await g.press('GateHold');
  await g.wait(3.1);
  await g.release();
  assert.deepEqual(await g.page.evaluate(() => window.opened),
                   ['https://sugarplum.example.com/privacy', '_blank', 'noopener']);

  const hide = (hidden) => g.page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
    Object.defineProperty(document, 'visibilityState', {value: hidden ? 'hidden' : 'visible', configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await g.page.waitForFunction(() => Module.sugarplumAudio.ctx.state === 'suspended', {timeout: LONG});
  const paused = (await g.state()).steps;
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await g.state()).steps, paused, 'no game time passes while hidden');
  await hide(false);
  await g.wait(0.5);
  await g.page.waitForFunction(() => Module.sugarplumAudio.ctx.state === 'running', {timeout: LONG});
  g.noErrors();
  await g.page.close();
});
