#!/usr/bin/python3
"""The web build's art: the SVG sources themselves, which the page draws at
the desktop's density when the game first opens a picture. They download at
a fraction of the PNGs' size and stay sharp on any screen.

    web_art.py DESKTOP_ART_DIR OUT.json TEXT_LIST LATER_LIST PIXEL_LIST
    web_art.py --pack DIR LIST OUT.bin
    web_art.py --pixel-packs DIR PIXEL_LIST ART.json SITE_DIR

DESKTOP_ART_DIR is the desktop build's rasterised art (build/assets): each
sprite keeps the pixel size of its desktop PNG, so the catalogue and every
level of detail match. Sprites with text name a font that a phone does not
have; they ship as pictures, and TEXT_LIST gets the PNG paths (one a line)
of those the menu shows from its first frame, LATER_LIST the others. PNGs
hardly compress, so the later ones stay out of the first download: --pack
puts them in one file that the page fetches after the first frame ("PICS",
the index's length as a 32-bit little-endian word, the index as JSON
mapping each path to its offset and length after the index, the bytes).

A big picture costs the page's thread 10 to 150 ms to draw from SVG; a
phone's frame has 16. Those over PIXEL_THRESHOLD pixels that the menu does
not show ship as the desktop's pictures too (PIXEL_LIST gets their paths,
in the order the scenes first show them), decoded by a worker beside the
page; --pixel-packs puts them in packs of about PACK_BYTES each, in that
order, so that the first scenes' pictures come first, and names each pack
and its pictures in ART.json ("packs"). The menu's own are drawn while the
game downloads, when the page has nothing else to do.

For each scene the bundle also lists the sprites it may show (any string in
its scene file, the shared pieces, the particle presets, the frame's code or
its own line's code that is a sprite's name, or a prefix of names that the
line's code completes), so that the page can read those first and a scene
need wait only for its own.
"""

import json
import re
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import build_art  # noqa: E402


def png_size(path):
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise build_art.ArtError(f"{path}: not a PNG")
    return struct.unpack(">II", head[16:24])


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


# Sprites the frame (menus, house ads, unlocks) and the shared components
# (hint hands) name in code can show in any scene.
CODE_DIRS = ("src/frame", "src/components", "src/platform", "src/lines/menu")
LITERAL_RE = re.compile(r'"([A-Za-z0-9_.-]+)"')


def code_sprites(repo, names):
    found = set()
    for d in CODE_DIRS:
        for path in sorted((repo / d).glob("*.cpp")) + sorted((repo / d).glob("*.h")):
            found.update(m for m in LITERAL_RE.findall(path.read_text(errors="replace")) if m in names)
    return found


SCENE_CODE_RE = re.compile(r"scene(\d\d)_")


def matching(lit, names):
    """The names a string stands for: itself, or the names it begins that go
    on with a number or after a dash ("dough-" 1 to 24, "Shape" 2 "Color" 3)."""
    if lit in names:
        return {lit}
    if len(lit) < 3:
        return set()
    return {n for n in names if n.startswith(lit) and (lit.endswith("-") or n[len(lit)].isdigit())}


def line_code_sprites(repo, index, names):
    """What a scene's own code and its line's shared code name: whole names,
    and names made from a literal prefix ("module-" + the mould chosen)."""
    found = set()
    for own in sorted((repo / "src" / "lines").glob(f"*/scene{index:02d}_*")):
        for path in sorted(own.parent.iterdir()):
            m = SCENE_CODE_RE.match(path.name)
            if path.suffix not in (".cpp", ".h") or (m and int(m.group(1)) != index):
                continue
            for lit in LITERAL_RE.findall(path.read_text(errors="replace")):
                found |= matching(lit, names)
    return found


def scene_sprites(assets, names):
    def named(path):
        return {t for t in strings(json.loads(path.read_text())) if t in names}
    shared = (named(assets / "scenes" / "library.json") | named(assets / "particles.json")
              | code_sprites(assets.parent, names))
    catalogue = json.loads((assets / "scenes" / "catalogue.json").read_text())
    def made(path):
        return set().union(*[matching(t, names) for t in strings(json.loads(path.read_text()))])
    return {str(e["index"]): sorted(made(assets / "scenes" / e["file"]) | shared
                                    | line_code_sprites(assets.parent, e["index"], names))
            for e in catalogue["scenes"]}


# The house banner runs along the edge of the menu from its first frame; the
# other pictures the frame's code names (the parents' gate, the full-screen
# house ads) wait for a touch.
FIRST_FRAME_PICTURES = {"ad-banner"}


def first_frame_pictures(assets, names):
    return {t for t in strings(json.loads((assets / "scenes" / "scene00.json").read_text())) if t in names} \
        | (FIRST_FRAME_PICTURES & names)


# Measured on a CPU four times slower than a desktop's: loading an SVG costs
# the page 10 to 30 ms whatever its size, drawing it 6 ms at 40,000 pixels
# and 10 to 30 ms from 100,000 up. Up to here the SVGs are few enough (220)
# to be read in about the time the packs take to download.
PIXEL_THRESHOLD = 40_000
PACK_BYTES = 256 * 1024


def first_shown(scenes):
    """Each sprite's first scene (as the page orders its reading)."""
    first = {}
    for k in sorted(scenes, key=int):
        for n in scenes[k]:
            first.setdefault(n, int(k))
    return first


def pixel_packs(folder, listing, art_json, site):
    paths = [p for p in listing.read_text().split("\n") if p]
    packs, current, size = [], [], 0
    for p in paths:
        current.append(p)
        size += (folder / p).stat().st_size
        if size >= PACK_BYTES:
            packs.append(current)
            current, size = [], 0
    if current:
        packs.append(current)
    bundle = json.loads(art_json.read_text())
    bundle["packs"] = []
    total = 0
    for i, group in enumerate(packs):
        name = f"pixels-{i}.bin"
        total += write_pack(folder, group, site / name)
        bundle["packs"].append({"file": name, "names": [Path(p).stem for p in group]})
    art_json.write_text(json.dumps(bundle, separators=(",", ":"), sort_keys=True))
    print(f"web art: {len(paths)} big pictures as pixels in {len(packs)} packs, {total // 1024} KiB")
    return 0


def pack(folder, listing, out):
    paths = [p for p in listing.read_text().split("\n") if p]
    at = write_pack(folder, paths, out)
    print(f"web art: {len(paths)} pictures packed for later, {at // 1024} KiB")
    return 0


def write_pack(folder, paths, out):
    index, blobs, at = {}, [], 0
    for p in paths:
        b = (folder / p).read_bytes()
        index[p] = [at, len(b)]
        blobs.append(b)
        at += len(b)
    head = json.dumps(index, separators=(",", ":"), sort_keys=True).encode()
    out.write_bytes(b"PICS" + struct.pack("<I", len(head)) + head + b"".join(blobs))
    return at


def main(argv):
    if argv[:1] == ["--pack"]:
        return pack(Path(argv[1]), Path(argv[2]), Path(argv[3]))
    if argv[:1] == ["--pixel-packs"]:
        return pixel_packs(Path(argv[1]), Path(argv[2]), Path(argv[3]), Path(argv[4]))
    desktop, out, text_list, later_list = Path(argv[0]), Path(argv[1]), Path(argv[2]), Path(argv[3])
    pixel_list = Path(argv[4])
    assets = Path(__file__).resolve().parents[2] / "assets"
    src = assets / "art"
    sprites, pictures = {}, []
    for s in build_art.collect(src):
        build_art.read_header(s)
        png = desktop / "art" / f"{s.name}.png"
        if s.fonts:
            pictures.append(f"art/{s.name}.png")
            continue
        w, h = png_size(png)
        sprites[s.name] = {"w": w, "h": h, "svg": s.text.decode("utf-8")}
    scenes = scene_sprites(assets, set(sprites))
    menu, shown = set(scenes["0"]), first_shown(scenes)
    big = sorted((n for n, s in sprites.items() if s["w"] * s["h"] > PIXEL_THRESHOLD and n not in menu),
                 key=lambda n: (shown.get(n, -1), n))
    for n in big:
        del sprites[n]["svg"]
        sprites[n]["pixels"] = True
    pixel_list.write_text("".join(f"art/{n}.png\n" for n in big))
    bundle = {"sprites": sprites, "scenes": scenes}
    out.write_text(json.dumps(bundle, separators=(",", ":"), sort_keys=True))
    first = first_frame_pictures(assets, {Path(p).stem for p in pictures})
    text_list.write_text("".join(p + "\n" for p in pictures if Path(p).stem in first))
    later_list.write_text("".join(p + "\n" for p in pictures if Path(p).stem not in first))
    print(f"web art: {len(sprites) - len(big)} drawn from SVG, {len(big)} big ones and {len(pictures)} with text "
          "as pictures, "
          f"{len(first)} of them in the first download")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except build_art.ArtError as e:
        print(f"web art: {e}", file=sys.stderr)
        sys.exit(1)
