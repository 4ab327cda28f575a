// A first visit as a child meets it: the page's own splash before any of the
// game has come, its bar filling as the download goes on, gone with the first
// frame; a scene whose pictures are not read yet waiting on that splash with
// its time held, not on a frozen half-drawn frame; and the page's manners on
// a phone: a canvas with a name, zooming not forbidden, a phone held
// sideways shown a picture asking for it upright.
//
//   node --test tests/web/first-visit.test.mjs   (after tools/build-web.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { Game, LONG, VIEWPORT, out, startBrowser } from './page.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site?.close(); });

// A fresh page (nothing stored, no worker) whose requests for the files
// `held` wait until `release()`; the rest go through.
async function openHolding(held) {
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const errors = [], logs = [], waiting = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    logs.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  await page.setRequestInterception(true);
  let released = false;
  page.on('request', (r) => {
    if (!released && held.some((f) => new URL(r.url()).pathname.endsWith('/' + f))) waiting.push(r);
    else r.continue();
  });
  await page.goto(site.base + '?nosw', {waitUntil: 'domcontentloaded'});
  return {
    game: new Game(page, errors, logs),
    release() {
      released = true;
      for (const r of waiting.splice(0)) r.continue();
    },
  };
}

const splash = (page) => page.$eval('#splash', (s) => ({
  shown: !s.hidden && getComputedStyle(s).display !== 'none',
  fill: parseFloat(document.getElementById('fill').style.width) || 0,
}));

test('the page shows its splash until the first frame, its bar moving with the download', {timeout: 3 * LONG},
     async () => {
  // The data file held back: nothing of the game can start.
  const {game: g, release} = await openHolding(['sugarplum.data']);
  await g.page.waitForFunction(() => window.Module, {timeout: LONG});
  assert.ok((await splash(g.page)).shown, 'the splash is up before the game');
  // What is not held comes meanwhile (the code, the menu's pictures), and
  // the bar shows it, short of full.
  await g.page.waitForFunction(() => parseFloat(document.getElementById('fill').style.width) > 30, {timeout: LONG});
  await new Promise((r) => setTimeout(r, 1000));
  const early = await splash(g.page);
  assert.ok(early.shown && early.fill < 85, `the bar waits for the data file (${early.fill}%)`);
  const logo = await g.page.$eval('#splash svg', (s) => s.getBoundingClientRect().width);
  assert.ok(logo > 60, `the logo is drawn large enough to see (${logo} px)`);
  release();
  await g.started();
  assert.equal((await splash(g.page)).shown, false, 'the first frame takes the splash away');
  const filled = await g.page.$eval('#fill', (f) => parseFloat(f.style.width));
  assert.ok(filled > early.fill, `the data file moved the bar on (from ${early.fill}% to ${filled}%)`);
  g.noErrors();
  await g.page.browserContext().close();
});

test('a scene whose pictures are not read yet waits on the splash, its time held', {timeout: 4 * LONG},
     async () => {
  // The menu's own art comes; the pack of later pictures is held back.
  const {game: g, release} = await openHolding(['pictures.bin']);
  await g.started();
  await g.wait(2);
  // Play, and no waiting for the game's steps: they stop at the new scene.
  await g.press('Play');
  await g.touch('touchEnd', g.finger);
  await g.page.waitForFunction(() => Module.sugarplum.scene === 1 || !document.getElementById('splash').hidden,
                               {timeout: LONG});
  assert.ok((await splash(g.page)).shown, 'the splash covers the scene that waits');
  const held = (await g.state()).steps;
  await new Promise((r) => setTimeout(r, 1500));
  const still = await g.state();
  assert.ok(still.steps - held <= 1, `the waiting scene's time does not run (${held} -> ${still.steps} steps)`);
  // A touch on the splash is not kept for the scene behind it.
  await g.touch('touchStart', {x: 135, y: 240});
  await g.touch('touchEnd', {x: 135, y: 240});
  release();
  await g.allArt();
  await g.waitScene(1);
  await g.page.waitForFunction(() => document.getElementById('splash').hidden, {timeout: LONG});
  await g.page.screenshot({path: join(out, 'waited-scene01.png')});
  g.noErrors();
  assert.deepEqual(g.logs.filter((l) => /Missing image/.test(l)), [], 'every picture was there when drawn');
  await g.page.browserContext().close();
});

test('the page names its canvas, leaves zooming to the reader and asks for the phone upright', {timeout: 2 * LONG},
     async () => {
  const g = await site.open('', {fresh: true});
  const page = await g.page.evaluate(() => ({
    viewport: document.querySelector('meta[name=viewport]').content,
    label: document.getElementById('canvas').getAttribute('aria-label'),
    touchAction: getComputedStyle(document.body).touchAction,
  }));
  assert.doesNotMatch(page.viewport, /user-scalable\s*=\s*no|maximum-scale/);
  assert.match(page.label || '', /Sugarplum/);
  assert.equal(page.touchAction, 'none', 'the game keeps the touches: no page zoom by pinching');
  const turnShown = () => g.page.$eval('#turn', (t) => getComputedStyle(t).display !== 'none');
  assert.equal(await turnShown(), false, 'upright: no picture over the game');
  await g.page.setViewport({...VIEWPORT, width: VIEWPORT.height, height: VIEWPORT.width});
  assert.equal(await turnShown(), true, 'sideways: the picture asking for the phone upright');
  await g.page.screenshot({path: join(out, 'sideways.png')});
  await g.page.setViewport(VIEWPORT);
  assert.equal(await turnShown(), false, 'upright again: the game');
  g.noErrors();
  await g.page.browserContext().close();
});
