"""theme_icons_test.py: the installed themed icons against the icon's pixel map: sizes, colours, crisp whole-pixel growth, and the SVG.

    python3 theme_icons_test.py ICON_DIR MAP NAME

The PNGs are read back with ImageMagick, not with the code that wrote them.
"""
import os
import re
import subprocess
import sys
import unittest

ICON_DIR, MAP, NAME = sys.argv[1:4]
sys.path.insert(0, os.path.join(os.path.dirname(MAP)))
from make_ico import SIZE, VGA_PALETTE, read_map  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
ROWS = read_map(MAP)
TRANSPARENT = None


def png_pixels(size):
    """{(x, y): palette colour as RRGGBB, or None when transparent}."""
    path = os.path.join(ICON_DIR, "hicolor", "%dx%d" % (size, size), "apps", NAME + ".png")
    text = subprocess.run(["convert", path, "-depth", "8", "txt:-"], check=True, capture_output=True, text=True).stdout
    pixels = {}
    for line in text.splitlines()[1:]:
        match = re.match(r"(\d+),(\d+): \S+ +#([0-9A-F]{6})([0-9A-F]{2})", line)
        x, y, rgb, alpha = int(match[1]), int(match[2]), int(match[3], 16), int(match[4], 16)
        if alpha not in (0, 255):
            raise AssertionError("%d px: pixel %d,%d is blended (alpha %d)" % (size, x, y, alpha))
        pixels[(x, y)] = None if alpha == 0 else rgb
    return pixels


def map_colour(x, y):
    index = ROWS[y][x]
    return None if index is None else VGA_PALETTE[index]


class ThemeIcons(unittest.TestCase):
    def test_every_size_is_square_and_keeps_to_the_maps_colours(self):
        opaque_share = sum(index is not None for row in ROWS for index in row) / SIZE ** 2
        for size in SIZES:
            with self.subTest(size=size):
                pixels = png_pixels(size)
                self.assertEqual(len(pixels), size * size)
                self.assertEqual(max(pixels), (size - 1, size - 1))
                self.assertLessEqual({c for c in pixels.values() if c is not None}, set(VGA_PALETTE))
                share = sum(c is not None for c in pixels.values()) / size ** 2
                self.assertAlmostEqual(share, opaque_share, delta=0.15)

    def test_whole_multiples_grow_each_map_pixel_into_a_square(self):
        for size in (32, 64, 128, 256):
            with self.subTest(size=size):
                scale = size // SIZE
                pixels = png_pixels(size)
                wrong = [(x, y) for (x, y), colour in pixels.items() if colour != map_colour(x // scale, y // scale)]
                self.assertEqual(wrong[:5], [])

    def test_the_svg_covers_each_map_pixel_once_in_its_colour(self):
        path = os.path.join(ICON_DIR, "hicolor", "scalable", "apps", NAME + ".svg")
        with open(path, encoding="utf-8") as svg:
            text = svg.read()
        self.assertIn('viewBox="0 0 32 32"', text)
        drawn = {}
        for colour, d in re.findall(r'<path fill="#([0-9A-F]{6})" d="([^"]*)"/>', text):
            for x, y, width, back in re.findall(r"M(\d+) (\d+)h(\d+)v1h-(\d+)z", d):
                self.assertEqual(width, back)
                for dx in range(int(width)):
                    point = (int(x) + dx, int(y))
                    self.assertNotIn(point, drawn, "drawn twice")
                    drawn[point] = int(colour, 16)
        expected = {(x, y): map_colour(x, y) for y in range(SIZE) for x in range(SIZE) if ROWS[y][x] is not None}
        self.assertEqual(drawn, expected)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
