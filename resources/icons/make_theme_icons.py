"""make_theme_icons.py: draws the icon's pixel map (swr.txt) as the desktop's themed icons: PNGs at every size and one SVG.

Run by the build; standard library only. Every picture comes from the one
map, the same map that make_ico.py turns into the resource script's .ico, so
the window's icon and the desktop's can never disagree.

    python3 make_theme_icons.py MAP OUTPUT_DIR NAME SIZE...

writes OUTPUT_DIR/hicolor/<size>x<size>/apps/NAME.png for each size and
OUTPUT_DIR/hicolor/scalable/apps/NAME.svg.

Each pixel of a picture takes the colour that covers most of the part of the
map under it, so every size keeps the map's 16 colours and hard edges: at
64, 128 and 256 each map pixel becomes a square of whole pixels, at 48 a
square of one or two, and at 16 to 24 the colours that cover most of each
block survive, dark ones first, so the letters keep their strokes.
"""
import os
import struct
import sys
import zlib
from fractions import Fraction

from make_ico import SIZE, VGA_PALETTE, read_map


def luminance(index):
    colour = VGA_PALETTE[index]
    return 299 * (colour >> 16) + 587 * ((colour >> 8) & 0xFF) + 114 * (colour & 0xFF)


def covered_spans(size):
    """Growing the map: for each of `size` pixels along an axis, the map pixels
    under it and how much of each, [(map pixel, covered length)]."""
    scale = Fraction(SIZE, size)
    spans = []
    for t in range(size):
        start, end = t * scale, (t + 1) * scale
        spans.append([(m, min(end, m + 1) - max(start, m)) for m in range(int(start), SIZE) if m < end])
    return spans


def difference(a, b):
    return sum(x != y for x, y in zip(a, b))


def merged_lines(lines, size):
    """Shrinking the map: its lines (rows or columns) merged into `size` bands,
    [(map pixel, 1)] each. Neighbours that differ least merge first, weighted
    by the bands' widths, so repeated lines go before any line of a letter and
    the calculator keeps its grid of keys."""
    bands = [[line] for line in range(len(lines))]
    while len(bands) > size:
        def cost(k):
            return difference(lines[bands[k][-1]], lines[bands[k + 1][0]]) * (len(bands[k]) + len(bands[k + 1]))
        k = min(range(len(bands) - 1), key=cost)
        bands[k:k + 2] = [bands[k] + bands[k + 1]]
    return [[(line, 1) for line in band] for band in bands]


def axis_spans(lines, size):
    return covered_spans(size) if size >= SIZE else merged_lines(lines, size)


def scaled(rows, size):
    """The map at size x size: each pixel the colour (or None) covering most of
    it; ties go to an opaque colour, then to the darker one."""
    y_spans_all = axis_spans(rows, size)
    x_spans_all = axis_spans(list(zip(*rows)), size)
    picture = []
    for y_spans in y_spans_all:
        row = []
        for x_spans in x_spans_all:
            coverage = {}
            for y, height in y_spans:
                for x, width in x_spans:
                    index = rows[y][x]
                    coverage[index] = coverage.get(index, 0) + height * width
            row.append(max(coverage, key=lambda index: (
                coverage[index], index is not None, -luminance(index) if index is not None else 0)))
        picture.append(row)
    return picture


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_file(picture):
    """An 8-bit RGBA PNG, with nothing in it that changes from build to build."""
    size = len(picture)
    raw = bytearray()
    for row in picture:
        raw.append(0)  # filter: none
        for index in row:
            if index is None:
                raw += b"\0\0\0\0"
            else:
                raw += struct.pack(">I", VGA_PALETTE[index] << 8 | 0xFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def svg_file(rows, title):
    """One path per colour, a rectangle per horizontal run of it, drawn with
    crisp edges so that the map's squares stay squares at any size."""
    runs = {}
    for y, row in enumerate(rows):
        x = 0
        while x < SIZE:
            index = row[x]
            length = 1
            while x + length < SIZE and row[x + length] == index:
                length += 1
            if index is not None:
                runs.setdefault(index, []).append("M%d %dh%dv1h-%dz" % (x, y, length, length))
            x += length
    paths = "".join('  <path fill="#%06X" d="%s"/>\n' % (VGA_PALETTE[index], "".join(runs[index]))
                    for index in sorted(runs))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
            'shape-rendering="crispEdges">\n  <title>%s</title>\n%s</svg>\n' % (SIZE, SIZE, SIZE, SIZE, title, paths))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as output:
        output.write(data)


def main(arguments):
    if len(arguments) < 4:
        sys.exit(__doc__.strip().split("\n\n")[2])
    map_path, output_dir, name = arguments[:3]
    rows = read_map(map_path)
    theme = os.path.join(output_dir, "hicolor")
    for size in map(int, arguments[3:]):
        write(os.path.join(theme, "%dx%d" % (size, size), "apps", name + ".png"), png_file(scaled(rows, size)))
    write(os.path.join(theme, "scalable", "apps", name + ".svg"), svg_file(rows, name).encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1:])
