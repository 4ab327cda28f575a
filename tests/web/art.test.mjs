// The page's art route (web/art.js) against the game's and the build's side
// of it: the pixels handed over in the form the game's picture reader takes
// (header words little-endian, rows intact, nothing past the picture), and
// the pack of later pictures that tools/art/web_art.py --pack writes,
// unpacked byte for byte into the art folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import vm from 'node:vm';

const source = readFileSync(new URL('../../web/art.js', import.meta.url), 'utf8');
// The page's file system, as much of it as the art route uses.
const files = new Map();
const context = {FS: {writeFile: (path, bytes) => files.set(path, Uint8Array.from(bytes))}, TextDecoder};
vm.runInNewContext(source + '\nthis.SugarplumArt = SugarplumArt;', context);
const {rawPicture, unpack} = context.SugarplumArt;

test('drawn art is handed over as its pixels, under a header the game reads', () => {
  // One pixel; a wide row; a canvas's buffer longer than the picture.
  for (const [w, h, spare] of [[1, 1, 0], [16383, 1, 0], [300, 170, 64]]) {
    const rgba = new Uint8ClampedArray(w * h * 4 + spare).map((_, i) => (i * 31 + (i >> 10)) & 255);
    const raw = rawPicture(rgba, w, h);
    assert.equal(raw.length, 12 + w * h * 4, `${w}x${h}: the header and the pixels, nothing more`);
    const view = new DataView(raw.buffer, raw.byteOffset);
    assert.equal(String.fromCharCode(...raw.subarray(0, 4)), 'RGBA');
    assert.deepEqual([view.getUint32(4, true), view.getUint32(8, true)], [w, h]);
    // (Buffers: the page's arrays come from another realm.)
    assert.ok(Buffer.from(raw.subarray(12)).equals(Buffer.from(rgba.subarray(0, w * h * 4))), `${w}x${h}: the rows`);
  }
});

test('the later pictures come out of their pack as the files that went in', () => {
  const dir = mkdtempSync(join(tmpdir(), 'sugarplum-pack-'));
  mkdirSync(join(dir, 'art'));
  // An empty file, a small one and one with every byte value.
  const pictures = {'art/a.png': Buffer.alloc(0), 'art/b.png': Buffer.from('not really a png'),
                    'art/c.png': Buffer.from(Array.from({length: 1000}, (_, i) => i & 255))};
  for (const [path, bytes] of Object.entries(pictures)) writeFileSync(join(dir, path), bytes);
  writeFileSync(join(dir, 'list.txt'), Object.keys(pictures).join('\n') + '\n');
  const pack = join(dir, 'pictures.bin');
  execFileSync('python3', [new URL('../../tools/art/web_art.py', import.meta.url).pathname, '--pack', dir,
                           join(dir, 'list.txt'), pack], {stdio: 'pipe'});
  const bytes = readFileSync(pack);
  files.clear();
  unpack(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), '/gen/art');
  assert.deepEqual([...files.keys()].sort(), ['/gen/art/a.png', '/gen/art/b.png', '/gen/art/c.png']);
  for (const [path, want] of Object.entries(pictures))
    assert.deepEqual(Buffer.from(files.get('/gen/' + path)), want, path);
  assert.throws(() => unpack(new Uint8Array([1, 2, 3, 4, 0, 0, 0, 0]).buffer, '/gen/art'), /not a pack/);
});

test('the big pictures are packed in their order, each pack named in the bundle with what it holds', () => {
  const dir = mkdtempSync(join(tmpdir(), 'sugarplum-pixels-'));
  mkdirSync(join(dir, 'art'));
  mkdirSync(join(dir, 'site'));
  // Sizes that fill a pack exactly, go past it, and leave a small last one.
  const sizes = {z: 256 * 1024, a: 200 * 1024, m: 100 * 1024, b: 10};
  for (const [n, size] of Object.entries(sizes))
    writeFileSync(join(dir, 'art', n + '.png'), Buffer.alloc(size, n.charCodeAt(0)));
  writeFileSync(join(dir, 'list.txt'), Object.keys(sizes).map((n) => `art/${n}.png\n`).join(''));
  writeFileSync(join(dir, 'site', 'art.json'), JSON.stringify({sprites: {}, scenes: {}}));
  execFileSync('python3', [new URL('../../tools/art/web_art.py', import.meta.url).pathname, '--pixel-packs', dir,
                           join(dir, 'list.txt'), join(dir, 'site', 'art.json'), join(dir, 'site')], {stdio: 'pipe'});
  const packs = JSON.parse(readFileSync(join(dir, 'site', 'art.json'), 'utf8')).packs;
  assert.deepEqual(packs.map((p) => p.names), [['z'], ['a', 'm'], ['b']]);
  for (const p of packs) {
    const bytes = readFileSync(join(dir, 'site', p.file));
    files.clear();
    unpack(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length), '/gen/art');
    assert.deepEqual([...files.keys()].sort(), p.names.map((n) => `/gen/art/${n}.png`).sort(), p.file);
    for (const n of p.names)
      assert.ok(Buffer.from(files.get(`/gen/art/${n}.png`)).equals(readFileSync(join(dir, 'art', n + '.png'))), n);
  }
});
