"""Tests of the art tool's rules on small made-up art folders (run by CTest
as art.tool)."""

import json
import struct
import tempfile
import unittest
import zlib
from pathlib import Path

import build_art

SQUARE = ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
          'viewBox="0 0 {w} {h}"{extra}><rect width="{w}" height="{h}" fill="{fill}"/></svg>')


def svg(w=50, h=50, fill="#ff8cc0", extra=""):
    return SQUARE.format(w=w, h=h, fill=fill, extra=extra)


class ArtToolTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = Path(self.tmp.name)
        self.src, self.out, self.work = root / "art", root / "out", root / "work"
        self.src.mkdir()

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        p = self.src / rel
        p.parent.mkdir(parents=True, exist_ok=True)
        p.write_text(text)
        return p

    def build(self):
        return build_art.build(self.src, self.out, self.work, log=lambda *_: None)

    def catalogue(self):
        return json.loads((self.out / "sprites.json").read_text())["sprites"]

    def test_duplicate_names_across_folders_name_both_files(self):
        self.write("shared/bowl.svg", svg())
        self.write("scene08/bowl.svg", svg())
        with self.assertRaises(build_art.ArtError) as e:
            self.build()
        self.assertIn("art/scene08/bowl.svg", str(e.exception))
        self.assertIn("art/shared/bowl.svg", str(e.exception))

    def test_family_instance_clashing_with_a_file_is_a_duplicate(self):
        self.write("dot-1.svg", svg())
        self.write("families/dot.svg", svg(fill="{{fill}}"))
        self.write("families/dot.json", json.dumps(
            {"template": "dot.svg", "instances": {"dot-1": {"fill": "#fff"}}}))
        with self.assertRaisesRegex(build_art.ArtError, "dot-1.*twice"):
            self.build()

    def test_family_expands_each_instance_with_its_values(self):
        self.write("families/gem.svg", svg(w="{{w}}", h=40, fill="{{fill}}",
                                           extra=' data-pivot="{{pivot}}"'))
        self.write("families/gem.json", json.dumps({
            "template": "gem.svg", "defaults": {"pivot": "0.5 0.5", "w": 50},
            "instances": {"gem-1": {"fill": "#ff0000"},
                          "gem-2": {"fill": "#00ff00", "w": 100, "pivot": "0.5 0"}}}))
        self.assertEqual(self.build(), ["gem-1", "gem-2"])
        cat = self.catalogue()
        self.assertEqual(cat["gem-1"], {"image": "art/gem-1.png", "size": [0.5, 0.4],
                                        "pivot": [0.5, 0.5]})
        self.assertEqual(cat["gem-2"]["size"], [1.0, 0.4])
        self.assertEqual(cat["gem-2"]["pivot"], [0.5, 0.0])
        self.assertIn(b'fill="#00ff00"', (self.work / "families" / "gem-2.svg").read_bytes())
        # the template itself is no sprite
        self.assertNotIn("gem", cat)

    def test_family_placeholder_without_value_names_instance_and_placeholder(self):
        self.write("families/gem.svg", svg(fill="{{fill}}"))
        self.write("families/gem.json", json.dumps(
            {"template": "gem.svg", "instances": {"gem-1": {"colour": "#fff"}}}))
        with self.assertRaises(build_art.ArtError) as e:
            self.build()
        self.assertIn("gem-1", str(e.exception))
        self.assertIn("{{fill}}", str(e.exception))

    def test_family_value_the_template_never_uses_is_an_error(self):
        self.write("families/gem.svg", svg(fill="{{fill}}"))
        self.write("families/gem.json", json.dumps(
            {"template": "gem.svg", "instances": {"gem-1": {"fill": "#fff", "shdae": "#000"}}}))
        with self.assertRaisesRegex(build_art.ArtError, "shdae"):
            self.build()

    def test_viewbox_must_match_size(self):
        self.write("bad.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" '
                              'viewBox="0 0 50 50"><rect width="50" height="50"/></svg>')
        with self.assertRaisesRegex(build_art.ArtError, "bad.svg.*viewBox"):
            self.build()

    def test_pivot_outside_the_sprite_is_rejected(self):
        self.write("bad.svg", svg(extra=' data-pivot="0.5 1.5"'))
        with self.assertRaisesRegex(build_art.ArtError, "data-pivot"):
            self.build()

    def test_png_size_follows_world_size(self):
        self.write("wide.svg", svg(w=125, h=25))
        self.build()
        data = (self.out / "art" / "wide.png").read_bytes()
        self.assertEqual(struct.unpack(">II", data[16:24]), (240, 48))

    def test_only_changed_sprites_are_rasterised_and_removed_ones_go(self):
        self.write("a.svg", svg())
        b = self.write("b.svg", svg())
        self.assertEqual(self.build(), ["a", "b"])
        self.assertEqual(self.build(), [])
        b.write_text(svg(fill="#00ff00"))
        self.assertEqual(self.build(), ["b"])
        (self.out / "art" / "a.png").unlink()
        self.assertEqual(self.build(), ["a"])
        b.unlink()
        self.build()
        self.assertNotIn("b", self.catalogue())
        self.assertFalse((self.out / "art" / "b.png").exists())

    def test_text_needs_an_installed_named_font(self):
        self.write("label.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" '
                                'viewBox="0 0 100 50"><text font-family="sans-serif">Hi</text></svg>')
        with self.assertRaisesRegex(build_art.ArtError, "label.svg.*sans-serif"):
            self.build()
        self.write("label.svg", '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" '
                                'viewBox="0 0 100 50"><text style="font-family: No Such Font">Hi'
                                '</text></svg>')
        with self.assertRaisesRegex(build_art.ArtError, "No Such Font.*not installed"):
            self.build()

    def test_strip_png_drops_time_and_text_chunks(self):
        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body)))
        ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
        idat = chunk(b"IDAT", zlib.compress(b"\0\0\0\0\0"))
        end = chunk(b"IEND", b"")
        png = (b"\x89PNG\r\n\x1a\n" + ihdr + chunk(b"tIME", b"\x07\xe9\1\1\0\0\0")
               + chunk(b"tEXt", b"Software\0x") + idat + end)
        self.assertEqual(build_art.strip_png(png), b"\x89PNG\r\n\x1a\n" + ihdr + idat + end)


if __name__ == "__main__":
    unittest.main()
