#!/usr/bin/python3
"""The web build's art: the SVG sources themselves, which the page draws at
the desktop's density when the game first opens a picture. They download at
a fraction of the PNGs' size and stay sharp on any screen.

    web_art.py DESKTOP_ART_DIR OUT.json TEXT_LIST

DESKTOP_ART_DIR is the desktop build's rasterised art (build/assets): each
sprite keeps the pixel size of its desktop PNG, so the catalogue and every
level of detail match. Sprites with text name a font that a phone does not
have; they ship as pictures, and TEXT_LIST gets their PNG paths, one a line.

For each scene the bundle also lists the sprites it may show (any string in
its scene file, the shared pieces, the particle presets or the frame's code
that is a sprite's name), so that the page can read those first.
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


def scene_sprites(assets, names):
    def named(path):
        return {t for t in strings(json.loads(path.read_text())) if t in names}
    shared = (named(assets / "scenes" / "library.json") | named(assets / "particles.json")
              | code_sprites(assets.parent, names))
    catalogue = json.loads((assets / "scenes" / "catalogue.json").read_text())
    return {str(e["index"]): sorted(named(assets / "scenes" / e["file"]) | shared)
            for e in catalogue["scenes"]}


def main(argv):
    desktop, out, text_list = Path(argv[0]), Path(argv[1]), Path(argv[2])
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
    bundle = {"sprites": sprites, "scenes": scene_sprites(assets, set(sprites))}
    out.write_text(json.dumps(bundle, separators=(",", ":"), sort_keys=True))
    text_list.write_text("".join(p + "\n" for p in pictures))
    print(f"web art: {len(sprites)} drawn from SVG, {len(pictures)} with text as pictures")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except build_art.ArtError as e:
        print(f"web art: {e}", file=sys.stderr)
        sys.exit(1)
