// The big pictures' route in the page: shipped as quantised PNGs in packs,
// decoded by the worker beside the page, handed to the game as its raw
// pixels the first time it reads them and as the PNG after that; and a pack
// that does not come at once holding the scenes that need it on the splash.
//
//   node --test tests/web/pixel-art.test.mjs   (after tools/build-web.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { Game, LONG, VIEWPORT, root, site as siteDir, startBrowser } from './page.mjs';

let site;
before(async () => { site = await startBrowser(); });
after(async () => { await site?.close(); });

const bundle = JSON.parse(readFileSync(join(siteDir, 'art.json'), 'utf8'));

// In the page: the file's bytes as the game reads them, and a picture's
// pixels (straight RGBA) decoded from a PNG's bytes the way the worker does.
const helpers = () => {
  window.readArt = (n) => Array.from(FS.readFile(`/gen/art/${n}.png`));
  window.pixelsOf = async (bytes) => {
    const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: 'image/png'}),
                                           {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
    const c = new OffscreenCanvas(bitmap.width, bitmap.height), ctx = c.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return {w: bitmap.width, h: bitmap.height, rgba: Array.from(ctx.getImageData(0, 0, c.width, c.height).data)};
  };
};
const raw = (bytes) => {
  const b = Buffer.from(bytes);
  return {magic: b.subarray(0, 4).toString('latin1'), w: b.readUInt32LE(4), h: b.readUInt32LE(8), rgba: b.subarray(12)};
};

// How far two pictures' pixels are apart where they are seen: colour only
// counts as far as the pixel covers (a clear pixel's colour is not seen).
function difference(a, b) {
  let sum = 0, worst = 0, n = 0;
  for (let i = 0; i < a.length; i += 4) {
    const cover = Math.max(a[i + 3], b[i + 3]) / 255;
    for (let c = 0; c < 4; ++c) {
      const d = Math.abs(a[i + c] - b[i + c]) * (c === 3 ? 1 : cover);
      sum += d;
      worst = Math.max(worst, d);
      ++n;
    }
  }
  return {mean: sum / n, worst};
}

test('a big picture comes as the desktop\'s pixels, and read again after it was let go, the same', {timeout: 3 * LONG},
     async () => {
  const g = await site.open('?nosw', {fresh: true});
  await g.allArt();
  await g.page.evaluate(helpers);
  // Some the worker has made and the game not read yet.
  await g.page.waitForFunction(() => !SugarplumArt.held().decoding, {timeout: LONG});
  const packed = new Set(bundle.packs.flatMap((p) => p.names));
  const names = (await g.page.evaluate(() => SugarplumArt.held().names)).filter((n) => packed.has(n)).slice(0, 4);
  assert.ok(names.length >= 2, `pictures made ahead by the worker: ${names}`);
  for (const n of names) {
    const first = raw(await g.page.evaluate((n) => readArt(n), n));
    assert.equal(first.magic, 'RGBA', `${n}: the worker's pixels on the first read`);
    assert.deepEqual([first.w, first.h], [bundle.sprites[n].w, bundle.sprites[n].h], `${n}: the desktop's size`);
    const desktop = await g.page.evaluate((b) => pixelsOf(b),
                                          [...readFileSync(join(root, 'build/assets/art', n + '.png'))]);
    const d = difference(first.rgba, desktop.rgba);
    assert.ok(d.mean < 0.5 && d.worst < 48, `${n}: within quantisation of the desktop's (${JSON.stringify(d)})`);
    // Another picture read lets this one's pixels go; the next read is the PNG.
    await g.page.evaluate((n) => readArt(n), bundle.scenes[0][0]);
    const again = await g.page.evaluate((n) => readArt(n), n);
    assert.equal(String.fromCharCode(...again.slice(0, 8)), '\x89PNG\r\n\x1a\n', `${n}: the PNG the second time`);
    const decoded = await g.page.evaluate((b) => pixelsOf(b), again);
    assert.ok(difference(first.rgba, decoded.rgba).worst < 1, `${n}: the same picture both times`);
  }
  g.noErrors();
  await g.page.browserContext().close();
});

test('a pack of pictures that fails is asked for again, and the scene that needs it waits on the splash',
     {timeout: 4 * LONG}, async () => {
  const pack = bundle.packs[0].file;
  const firstShown = (n) => Object.keys(bundle.scenes).map(Number).sort((a, b) => a - b)
    .find((k) => bundle.scenes[k].includes(n)) ?? -1;
  assert.ok(bundle.packs[0].names.some((n) => firstShown(n) <= 1), `${pack} holds pictures the first scene needs`);
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const errors = [], logs = [], held = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => logs.push(m.text()));
  // Twice a host's error, then an answer that waits until let through.
  let asked = 0, released = false;
  await page.setRequestInterception(true);
  page.on('request', (r) => {
    if (!r.url().endsWith('/' + pack)) return void r.continue();
    if (++asked <= 2) return void r.respond({status: 503, body: ''});
    if (released) r.continue();
    else held.push(r);
  });
  await page.goto(site.base + '?nosw', {waitUntil: 'domcontentloaded'});
  const g = new Game(page, errors, logs);
  await g.started();
  await g.press('Play');
  await g.touch('touchEnd', g.finger);
  await page.waitForFunction(() => Module.sugarplum.scene === 1 || !document.getElementById('splash').hidden,
                             {timeout: LONG});
  const waiting = () => page.$eval('#splash', (s) => !s.hidden);
  assert.ok(await waiting(), 'the scene waits on the splash');
  const until = Date.now() + LONG;
  while (asked < 3 && Date.now() < until) await new Promise((r) => setTimeout(r, 200));
  assert.equal(asked, 3, `${pack}: asked again after each failure`);
  assert.ok(await waiting(), 'still on the splash while the pack is on its way');
  released = true;
  for (const r of held.splice(0)) r.continue();
  await g.waitScene(1);
  await page.waitForFunction(() => document.getElementById('splash').hidden, {timeout: LONG});
  assert.deepEqual(logs.filter((l) => /Missing image/.test(l)), [], 'every picture was there when drawn');
  assert.deepEqual(errors, []);
  await context.close();
});
