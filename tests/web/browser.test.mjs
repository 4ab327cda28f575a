// The web build in a real browser (the machine's Chromium, software WebGL),
// played with touch events only, as on a phone: the menu, the recipe
// choice, the syrup scene from start to Next, the phone's Back, the donut
// unlocked through the video card and kept across a reload, a sweet's photo
// kept in the album across a reload, two tabs whose
// saves keep each other's keys, a save the storage refuses reported and
// made again, touches the system takes over tapping and dropping nothing,
// offline play (the page named as itself too)
// from the service worker's copy (which leaves other caches alone), an
// unusable address opening the menu, and a still frame against the desktop
// renderer's picture of the same moment.
//
//   node --test tests/web/browser.test.mjs   (after tools/build-web.sh and
//   the desktop build; tools/test-web.sh does all of it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { LONG, out, root, startBrowser } from './page.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site?.close(); });
const open = (query, options) => site.open(query, options);

// From the menu to the recipe choice, its cards settled.
async function toRecipes(g) {
  await g.wait(2);
  await g.tap('Play');
  await g.waitScene(1);
  await g.wait(4.1);
}
// The strip's arrow, on to the locked donut card, and a tap on it: the house
// video plays its five seconds untouched and pays out.
async function toDonutsVideo(g) {
  await g.tap('Btn');
  await g.wait(1.5);
  await g.tap('Card2');
}

// --- the tests -------------------------------------------------------------------

test('the menu, the recipe choice and the syrup scene by touch, then Back', {timeout: 10 * LONG}, async () => {
  const g = await open();
  assert.equal(await g.scene(), 0);
  const canvas = await g.page.$eval('#canvas', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
  assert.deepEqual(canvas, [540, 960, 270, 480], 'the canvas fills the page at the device pixel ratio');
  await toRecipes(g);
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
  await toRecipes(g);
  assert.equal((await g.at('Lock1')).active, true, 'the donut starts locked');
  await toDonutsVideo(g);
  await g.page.waitForFunction(() => {
    Module.ccall('sugarplum_stored', null, [], []);
    return Module.sugarplum.prefs.Icon1 === 2 && Module.sugarplum.saves > 0;
  }, {timeout: LONG, polling: 100});
  assert.equal((await g.at('Lock1')).active, false, 'the lock is gone');
  // The recipe asked for is chosen with no second tap: Next grows.
  await g.wait(2.1);
  assert.ok((await g.at('Next')).scale > 0.5, 'Next is up');
  const saves = (await g.state()).saves;
  await g.page.waitForFunction((n) => Module.sugarplum.saves >= n, {timeout: LONG}, saves);

  await g.page.reload();
  await g.started();
  assert.equal((await g.prefs()).Icon1, 2, 'the unlock is read back from the browser storage');
  await toRecipes(g);
  assert.equal((await g.at('Lock1')).active, false, 'still unlocked after the reload');
  g.noErrors();
  await g.page.close();
});

// The candy decorated and served: its photo is kept in the browser's
// storage, and after a reload the menu's book shows it.
test('a sweet made is in the album after a reload', {timeout: 5 * LONG}, async () => {
  // Played in lockstep, as the desktop's runner plays a script; the video
  // the final scene offers at its start is closed, as a child would.
  const g = await open('?scene=7&after=0&nosw', {fresh: true});
  await g.lockstep();
  await g.wait(0.5);
  const close = await g.where('HouseVideoClose');
  if (close?.active && close.scale > 0) {
    await g.pressAt(close);
    await g.release();
    await g.wait(0.5);
  }
  for (const n of ['Toffee3', 'SprinkleBtn', 'Sprinkle5', 'EyeIcon2', 'EarIcon1']) await g.tap(n);
  await g.wait(2.1);
  await g.tap('Button');
  const album = () => g.page.evaluate(() => {
    Module.ccall('sugarplum_album', null, [], []);
    return Module.sugarplum.album;
  });
  await g.wait(2);
  await g.page.waitForFunction(() => {
    Module.ccall('sugarplum_album', null, [], []);
    return Module.sugarplum.album.photos === 1;
  }, {timeout: LONG, polling: 100});

  g.locked = false;
  await g.page.goto(g.page.url().replace(/\?.*$/, '?nosw'));
  await g.started();
  assert.deepEqual(await album(), {photos: 1, shown: 1}, 'the photo is read back from the browser storage');
  await g.wait(1.5);
  await g.tap('AlbumButton');
  await g.wait(0.5);
  assert.equal((await g.at('AlbumPhoto1')).onscreen, true, 'the book shows it');
  g.noErrors();
  await g.page.close();
});

// Each tab holds the store it read when it opened: tab B, on the menu all
// along, saves its sound switch after tab A has saved the donut's unlock.
test('an unlock in one tab and a setting in another are both kept', {timeout: 6 * LONG}, async () => {
  const a = await open('?nosw', {fresh: true});
  const b = await open('?nosw', {context: a.page.browserContext()});
  await a.page.bringToFront();
  await toRecipes(a);
  await toDonutsVideo(a);
  await a.savedAs('Icon1', 2);
  await b.page.bringToFront();
  await b.allArt();  // the switch's off picture
  await b.tap('SoundSwitch');
  await b.savedAs('EffectsOff', 1);
  await b.page.reload();
  await b.started();
  const {Icon1, EffectsOff} = await b.prefs();
  assert.deepEqual({Icon1, EffectsOff}, {Icon1: 2, EffectsOff: 1}, 'a tab\'s save erased the other\'s');
  a.noErrors();
  b.noErrors();
  await a.page.browserContext().close();
});

// With no room in the browser's storage the save fails: the game says so
// and keeps the change, and saves it once there is room again.
test('a save the storage refuses is reported and made again', {timeout: 4 * LONG}, async () => {
  const g = await open('?nosw', {fresh: true});
  const origin = new URL(site.base).origin;
  const cdp = await g.cdp();
  await cdp.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 1});
  await g.allArt();
  await g.tap('SoundSwitch');
  const failed = (e) => e.includes('cannot save store /data/prefs.json: ');
  for (let t = 0; t < LONG && !g.errors.some(failed); t += 100) await new Promise((r) => setTimeout(r, 100));
  assert.ok(g.errors.some(failed), `the failed save was not reported: ${g.errors}`);
  assert.equal((await g.stored()).unsaved, true);
  await cdp.send('Storage.overrideQuotaForOrigin', {origin});
  await g.savedAs('EffectsOff', 1);
  await g.page.reload();
  await g.started();
  assert.equal((await g.prefs()).EffectsOff, 1, 'the setting was lost');
  assert.deepEqual(g.errors.filter((e) => !failed(e) && !e.includes('could not be saved')), []);
  await g.page.browserContext().close();
});

// A phone's edge swipe takes the touch over: Play and the music switch
// spring back untapped, and the bottle carried towards the pot goes home.
test('a touch the system takes over taps nothing and drops nothing', {timeout: 4 * LONG}, async () => {
  const g = await open('?nosw', {fresh: true});
  const browserLog = [];
  const cdp = await g.cdp();
  cdp.on('Log.entryAdded', ({entry}) => browserLog.push(`${entry.level}: ${entry.text}`));
  await cdp.send('Log.enable');
  await g.allArt();
  await g.press('Play');
  await g.cancel();
  await g.wait(1);
  assert.equal(await g.scene(), 0, 'the cancelled touch tapped Play');
  await g.press('MusicSwitch');
  await g.cancel();
  await g.wait(0.5);
  assert.equal((await g.prefs()).MusicOff ?? 0, 0, 'the cancelled touch switched the music');

  await g.page.goto(site.base + '?scene=2&nosw');
  await g.started();
  await g.wait(1.6);
  await g.tap('Btn');
  await g.wait(4.7);
  const home = await g.aim('BottleWater');
  await g.press('BottleWater');
  await g.move(await g.point(-0.6, 1.2), 0.3);
  await g.cancel();
  await g.wait(1.5);
  const back = await g.at('BottleWater');
  assert.ok(Math.abs(back.x - home.x) < 1 && Math.abs(back.y - home.y) < 1, `the bottle is not home: ${JSON.stringify(back)}`);
  g.noErrors();
  assert.deepEqual(browserLog.filter((l) => !l.startsWith('verbose') && !l.startsWith('info')), []);
  await g.page.browserContext().close();
});

test('after one visit the game starts offline', {timeout: 3 * LONG}, async () => {
  const g = await open();
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  // The page's offline switch is not the worker's: it is thrown there too,
  // or what the worker lacks would still come from the server.
  const worker = await g.page.browser().waitForTarget((t) => t.type() === 'service_worker' && t.url().startsWith(site.base));
  const workerNet = await worker.createCDPSession();
  await workerNet.send('Network.enable');
  const offline = (on) => workerNet.send('Network.emulateNetworkConditions',
                                         {offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
  await offline(true);
  await g.page.setOfflineMode(true);
  await g.page.reload();
  await g.started();
  assert.equal(await g.scene(), 0);
  const manifest = await g.page.$eval('link[rel=manifest]', (l) => l.href);
  assert.match(manifest, /manifest\.webmanifest$/);
  // An address that names the page is the same page.
  await g.page.goto(site.base + 'index.html');
  await g.started();
  await offline(false);
  await g.page.setOfflineMode(false);
  await g.page.close();
});

// On a shared host the origin's other caches are not the worker's to clear;
// an older build's cache of the game's own is.
test('the service worker clears only its own old caches', {timeout: 3 * LONG}, async () => {
  const g = await open('?nosw', {fresh: true});
  const keys = await g.page.evaluate(async () => {
    await caches.open('neighbour');
    await caches.open('sugarplum-old-build');
    const reg = await navigator.serviceWorker.register('sw.js');
    const w = reg.installing || reg.waiting || reg.active;
    if (w.state !== 'activated')
      await new Promise((ok) => w.addEventListener('statechange', () => w.state === 'activated' && ok()));
    return caches.keys();
  });
  assert.ok(keys.includes('neighbour'), `another site's cache survives: ${keys}`);
  assert.ok(!keys.includes('sugarplum-old-build'), `the old build's cache is gone: ${keys}`);
  assert.equal(keys.filter((k) => k.startsWith('sugarplum-')).length, 1, `this build's cache is made: ${keys}`);
  await g.page.browserContext().close();
});

// An address the game cannot use, typed or linked, still opens the game:
// in the menu, with the reason on the console.
test('a refused address starts in the menu and says why', {timeout: 10 * LONG}, async () => {
  const cases = [
    ['?scene=17', 'no scene with index 17 in the scene catalogue; starting in the menu'],
    ['?scene=999', 'no scene with index 999 in the scene catalogue; starting in the menu'],
    ['?scene=-1', '--scene expects a scene number, got "-1"; starting in the menu'],
    ['?scene=abc', '--scene expects a scene number, got "abc"; starting in the menu'],
    // 100 KB of it: more than a server takes by default.
    ['?scene=' + '7'.repeat(100000),
     `--scene expects a scene number, got "${'7'.repeat(40)}..."; starting in the menu`],
    ['?after=soon', '--after expects seconds from 0 to 600, got "soon"; the game runs on'],
  ];
  const opens = async (g, query, why) => {
    assert.equal(await g.scene(), 0, query.slice(0, 40));
    assert.ok(g.logs.includes('sugarplum: ' + why), `${query.slice(0, 40)}: ${g.logs}`);
    g.noErrors();
    await g.page.browserContext().close();
  };
  for (const [query, why] of cases) await opens(await open(query, {fresh: true}), query, why);
  // Past a megabyte no server takes it, but the offline copy opens it.
  const g = await open('', {fresh: true});
  await g.page.evaluate(() => navigator.serviceWorker.ready);
  const huge = '?scene=' + '7'.repeat(1500000);
  await g.page.goto(site.base + huge);
  await g.started();
  await opens(g, huge, cases[4][1]);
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
  // As a grown-up does: read the gate's request, tap the key it names.
  const asked = (await g.at('GateRequest')).sprite.match(/^gate-ask-(\d)$/);
  assert.ok(asked, 'the gate asks for a digit');
  await g.tap('GateKey' + asked[1]);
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
