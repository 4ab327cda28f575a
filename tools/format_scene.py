#!/usr/bin/env python3
"""Rewrites scene and data JSON files in the project's layout: two-space
indents, with short arrays and small objects kept on one line so that
positions and calls read at a glance.

    tools/format_scene.py FILE...          rewrite the files in the layout
    tools/format_scene.py --check FILE...  rewrite nothing; name each file
                                           that is not in it, and exit 1"""
import json
import sys


def dump(v, indent=0):
    pad = "  " * indent
    flat = json.dumps(v, ensure_ascii=False)
    if not isinstance(v, (dict, list)) or (len(flat) <= 72 and "{" not in flat[1:]) or \
            (isinstance(v, dict) and len(flat) <= 72 and not any(isinstance(x, (dict, list)) and len(json.dumps(x)) > 40 for x in v.values())):
        return flat
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v) and len(flat) <= 100:
            return flat
        inner = [pad + "  " + dump(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(inner) + "\n" + pad + "]"
    inner = [pad + "  " + json.dumps(k) + ": " + dump(x, indent + 1) for k, x in v.items()]
    return "{\n" + ",\n".join(inner) + "\n" + pad + "}"


def main(args):
    check = args[:1] == ["--check"]
    paths = args[1:] if check else args
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    off = 0
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        try:
            laid = dump(json.loads(text)) + "\n"
        except json.JSONDecodeError as e:
            print(f"{path}: not valid JSON: {e}", file=sys.stderr)
            off += 1
            continue
        if text == laid:
            continue
        if check:
            print(f"{path}: not in the layout; tools/format_scene.py {path} lays it out", file=sys.stderr)
            off += 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(laid)
    return 1 if off else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
