// The page's sounds, made by its sound worker off the main thread: sample
// for sample the desktop build's WAVs, each with its peak for the game's
// limiter, and the menu's music, asked for before it came, playing once it
// has; a worker that cannot start or fails (a file of it missing) leaves
// the game playing, silent, with one error on the console; and the offline
// copy, which waits for the worker's files, downloads each of them once.
//
//   node --test tests/web/sounds.test.mjs   (after tools/build-web.sh and
//   the desktop build)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { LONG, root, startBrowser } from './page.mjs';

// How the host answers: 404 for the file `missing` names; for one that
// `hold(file)` gives a promise, once that settles. It counts what it sends.
const host = {missing: null, hold: null, sent: new Map()};
let site;
before(async () => {
  site = await startBrowser({host: {
    refuse: (path) => (basename(path) === host.missing ? 404 : host.hold?.(basename(path)) || 0),
    sent: (path) => host.sent.set(basename(path), (host.sent.get(basename(path)) || 0) + 1),
  }});
});
after(async () => { await site?.close(); });

// A desktop WAV's rate and 16-bit samples.
function readWav(file) {
  const b = readFileSync(file);
  let at = 12, rate = 0;
  while (at + 8 <= b.length) {
    const id = b.toString('latin1', at, at + 4), size = b.readUInt32LE(at + 4);
    if (id === 'fmt ') rate = b.readUInt32LE(at + 12);
    if (id === 'data') return {rate, samples: new Int16Array(b.buffer.slice(b.byteOffset + at + 8, b.byteOffset + at + 8 + size))};
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no sound data`);
}
const sha = (samples) => createHash('sha256').update(new Uint8Array(samples.buffer)).digest('hex');

test('the sounds come from the worker sample for sample as the desktop build makes them, the music once it has come',
     {timeout: 3 * LONG}, async () => {
  const catalogue = JSON.parse(readFileSync(join(root, 'build/assets/sounds.json'), 'utf8')).sounds;
  const names = Object.keys(catalogue);
  const g = await site.open('?nosw');
  await g.page.waitForFunction((n) => Object.keys(Module.sugarplumAudio?.named || {}).length === n,
                               {timeout: 2 * LONG, polling: 100}, names.length);
  const held = await g.page.evaluate(async () => {
    const got = {};
    for (const [name, {buffer, peak}] of Object.entries(Module.sugarplumAudio.named)) {
      const samples = Int16Array.from(buffer.getChannelData(0), (x) => x * 32768);
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', samples.buffer));
      got[name] = {rate: buffer.sampleRate, channels: buffer.numberOfChannels, frames: buffer.length, peak,
                   sha: [...digest].map((x) => x.toString(16).padStart(2, '0')).join('')};
    }
    return got;
  });
  for (const name of names) {
    const wav = readWav(join(root, 'build/assets', catalogue[name].file));
    const loudest = wav.samples.reduce((m, s) => Math.max(m, Math.abs(s)), 0);
    assert.deepEqual(held[name], {rate: wav.rate, channels: 1, frames: wav.samples.length,
                                  peak: Math.fround(loudest / 32768), sha: sha(wav.samples)}, name);
  }
  assert.ok(await g.page.evaluate(() => {
    const a = Module.sugarplumAudio;
    return a.ch.some((c) => c.busy && c.buf === a.named.music.buffer);
  }), "the menu's music did not start once it had come");
  g.noErrors();
  await g.page.close();
});

test('a sound worker that cannot start or fails leaves the game playing, silent, with one error',
     {timeout: 6 * LONG}, async () => {
  for (const file of ['sound-worker.js', 'synth.js', 'synth.wasm']) {
    host.missing = file;
    const g = await site.open('?nosw', {fresh: true});
    await g.page.waitForFunction(() => Module.sugarplumAudio?.failed, {timeout: LONG});
    await g.wait(2);
    await g.tap('Play');
    await g.waitScene(1);
    await g.wait(1);
    // The browser's own line for the failed answer is not the page's error.
    const errors = g.errors.filter((e) => !/^Failed to load resource/.test(e));
    assert.equal(errors.length, 1, `${file} missing: ${errors.join('\n')}`);
    assert.match(errors[0], /^sugarplum: the sounds could not be made: /, file);
    assert.deepEqual(await g.page.evaluate(() => Object.keys(Module.sugarplumAudio.named)), [], file);
    await g.page.close();
  }
  host.missing = null;
});

// On a first visit the offline copy takes the worker's files from the
// browser's cache, as it takes the game's: so it waits for them (here a link
// slow to bring the synthesiser) rather than download them beside the worker.
test("the offline copy waits for the sound worker's files and so downloads them once", {timeout: 3 * LONG},
     async () => {
  let release;
  const released = new Promise((r) => { release = r; });
  host.hold = (file) => (file === 'synth.wasm' ? released.then(() => 0) : 0);
  host.sent.clear();
  const g = await site.open('', {fresh: true});
  const registered = () => g.page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()));
  // The pack is in: without the worker's files to wait for, the offline
  // copy would start now.
  await g.page.waitForFunction(() => Module.sugarplum?.drawn > 0 && performance.getEntriesByName(
    new URL('pictures.bin', location).href).length > 0, {timeout: LONG, polling: 100});
  await new Promise((r) => setTimeout(r, 2000));
  assert.equal(await registered(), false, "the offline copy started before the worker's files were in");
  host.hold = null;
  release();
  await g.page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.active?.state ===
                               'activated', {timeout: LONG, polling: 100});
  for (const file of ['sound-worker.js', 'synth.js', 'synth.wasm']) assert.equal(host.sent.get(file), 1, file);
  g.noErrors();
  await g.page.browserContext().close();
});
