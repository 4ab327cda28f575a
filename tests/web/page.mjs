// The web build in the machine's Chromium (software WebGL), at a phone's
// size, driven by touch events as a phone sends them. Shared by the browser
// tests: the site served on 127.0.0.1, a page per game, and the game's own
// report of where its objects are.
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../tools/serve-web.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = join(root, 'build-web/site');
export const out = join(root, 'build-web/browser-test');
// Phone-sized, at twice the density: the canvas is the desktop's 540 x 960.
export const VIEWPORT = {width: 270, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
export const LONG = 60000;  // software WebGL on a loaded machine can be slow

// The browser: $CHROMIUM, else the first chromium on PATH (a player's may
// live elsewhere than Debian's).
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    const candidate = join(dir, 'chromium');
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {}
  }
  return '/usr/bin/chromium';
}

// Software WebGL, no sound out. Chromium will not start its sandbox as root,
// so only then is it turned off.
export function chromiumArgs() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

// Serves the site and starts the browser; close() stops both. `host` plays
// another host (tools/serve-web.mjs).
export async function startBrowser({host = {}} = {}) {
  mkdirSync(out, {recursive: true});
  const server = await serveSite(site, 0, {host});
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), 'sugarplum-chromium-')),
    args: [...chromiumArgs(), '--autoplay-policy=user-gesture-required'],
  });
  return {
    browser,
    base,
    // A new page with the game, once it has drawn its first frame. A fresh
    // page starts with storage of its own, as on a phone that never played;
    // one opened in the `context` of another is a second tab beside it.
    async open(query = '', {fresh = false, context = null} = {}) {
      const page = await (context || (fresh ? await browser.createBrowserContext() : browser)).newPage();
      await page.setViewport(VIEWPORT);
      const errors = [], logs = [];
      page.on('pageerror', (e) => errors.push(e.message));
      page.on('console', (m) => {
        logs.push(m.text());
        if (m.type() === 'error') errors.push(m.text());
      });
      await page.goto(base + query);
      const game = new Game(page, errors, logs);
      await game.started();
      return game;
    },
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// --- the page and its game -------------------------------------------------------

export class Game {
  constructor(page, errors, logs) {
    this.page = page;
    this.errors = errors;
    this.logs = logs;  // everything the page wrote to its console
  }
  cdp() { return (this._cdp ||= this.page.createCDPSession()); }

  async started() {
    await this.page.waitForFunction(() => window.Module?.sugarplum?.drawn > 0, {timeout: LONG});
  }
  // The page reads the art beyond the first scene's after the first frame.
  async allArt() {
    await this.page.waitForFunction(() => typeof SugarplumArt === 'undefined' || SugarplumArt.complete(),
                                    {timeout: LONG});
  }
  state() { return this.page.evaluate(() => ({...Module.sugarplum})); }
  async scene() { return (await this.state()).scene; }
  async waitScene(n) {
    await this.page.waitForFunction((n) => Module.sugarplum.scene === n && Module.sugarplum.drawn > 0,
                                    {timeout: LONG}, n);
  }
  // Game time, counted in the game's own steps, whatever the frame rate.
  // In lockstep the game holds between waits: a wait runs exactly its steps.
  async wait(seconds) {
    const from = (await this.state()).steps, to = from + Math.round(seconds * 60);
    if (this.locked) await this.holdAt(to);
    await this.page.waitForFunction((n) => Module.sugarplum.steps >= n, {timeout: LONG, polling: 16}, to);
  }
  holdAt(frames) {
    return this.page.evaluate((n) => Module.ccall('sugarplum_hold_at', null, ['number'], [n]), frames);
  }
  // From now on the game steps only in waits (and the frame each touch
  // takes), as the desktop's runner plays a script. The page is opened held
  // at its first step (`after=0`).
  async lockstep() {
    this.locked = true;
    await this.holdAt((await this.state()).steps);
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
  // Where a finger touches `name`: the centre of its part on the screen.
  // What is wholly off the screen cannot be touched.
  async aim(name) {
    const w = await this.at(name);
    assert.ok(w.onscreen, `${name} is off screen`);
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
  // A finger stays on the glass: the game aims at the part of an object on
  // the screen, and a point is kept a pixel inside the page's edge.
  touch(type, p) {
    const vp = this.page.viewport(), clamp = (v, hi) => Math.min(Math.max(v, 1), hi - 1);
    const x = clamp(p.x, vp.width), y = clamp(p.y, vp.height);
    const touchPoints = type === 'touchEnd' || type === 'touchCancel' ? [] : [{x, y, id: 1, radiusX: 4, radiusY: 4, force: 1}];
    return this.cdp().then((c) => c.send('Input.dispatchTouchEvent', {type, touchPoints}));
  }
  async press(name) { await this.pressAt(await this.aim(name)); }
  // The finger down at a page point, held for a frame.
  async pressAt(p) {
    this.finger = p;
    await this.touch('touchStart', p);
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
  // The system takes the touch over, as a phone's edge swipe does.
  async cancel() {
    await this.touch('touchCancel', this.finger);
    await this.wait(1 / 60);
  }
  // The store as the game holds it, with whether a change is not known to
  // be saved yet (`unsaved`).
  stored() {
    return this.page.evaluate(() => {
      Module.ccall('sugarplum_stored', null, [], []);
      return {prefs: Module.sugarplum.prefs, unsaved: Module.sugarplum.unsaved};
    });
  }
  // Until `key` holds `value` and no change waits to be saved.
  savedAs(key, value) {
    return this.page.waitForFunction((k, v) => {
      Module.ccall('sugarplum_stored', null, [], []);
      return Module.sugarplum.prefs[k] === v && !Module.sugarplum.unsaved;
    }, {timeout: LONG, polling: 100}, key, value);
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

