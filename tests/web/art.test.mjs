// The page's PNG wrapper for art drawn from SVG (web/art.js): what it makes
// must be a PNG any reader takes, since the game's image reader is only
// one of them: checksums right, rows intact across deflate's 64 KiB blocks.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { inflateSync, crc32 } from 'node:zlib';
import vm from 'node:vm';

const source = readFileSync(new URL('../../web/art.js', import.meta.url), 'utf8');
const context = {};
vm.runInNewContext(source + '\nthis.SugarplumArt = SugarplumArt;', context);
const {encodePng} = context.SugarplumArt;

function chunks(png) {
  assert.deepEqual([...png.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  const view = new DataView(png.buffer, png.byteOffset), out = [];
  for (let at = 8; at < png.length;) {
    const len = view.getUint32(at), type = String.fromCharCode(...png.subarray(at + 4, at + 8));
    const body = png.subarray(at + 8, at + 8 + len);
    out.push({type, body, crcOk: view.getUint32(at + 8 + len) === crc32(png.subarray(at + 4, at + 8 + len))});
    at += 12 + len;
  }
  return out;
}

test('the art wrapper makes valid PNGs of any size', () => {
  // One pixel; one block exactly full; several blocks with a row split.
  for (const [w, h] of [[1, 1], [16383, 1], [300, 170]]) {
    const rgba = new Uint8ClampedArray(w * h * 4).map((_, i) => (i * 31 + (i >> 10)) & 255);
    const cs = chunks(encodePng(rgba, w, h));
    assert.deepEqual(cs.map((c) => c.type), ['IHDR', 'IDAT', 'IEND']);
    assert.ok(cs.every((c) => c.crcOk), `checksums of ${w}x${h}`);
    const ihdr = new DataView(cs[0].body.buffer, cs[0].body.byteOffset);
    assert.deepEqual([ihdr.getUint32(0), ihdr.getUint32(4), ...cs[0].body.subarray(8)], [w, h, 8, 6, 0, 0, 0]);
    const raw = inflateSync(cs[1].body);  // checks the Adler-32 too
    assert.equal(raw.length, (w * 4 + 1) * h);
    for (let y = 0; y < h; ++y) {
      assert.equal(raw[y * (w * 4 + 1)], 0, 'no filter');
      const row = raw.subarray(y * (w * 4 + 1) + 1, (y + 1) * (w * 4 + 1));
      assert.deepEqual(row, Buffer.from(rgba.subarray(y * w * 4, (y + 1) * w * 4)), `row ${y} of ${w}x${h}`);
    }
  }
});
