// How the page and its service worker download the game from hosts other
// than the friendly local one: a host that lets files be cached for an hour
// and is then updated (a visitor has one build or the other, never a mix,
// and gets the new one), a host halfway through an upload (the old build
// stays), a first visit (each file downloaded once, though the worker keeps
// a copy of all), and a host that fails some answers (retried, and a
// picture with a button to try again when a file cannot come).
//
//   node --test tests/web/downloads.test.mjs   (after tools/build-web.sh)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, relative, sep } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serveSite } from '../../tools/serve-web.mjs';
import { writeWorker } from '../../tools/web-worker.mjs';
import { LONG, VIEWPORT, chromiumArgs, chromiumPath, out, root, site } from './page.mjs';

let dir, browser;
before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'sugarplum-downloads-'));
  browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: mkdtempSync(join(tmpdir(), 'sugarplum-chromium-')),
    args: chromiumArgs(),
  });
});
after(async () => {
  await browser?.close();
  rmSync(dir, {recursive: true, force: true});
});

// A build of its own: the site with every file changed a little (a comment,
// trailing space, a WebAssembly custom section, bytes past a picture's end)
// so that no two builds share a file, and its worker's content list made
// anew. `stale` files are left as build `from` had them: a host halfway
// through an upload.
function makeBuild(n, {from = null, stale = []} = {}) {
  const to = join(dir, `build${n}`);
  cpSync(site, to, {recursive: true, filter: (f) => !/\.(br|gz)$/.test(f)});
  for (const name of readdirSync(to)) {
    const file = join(to, name);
    if (name === 'sw.js') continue;
    if (/\.js$/.test(name)) appendFileSync(file, `\n// build ${n}\n`);
    else if (/\.html$/.test(name)) appendFileSync(file, `\n<!-- build ${n} -->\n`);
    else if (/\.(json|webmanifest)$/.test(name)) appendFileSync(file, ' '.repeat(n));
    else if (/\.wasm$/.test(name)) appendFileSync(file, Buffer.from([0, 7, 5, ...Buffer.from('build'), n]));
    else appendFileSync(file, Buffer.alloc(n));
  }
  writeWorker(join(root, 'web/sw.js'), to);
  for (const name of stale) cpSync(join(from, name), join(to, name));
  return to;
}
// Which build a file on disk belongs to; stale files are their old build's.
const buildOf = (path) => relative(dir, path).split(sep)[0];

// A host serving `current()`, which tells each answer's build in a header
// (kept with the answer in every cache) and counts what it sent.
async function host(current, hostOptions = {}) {
  const sent = new Map(), stale = new Map();
  const server = await serveSite(current, 0, {host: {
    headers: (path) => ({'X-Build': stale.get(path) || buildOf(path)}),
    sent: (path) => sent.set(basename(path), (sent.get(basename(path)) || 0) + 1),
    ...hostOptions,
  }});
  return {server, sent, stale, base: `http://127.0.0.1:${server.address().port}/`};
}

// A visit in `context`: the page until the game drew, and the build each
// answer it got came from.
async function visit(context, base, {started = true} = {}) {
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const builds = new Map(), errors = [];
  page.on('response', (r) => {
    const name = new URL(r.url()).pathname.slice(1) || './';
    if (name !== 'sw.js' && r.headers()['x-build']) builds.set(name, r.headers()['x-build']);
  });
  page.on('pageerror', (e) => errors.push(e.message));
  // The browser's own line for each failed answer is not the page's error.
  page.on('console', (m) => m.type() === 'error' && !/^Failed to load resource/.test(m.text()) && errors.push(m.text()));
  await page.goto(base);
  if (started) await page.waitForFunction(() => window.Module?.sugarplum?.drawn > 0, {timeout: LONG});
  return {page, builds, errors};
}
const onlyBuild = (builds) => [...new Set(builds.values())];

// Until the page's worker is active, with its copy complete.
function workerActive(page) {
  return page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg?.active?.state === 'activated';
  }, {timeout: LONG, polling: 100});
}
// Until a waiting worker has taken over, once no page of its old one is
// open: the browser's own account of the workers, from a page outside the
// site (which no worker controls).
async function takenOver(context) {
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  const versions = new Map();
  cdp.on('ServiceWorker.workerVersionUpdated', (e) => e.versions.forEach((v) => versions.set(v.versionId, v.status)));
  await cdp.send('ServiceWorker.enable');
  const until = Date.now() + LONG;
  while ([...versions.values()].includes('installed') || ![...versions.values()].includes('activated')) {
    assert.ok(Date.now() < until, `the waiting worker never took over: ${JSON.stringify([...versions])}`);
    await new Promise((r) => setTimeout(r, 100));
  }
  await page.close();
}
// The browser checks for a new worker; how its install ends.
function updateEnds(page) {
  return page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    try { await reg.update(); } catch {}
    const w = reg.installing || reg.waiting;
    if (!w) return 'no new worker';
    await new Promise((done) => {
      const settled = () => ['installed', 'redundant', 'activated'].includes(w.state) && done();
      w.addEventListener('statechange', settled);
      settled();
    });
    return w.state;
  });
}

test('an update on a host that caches reaches the visitor whole, and a half-done one is refused',
     {timeout: 10 * LONG}, async () => {
  const v1 = makeBuild(1), v2 = makeBuild(2);
  const half = makeBuild(3, {from: v1, stale: ['boot.js', 'sugarplum.wasm', 'art.json']});
  let current = v1;
  const h = await host(() => current, {cacheControl: 'max-age=3600'});
  for (const name of ['boot.js', 'sugarplum.wasm', 'art.json']) h.stale.set(join(half, name), 'build1');
  const context = await browser.createBrowserContext();
  try {
    const first = await visit(context, h.base);
    await workerActive(first.page);
    assert.deepEqual(onlyBuild(first.builds), ['build1']);
    await first.page.close();

    // The host halfway through an upload: a new worker, and some files of
    // the old build. Nothing of it is kept; the visitor plays the old one.
    current = half;
    const during = await visit(context, h.base);
    assert.deepEqual(onlyBuild(during.builds), ['build1'], 'the old build, whole');
    assert.equal(await updateEnds(during.page), 'redundant', 'a half-uploaded build is not installed');
    await during.page.close();

    // The upload done: the old build plays on in the open page while the
    // new one installs past the browser's cache, then the next visit has
    // the new build, every file of it.
    current = v2;
    const open = await visit(context, h.base);
    assert.deepEqual(onlyBuild(open.builds), ['build1'], 'the page open during the update');
    assert.equal(await updateEnds(open.page), 'installed');
    await open.page.close();
    await takenOver(context);
    const next = await visit(context, h.base);
    assert.deepEqual(onlyBuild(next.builds), ['build2'], `the next visit: ${JSON.stringify([...next.builds])}`);
    assert.deepEqual(next.errors, []);
  } finally {
    await context.close();
    h.server.close();
  }
});

// The two ways a host may let files be cached: each file of the game comes
// down once, though the worker keeps a copy of every one.
test('a first visit downloads each file once and the offline copy is complete', {timeout: 6 * LONG}, async () => {
  const build = makeBuild(4);
  for (const cacheControl of ['no-cache', 'max-age=3600']) {
    const h = await host(() => build, {cacheControl});
    const context = await browser.createBrowserContext();
    try {
      const {page, errors} = await visit(context, h.base);
      await workerActive(page);
      const kept = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((k) => k.startsWith('sugarplum-'));
        const c = await caches.open(names[0]);
        return (await c.keys()).map((r) => new URL(r.url).pathname.slice(1) || './').sort();
      });
      const files = readdirSync(build).filter((f) => f !== 'sw.js').map((f) => (f === 'index.html' ? './' : f)).sort();
      assert.deepEqual(kept, files, `${cacheControl}: the worker keeps every file`);
      // The browser fetches the page's icon itself, outside the page's
      // cache: the worker cannot take that copy (5 KB) and asks again.
      const twice = [...h.sent].filter(([f, n]) => n > 1 && !/^icon-/.test(f));
      assert.deepEqual(twice, [], `${cacheControl}: files sent more than once`);
      for (const f of ['index.html', 'boot.js', 'sugarplum.js', 'sugarplum.wasm', 'sugarplum.data', 'art.json'])
        assert.equal(h.sent.get(f), 1, `${cacheControl}: ${f} sent once`);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
      h.server.close();
    }
  }
});

// A host that fails a file for a while: a few failures are retried
// unseen; a file that cannot come shows the picture with its button, and a
// touch on it, once the host answers again, starts the game. Never a game
// without its art or a page stuck on its loading note.
test('failed downloads are retried, then the picture with its button tries again', {timeout: 10 * LONG}, async () => {
  const build = makeBuild(5);
  const menuArt = JSON.parse(readFileSync(join(build, 'art.json'), 'utf8')).scenes[0];
  const cases = [
    ['art.json', 503, 2],
    ['art.json', 503, Infinity],
    ['sugarplum.wasm', 500, Infinity],
    ['sugarplum.data', 503, Infinity],
  ];
  for (const [file, status, failures] of cases) {
    const label = `${file} ${status} ${failures === Infinity ? 'until the button' : failures + ' times'}`;
    let left = failures, asked = 0;
    const h = await host(() => build, {refuse: (path) => {
      if (basename(path) !== file) return 0;
      ++asked;
      return left-- > 0 ? status : 0;
    }});
    const context = await browser.createBrowserContext();
    try {
      const {page, errors} = await visit(context, h.base + '?nosw', {started: failures !== Infinity});
      if (failures === Infinity) {
        const button = await page.waitForSelector('#could-not-load #try-again', {visible: true, timeout: LONG});
        assert.ok(asked > 1, `${label}: asked again before the picture (${asked})`);
        assert.equal(await page.evaluate(() => window.Module?.sugarplum?.drawn || 0), 0, `${label}: no game yet`);
        assert.equal(await page.$eval('#splash', (s) => s.hidden), true, `${label}: the picture in the splash's place`);
        const box = await button.boundingBox();
        assert.ok(box.width >= 53 && box.height >= 53, `${label}: a button a finger can hit (${box.width})`);
        await page.screenshot({path: join(out, 'could-not-load.png')});
        left = 0;
        await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
        await page.waitForFunction(() => window.Module?.sugarplum?.drawn > 0, {timeout: LONG});
        assert.equal(await page.$('#could-not-load'), null, `${label}: the picture goes`);
      } else {
        assert.equal(await page.$('#could-not-load'), null, `${label}: no picture`);
      }
      assert.equal(asked, failures === Infinity ? asked : failures + 1, label);
      // The menu with its art: the pictures of art.json are there.
      const missing = await page.evaluate((names) => names.filter((n) => !FS.analyzePath(`/gen/art/${n}.png`).exists),
                                          menuArt);
      assert.deepEqual(missing, [], `${label}: the menu's pictures`);
      assert.deepEqual(errors, [], label);
    } finally {
      await context.close();
      h.server.close();
    }
  }
});
