#!/usr/bin/env python3
"""Rewrites scene and data JSON files in the project's layout: two-space
indents, with short arrays and small objects kept on one line so that
positions and calls read at a glance."""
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


for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    with open(path, "w") as f:
        f.write(dump(data) + "\n")
