#!/usr/bin/python3
"""Builds the game's sprites from the SVG sources under assets/art.

Every assets/art/**/*.svg is one sprite named after its file. Files in a
folder called `families` are family descriptions (<family>.json) and their
templates, expanded here into one SVG per instance. Every sprite is
rasterised with rsvg-convert at 192 px per world unit into <out>/art/, and
the catalogue the engine reads is written to <out>/sprites.json.

Python standard library only: this runs as part of the CMake build.
"""

import argparse
import base64
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
from pathlib import Path

SVG_UNITS_PER_WORLD = 100.0
PX_PER_WORLD = 192.0  # twice the window's 96 px per unit
ZOOM = PX_PER_WORLD / SVG_UNITS_PER_WORLD
# Bump when the rasterised bytes would change for the same SVG, so old
# stamps stop matching.
TOOL_REV = "1"

FAMILY_DIR = "families"
NAME_RE = re.compile(r"^[A-Za-z0-9][A-Za-z0-9_.-]*$")
PLACEHOLDER_RE = re.compile(r"\{\{\s*([A-Za-z_][A-Za-z0-9_]*)\s*\}\}")
FONT_RE = re.compile(
    r"""font-family\s*(?:=\s*"([^"]*)"|=\s*'([^']*)'|:\s*([^;"'}<>]+))""")
# Fonts the art may name, and the Debian package that provides each. A
# missing font would silently fall back to another one and change the
# pixels, so the tool refuses instead.
FONT_PACKAGES = {"Comfortaa": "fonts-comfortaa"}
GENERIC_FONTS = {"serif", "sans-serif", "monospace", "cursive", "fantasy"}
# Ancillary PNG chunks that could carry a time or a tool version; nothing the
# game reads.
VARIABLE_PNG_CHUNKS = {b"tIME", b"tEXt", b"zTXt", b"iTXt", b"eXIf"}


class ArtError(Exception):
    pass


class Sprite:
    def __init__(self, name, origin, text, source=None):
        self.name = name          # catalogue name
        self.origin = origin      # where it came from, for messages
        self.text = text          # SVG bytes to rasterise
        self.source = source      # the file rsvg-convert reads (None: expanded)
        self.size = (1.0, 1.0)
        self.pivot = (0.5, 0.5)
        self.fonts = []


def rel(path, base):
    try:
        return str(Path(path).relative_to(base))
    except ValueError:
        return str(path)


def in_family_dir(path, src):
    return FAMILY_DIR in Path(path).relative_to(src).parts[:-1]


def expand_template(template, params, where):
    used = set()

    def sub(m):
        key = m.group(1)
        if key not in params:
            raise ArtError(f"{where}: the template needs a value for {{{{{key}}}}}")
        used.add(key)
        return str(params[key])

    out = PLACEHOLDER_RE.sub(sub, template)
    unused = sorted(set(params) - used - {"name"})
    if unused:
        raise ArtError(f"{where}: parameter(s) not used by the template: {', '.join(unused)}")
    return out


def load_family(path, src):
    where = rel(path, src.parent)
    try:
        desc = json.loads(Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise ArtError(f"{where}: cannot read family: {e}")
    if not isinstance(desc, dict):
        raise ArtError(f"{where}: a family is a JSON object")
    extra = set(desc) - {"template", "defaults", "instances", "comment"}
    if extra:
        raise ArtError(f"{where}: unknown key(s) {', '.join(sorted(extra))}")
    if not isinstance(desc.get("template"), str):
        raise ArtError(f"{where}: needs \"template\": the template SVG, relative to this file")
    instances = desc.get("instances")
    if not isinstance(instances, dict) or not instances:
        raise ArtError(f"{where}: needs \"instances\": {{name: {{parameter: value}}}}")
    defaults = desc.get("defaults", {})
    if not isinstance(defaults, dict):
        raise ArtError(f"{where}: \"defaults\" is an object of parameter values")
    tpath = Path(path).parent / desc["template"]
    try:
        template = tpath.read_text(encoding="utf-8")
    except OSError as e:
        raise ArtError(f"{where}: cannot read template {desc['template']}: {e}")
    sprites = []
    for name, params in instances.items():
        if not isinstance(params, dict):
            raise ArtError(f"{where}: instance {name}: parameters are an object")
        values = {"name": name, **defaults, **params}
        for k, v in values.items():
            if not isinstance(v, (str, int, float)) or isinstance(v, bool):
                raise ArtError(f"{where}: instance {name}: {k} must be a string or number")
        text = expand_template(template, values, f"{where}: instance {name}")
        sprites.append(Sprite(name, f"{where} (instance {name})", text.encode("utf-8")))
    return sprites


def collect(src):
    """All sprites under src, plain files and family instances, names unique."""
    src = Path(src).resolve()
    if not src.is_dir():
        raise ArtError(f"no art folder at {src}")
    sprites = []
    for p in sorted(src.rglob("*.svg")):
        if in_family_dir(p, src):
            continue  # a family template, not a sprite
        sprites.append(Sprite(p.stem, rel(p, src.parent), p.read_bytes(), source=p))
    for p in sorted(src.rglob("*.json")):
        if in_family_dir(p, src):
            sprites.extend(load_family(p, src))
    seen = {}
    for s in sprites:
        if not NAME_RE.match(s.name):
            raise ArtError(f"{s.origin}: '{s.name}' is not a usable sprite name "
                           "(letters, digits, '-', '_', '.')")
        if s.name in seen:
            raise ArtError(f"sprite name '{s.name}' is defined twice: "
                           f"{seen[s.name]} and {s.origin}")
        seen[s.name] = s.origin
    return sprites


def parse_number(text, what, origin):
    if text is None:
        raise ArtError(f"{origin}: the root <svg> needs {what}")
    t = text.strip()
    if t.endswith("px"):
        t = t[:-2]
    try:
        return float(t)
    except ValueError:
        raise ArtError(f"{origin}: {what}=\"{text}\" must be a plain number of SVG units")


def read_header(sprite):
    """Fills in size and pivot from the root element; checks the conventions."""
    origin = sprite.origin
    try:
        root = ET.fromstring(sprite.text)
    except ET.ParseError as e:
        raise ArtError(f"{origin}: not well-formed XML: {e}")
    if root.tag not in ("svg", "{http://www.w3.org/2000/svg}svg"):
        raise ArtError(f"{origin}: the root element is not <svg>")
    w = parse_number(root.get("width"), "width", origin)
    h = parse_number(root.get("height"), "height", origin)
    if w <= 0 or h <= 0:
        raise ArtError(f"{origin}: width and height must be positive")
    vb = root.get("viewBox")
    try:
        vbv = [float(v) for v in vb.replace(",", " ").split()] if vb else []
    except ValueError:
        vbv = []
    if len(vbv) != 4:
        raise ArtError(f"{origin}: needs viewBox=\"0 0 {w:g} {h:g}\"")
    if abs(vbv[2] - w) > 1e-6 or abs(vbv[3] - h) > 1e-6:
        raise ArtError(f"{origin}: viewBox size {vbv[2]:g}x{vbv[3]:g} does not match "
                       f"width/height {w:g}x{h:g} (100 SVG units are one world unit)")
    sprite.size = (round(w / SVG_UNITS_PER_WORLD, 6), round(h / SVG_UNITS_PER_WORLD, 6))
    pv = root.get("data-pivot")
    if pv is not None:
        try:
            p = [float(v) for v in pv.replace(",", " ").split()]
        except ValueError:
            p = []
        if len(p) != 2 or not all(0.0 <= v <= 1.0 for v in p):
            raise ArtError(f"{origin}: data-pivot=\"{pv}\" must be two fractions "
                           "0..1 from the bottom-left, e.g. \"0.5 0.1\"")
        sprite.pivot = (round(p[0], 6), round(p[1], 6))
    text = sprite.text.decode("utf-8", errors="replace")
    fonts = set()
    for m in FONT_RE.finditer(text):
        value = next(g for g in m.groups() if g is not None)
        first = value.split(",")[0].strip().strip("'\"")
        if first:
            fonts.add(first)
    sprite.fonts = sorted(fonts)


_installed_fonts = None


def installed_fonts():
    global _installed_fonts
    if _installed_fonts is None:
        _installed_fonts = {}
        try:
            out = subprocess.run(["fc-list", "--format", "%{family}\t%{file}\t%{fontversion}\n"],
                                 capture_output=True, text=True, check=True).stdout
        except (OSError, subprocess.CalledProcessError):
            out = ""
        for line in sorted(out.splitlines()):
            parts = line.split("\t")
            for fam in parts[0].split(","):
                _installed_fonts.setdefault(fam.strip(), []).append(line)
    return _installed_fonts


def check_fonts(sprite):
    """Returns text identifying the fonts the sprite uses (for its stamp)."""
    ident = []
    for fam in sprite.fonts:
        if fam.lower() in GENERIC_FONTS:
            raise ArtError(f"{sprite.origin}: font-family '{fam}' differs between machines; "
                           f"name an installed font ({', '.join(FONT_PACKAGES)})")
        found = installed_fonts().get(fam)
        if not found:
            pkg = FONT_PACKAGES.get(fam)
            hint = f"install it: apt-get install {pkg}" if pkg else \
                f"use one of {', '.join(FONT_PACKAGES)} or draw the text as paths"
            raise ArtError(f"{sprite.origin}: font '{fam}' is not installed; {hint}")
        ident.extend(found)
    return "\n".join(ident)


def strip_png(data):
    """Drops ancillary chunks that may carry times or versions."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ArtError("rsvg-convert did not write a PNG")
    out = [data[:8]]
    i = 8
    while i < len(data):
        (n,) = struct.unpack(">I", data[i:i + 4])
        kind = data[i + 4:i + 8]
        end = i + 12 + n
        if kind not in VARIABLE_PNG_CHUNKS:
            out.append(data[i:end])
        i = end
    return b"".join(out)


def rsvg_version(rsvg):
    try:
        return subprocess.run([rsvg, "--version"], capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        raise ArtError(f"cannot run {rsvg}; install librsvg2-bin")


def rasterise(rsvg, svg_path, png_path):
    tmp = png_path.with_name(png_path.name + ".tmp")
    r = subprocess.run([rsvg, "--zoom", f"{ZOOM:g}", "--keep-aspect-ratio",
                        "--format", "png", "--output", str(tmp), str(svg_path)],
                       capture_output=True, text=True)
    if r.returncode != 0:
        tmp.unlink(missing_ok=True)
        raise ArtError(f"rsvg-convert failed: {r.stderr.strip()}")
    tmp.write_bytes(strip_png(tmp.read_bytes()))
    os.replace(tmp, png_path)
    return r.stderr.strip()


def build(src, out, work=None, jobs=None, force=False, rsvg="rsvg-convert", log=print):
    """Brings <out> up to date with the art in <src>; returns the names it rasterised."""
    t0 = time.monotonic()
    src, out = Path(src).resolve(), Path(out).resolve()
    work = Path(work).resolve() if work else out / ".art-work"
    sprites = collect(src)
    for s in sprites:
        read_header(s)
    version = rsvg_version(rsvg)
    art = out / "art"
    art.mkdir(parents=True, exist_ok=True)
    (work / FAMILY_DIR).mkdir(parents=True, exist_ok=True)

    stamp_file = art / ".stamps.json"
    try:
        old = json.loads(stamp_file.read_text())
    except (OSError, ValueError):
        old = {}
    stamps, todo = {}, []
    for s in sprites:
        h = hashlib.sha256()
        for part in (TOOL_REV, version, f"{ZOOM:g}", check_fonts(s)):
            h.update(part.encode() + b"\0")
        h.update(s.text)
        stamps[s.name] = h.hexdigest()
        if s.source is None:
            s.source = work / FAMILY_DIR / f"{s.name}.svg"
            if not s.source.exists() or s.source.read_bytes() != s.text:
                s.source.write_bytes(s.text)
        if force or old.get(s.name) != stamps[s.name] or not (art / f"{s.name}.png").is_file():
            todo.append(s)

    # Forget stamps first: an interrupted run must not leave a stamp that
    # vouches for a PNG it never finished.
    kept = {k: v for k, v in old.items() if k in stamps and stamps[k] == v and not force}
    stamp_file.write_text(json.dumps(kept, indent=1, sort_keys=True))
    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs or os.cpu_count() or 2) as pool:
        futures = {pool.submit(rasterise, rsvg, s.source, art / f"{s.name}.png"): s for s in todo}
        for f in concurrent.futures.as_completed(futures):
            s = futures[f]
            try:
                warn = f.result()
                if warn:
                    log(f"art: warning from rsvg-convert on {s.origin}: {warn}")
                kept[s.name] = stamps[s.name]
            except ArtError as e:
                errors.append(f"{s.origin}: {e}")
    stamp_file.write_text(json.dumps(kept, indent=1, sort_keys=True))
    if errors:
        raise ArtError("\n".join(sorted(errors)))

    for name in set(old) - set(stamps):
        (art / f"{name}.png").unlink(missing_ok=True)
        (work / FAMILY_DIR / f"{name}.svg").unlink(missing_ok=True)

    catalogue = {"sprites": {s.name: {"image": f"art/{s.name}.png",
                                      "size": list(s.size),
                                      "pivot": list(s.pivot)}
                             for s in sorted(sprites, key=lambda s: s.name)}}
    tmp = out / "sprites.json.tmp"
    tmp.write_text(json.dumps(catalogue, indent=1, sort_keys=True) + "\n")
    os.replace(tmp, out / "sprites.json")
    log(f"art: {len(sprites)} sprites, {len(todo)} rasterised, "
        f"{len(sprites) - len(todo)} up to date ({time.monotonic() - t0:.2f} s)")
    return sorted(s.name for s in todo)


def contact_sheet(out, sheet, scale, rsvg="rsvg-convert", names=None):
    """Draws every catalogued sprite at `scale` px per world unit, on a checker
    so transparency shows, with its name and size: a picture to look at."""
    out = Path(out)
    cat = json.loads((out / "sprites.json").read_text())["sprites"]
    items = [(n, cat[n]) for n in sorted(cat) if not names or n in names]
    max_w, pad, label = 1800, 14, 30
    x = y = pad
    row_h = 0
    cells = []
    for name, e in items:
        w, h = e["size"][0] * scale, e["size"][1] * scale
        cw = max(w, 110)
        if x + cw + pad > max_w and x > pad:
            x, y, row_h = pad, y + row_h + pad, 0
        cells.append((name, e, x, y, w, h, cw))
        x += cw + pad
        row_h = max(row_h, h + label)
    total_w, total_h = max_w, y + row_h + pad
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{total_w}" height="{total_h}" '
             f'viewBox="0 0 {total_w} {total_h}">',
             '<defs><pattern id="ck" width="16" height="16" patternUnits="userSpaceOnUse">'
             '<rect width="16" height="16" fill="#b8b8b8"/><rect width="8" height="8" fill="#a4a4a4"/>'
             '<rect x="8" y="8" width="8" height="8" fill="#a4a4a4"/></pattern></defs>',
             f'<rect width="{total_w}" height="{total_h}" fill="#7d7d7d"/>']
    for name, e, x, y, w, h, cw in cells:
        data = base64.b64encode((out / e["image"]).read_bytes()).decode()
        px, py = e["pivot"]
        parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#ck)"/>')
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" '
                     f'preserveAspectRatio="none" href="data:image/png;base64,{data}"/>')
        cx, cy = x + px * w, y + (1 - py) * h
        parts.append(f'<circle cx="{cx}" cy="{cy}" r="3" fill="none" stroke="#ff0000" stroke-width="1.5"/>')
        parts.append(f'<text x="{x}" y="{y + h + 13}" font-family="DejaVu Sans" font-size="12" '
                     f'fill="#000">{name}</text>')
        parts.append(f'<text x="{x}" y="{y + h + 26}" font-family="DejaVu Sans" font-size="10" '
                     f'fill="#222">{e["size"][0]:g} x {e["size"][1]:g}</text>')
    parts.append("</svg>")
    tmp = Path(str(sheet) + ".svg")
    tmp.write_text("\n".join(parts))
    try:
        subprocess.run([rsvg, "--format", "png", "--output", str(sheet), str(tmp)], check=True)
    finally:
        tmp.unlink(missing_ok=True)


def main(argv=None):
    here = Path(__file__).resolve().parent
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", required=True, help="asset output folder (gets art/ and sprites.json)")
    ap.add_argument("--src", default=str(here.parent.parent / "assets" / "art"),
                    help="art source folder (default: the repo's assets/art)")
    ap.add_argument("--work", help="where expanded family SVGs go (default: <out>/.art-work)")
    ap.add_argument("--jobs", type=int, help="parallel rsvg-convert processes (default: all cores)")
    ap.add_argument("--force", action="store_true", help="ignore stamps, rasterise everything")
    ap.add_argument("--rsvg", default=os.environ.get("RSVG_CONVERT") or shutil.which("rsvg-convert")
                    or "rsvg-convert")
    ap.add_argument("--sheet", help="also write a contact sheet PNG of all sprites here")
    ap.add_argument("--sheet-scale", type=float, default=96.0,
                    help="contact sheet px per world unit (96 = the game's window)")
    ap.add_argument("--only", nargs="*", help="contact sheet: just these sprites")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args(argv)
    try:
        build(a.src, a.out, a.work, a.jobs, a.force, a.rsvg,
              log=(lambda *_: None) if a.quiet else print)
        if a.sheet:
            contact_sheet(a.out, a.sheet, a.sheet_scale, a.rsvg, a.only)
    except ArtError as e:
        print(f"build_art: error: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
