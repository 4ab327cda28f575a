#!/usr/bin/python3
"""Checks on the built art, run by CTest.

  check_art.py catalogue <asset dir>
      every catalogue entry names a PNG that exists, decodes, has the size the
      entry claims at 192 px per unit, and is not fully transparent; no name
      appears twice and no stray PNGs lie beside them.
  check_art.py reproducible <src> <scratch dir>
      builds the art twice from scratch into two folders and compares every
      output byte for byte.
"""

import json
import shutil
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import build_art  # noqa: E402


def png_header(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG")
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    return w, h, depth, ctype, interlace


def png_rows(data):
    """Yields the unfiltered rows of an 8-bit RGBA, non-interlaced PNG."""
    w, h, depth, ctype, interlace = png_header(data)
    if (depth, ctype, interlace) != (8, 6, 0):
        raise ValueError(f"expected 8-bit RGBA non-interlaced, got depth {depth} type {ctype}")
    idat, i = [], 8
    while i < len(data):
        (n,) = struct.unpack(">I", data[i:i + 4])
        kind = data[i + 4:i + 8]
        body = data[i + 8:i + 8 + n]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[i + 8 + n:i + 12 + n])[0]:
            raise ValueError(f"bad CRC in {kind!r}")
        if kind == b"IDAT":
            idat.append(body)
        i += 12 + n
    raw = zlib.decompress(b"".join(idat))
    stride, bpp = w * 4, 4
    if len(raw) != h * (stride + 1):
        raise ValueError("image data has the wrong length")
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if f == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        elif f != 0:
            raise ValueError(f"unknown filter {f}")
        yield line
        prev = line


def has_opaque_pixel(data):
    return any(any(row[3::4]) for row in png_rows(data))


def alpha_box(data):
    """The bounding box (x0, y0, x1, y1) of pixels with any alpha, or None."""
    x0 = y0 = 1 << 30
    x1 = y1 = -1
    for y, row in enumerate(png_rows(data)):
        alpha = row[3::4]
        if any(alpha):
            xs = [i for i, a in enumerate(alpha) if a]
            x0, x1 = min(x0, xs[0]), max(x1, xs[-1])
            y0, y1 = min(y0, y), y
    return None if x1 < 0 else (x0, y0, x1 + 1, y1 + 1)


def no_duplicates(pairs):
    seen = {}
    for k, v in pairs:
        if k in seen:
            raise ValueError(f"'{k}' appears twice")
        seen[k] = v
    return seen


def check_catalogue(out):
    out = Path(out)
    problems = []
    try:
        cat = json.loads((out / "sprites.json").read_text(), object_pairs_hook=no_duplicates)
    except (OSError, ValueError) as e:
        return [f"sprites.json: {e}"]
    sprites = cat.get("sprites")
    if not isinstance(sprites, dict) or not sprites:
        return ["sprites.json has no sprites"]
    images = set()
    for name, e in sorted(sprites.items()):
        try:
            img = e["image"]
            sw, sh = e["size"]
            px, py = e["pivot"]
        except (KeyError, TypeError, ValueError):
            problems.append(f"{name}: entry needs image, size [w, h] and pivot [x, y]")
            continue
        if img in images:
            problems.append(f"{name}: shares {img} with another sprite")
        images.add(img)
        if not (0 <= px <= 1 and 0 <= py <= 1):
            problems.append(f"{name}: pivot {px}, {py} outside the sprite")
        path = out / img
        try:
            data = path.read_bytes()
        except OSError:
            problems.append(f"{name}: {img} is missing")
            continue
        try:
            w, h = png_header(data)[:2]
            want = (sw * build_art.PX_PER_WORLD, sh * build_art.PX_PER_WORLD)
            if abs(w - want[0]) > 1 or abs(h - want[1]) > 1:
                problems.append(f"{name}: {w}x{h} px, but {sw}x{sh} units is "
                                f"{want[0]:g}x{want[1]:g} px")
            if not has_opaque_pixel(data):
                problems.append(f"{name}: {img} is fully transparent")
        except (ValueError, zlib.error) as err:
            problems.append(f"{name}: {img}: {err}")
    for p in sorted((out / "art").glob("*.png")):
        if f"art/{p.name}" not in images:
            problems.append(f"art/{p.name} is not in the catalogue")
    return problems


def check_reproducible(src, scratch):
    scratch = Path(scratch)
    dirs = [scratch / "a", scratch / "b"]
    for d in dirs:
        shutil.rmtree(d, ignore_errors=True)
        build_art.build(src, d, work=Path(str(d) + "-work"), force=True, log=lambda *_: None)
    problems = []
    files = [{p.relative_to(d) for p in d.rglob("*") if p.is_file() and p.name != ".stamps.json"}
             for d in dirs]
    if files[0] != files[1]:
        problems.append(f"different files: {sorted(map(str, files[0] ^ files[1]))}")
    for f in sorted(files[0] & files[1]):
        if (dirs[0] / f).read_bytes() != (dirs[1] / f).read_bytes():
            problems.append(f"{f} differs between two builds")
    if not any(f.suffix == ".png" for f in files[0]):
        problems.append("no PNGs were built")
    return problems


def main(argv):
    if len(argv) == 2 and argv[0] == "catalogue":
        problems = check_catalogue(argv[1])
    elif len(argv) == 3 and argv[0] == "reproducible":
        try:
            problems = check_reproducible(argv[1], argv[2])
        except build_art.ArtError as e:
            problems = [str(e)]
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for p in problems:
        print(f"check_art: {p}", file=sys.stderr)
    print("check_art: ok" if not problems else f"check_art: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
