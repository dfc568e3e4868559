"""theme_icons_test.py: the installed themed icons against the icon's pixel maps: sizes, colours, crisp whole-pixel growth, the hand-drawn small sizes, the light outline on a dark panel, and the SVG.

    python3 theme_icons_test.py ICON_DIR MAP NAME

The PNGs are read back with ImageMagick, not with the code that wrote them.
"""
import os
import re
import subprocess
import sys
import unittest
from functools import lru_cache

ICON_DIR, MAP, NAME = sys.argv[1:4]
MAP_DIR = os.path.dirname(MAP)
sys.path.insert(0, MAP_DIR)
from make_ico import SIZE, VGA_PALETTE, read_map  # noqa: E402

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
# Each picture drawn pixel for pixel from a map: (size, map, map pixels per side).
FROM_MAPS = [(16, "swr-16.txt", 16), (22, "swr-22.txt", 22), (24, "swr-24.txt", 24),
             (32, "swr.txt", SIZE), (64, "swr.txt", SIZE), (128, "swr.txt", SIZE), (256, "swr.txt", SIZE)]
WHITE = 0xFFFFFF
RED, DARK_RED, CYAN = 0xFF0000, 0x800000, 0x00FFFF
DARK_PANEL = 0x242424


@lru_cache(maxsize=None)
def png_pixels(size):
    """{(x, y): colour as RRGGBB, or None when transparent}; read once, not to be changed."""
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


def svg_pixels():
    """The SVG's rectangles as {(x, y): colour} over its 32 x 32 grid, None where
    nothing is drawn; a pixel drawn twice fails."""
    with open(os.path.join(ICON_DIR, "hicolor", "scalable", "apps", NAME + ".svg"), encoding="utf-8") as svg:
        text = svg.read()
    if 'viewBox="0 0 32 32"' not in text:
        raise AssertionError("the SVG's view box is not the map's 32 x 32")
    pixels = {(x, y): None for y in range(SIZE) for x in range(SIZE)}
    for colour, d in re.findall(r'<path fill="#([0-9A-F]{6})" d="([^"]*)"/>', text):
        for x, y, width, back in re.findall(r"M(\d+) (\d+)h(\d+)v1h-(\d+)z", d):
            if width != back:
                raise AssertionError("a run at %s,%s does not close" % (x, y))
            for dx in range(int(width)):
                point = (int(x) + dx, int(y))
                if pixels[point] is not None:
                    raise AssertionError("pixel %d,%d drawn twice" % point)
                pixels[point] = int(colour, 16)
    return pixels


def map_colours(name, size):
    rows = read_map(os.path.join(MAP_DIR, name), size)
    return [[None if index is None else VGA_PALETTE[index] for index in row] for row in rows]


def relative_luminance(rgb):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return 0.2126 * linear(rgb >> 16) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF)


def contrast(a, b):
    """WCAG's contrast ratio, 1 to 21."""
    light, dark = sorted((relative_luminance(a), relative_luminance(b)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def components(pixels, colours):
    """How many 4-connected areas of the given colours the picture has."""
    left = {point for point, colour in pixels.items() if colour in colours}
    count = 0
    while left:
        count += 1
        stack = [left.pop()]
        while stack:
            x, y = stack.pop()
            for neighbour in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if neighbour in left:
                    left.remove(neighbour)
                    stack.append(neighbour)
    return count


def every_picture():
    """[(label, pixels)]: each PNG and the SVG."""
    return [("%d px" % size, png_pixels(size)) for size in SIZES] + [("SVG", svg_pixels())]


class ThemeIcons(unittest.TestCase):
    def test_every_size_is_square_and_keeps_to_the_maps_colours(self):
        reference = png_pixels(32)
        reference_share = sum(c is not None for c in reference.values()) / 32 ** 2
        for size in SIZES:
            with self.subTest(size=size):
                pixels = png_pixels(size)
                self.assertEqual(len(pixels), size * size)
                self.assertEqual(max(pixels), (size - 1, size - 1))
                self.assertLessEqual({c for c in pixels.values() if c is not None}, set(VGA_PALETTE))
                share = sum(c is not None for c in pixels.values()) / size ** 2
                self.assertAlmostEqual(share, reference_share, delta=0.15)

    def test_each_map_pixel_shows_as_a_square_of_its_colour_and_only_the_outline_is_added(self):
        for size, name, map_size in FROM_MAPS:
            with self.subTest(size=size, map=name):
                scale = size // map_size
                colours = map_colours(name, map_size)
                pixels = png_pixels(size)
                wrong = [(x, y) for (x, y), colour in pixels.items()
                         if colour != colours[y // scale][x // scale]
                         and not (colours[y // scale][x // scale] is None and colour == WHITE)]
                self.assertEqual(wrong[:5], [])
        with self.subTest("SVG"):
            colours = map_colours("swr.txt", SIZE)
            wrong = [(x, y) for (x, y), colour in svg_pixels().items()
                     if colour != colours[y][x] and not (colours[y][x] is None and colour == WHITE)]
            self.assertEqual(wrong[:5], [])

    def test_no_dark_pixel_meets_the_panel_so_a_dark_panel_shows_every_edge(self):
        """Inside the picture, each opaque pixel beside a transparent one (side
        or corner) stands out from a dark panel at least 3:1, as WCAG asks of
        graphics; the black letters alone do not."""
        for label, pixels in every_picture():
            with self.subTest(label):
                lost = [(x, y) for (x, y), colour in pixels.items()
                        if colour is not None and contrast(colour, DARK_PANEL) < 3
                        and any(pixels.get((x + dx, y + dy), 0) is None for dx in (-1, 0, 1) for dy in (-1, 0, 1))]
                self.assertEqual(lost[:5], [])

    def test_the_calculator_keeps_its_display_and_nine_separate_keys(self):
        for label, pixels in every_picture():
            with self.subTest(label):
                self.assertEqual(components(pixels, {RED, DARK_RED}), 9)
                self.assertEqual(components(pixels, {CYAN}), 1)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
