"""make_theme_icons.py: draws the icon's pixel map (swr.txt) as the desktop's themed icons: PNGs at every size and one SVG.

Run by the build; standard library only. Every picture comes from the one
map, the same map that make_ico.py turns into the resource script's .ico, so
the window's icon and the desktop's can never disagree; below 32 pixels,
where the map shrunk would smear, from a map redrawn by hand at that size.

    python3 make_theme_icons.py MAP OUTPUT_DIR NAME SIZE[=MAP]...

writes OUTPUT_DIR/hicolor/<size>x<size>/apps/NAME.png for each size and
OUTPUT_DIR/hicolor/scalable/apps/NAME.svg; SIZE=MAP draws that size from its
own hand-drawn map, pixel for pixel.

Every picture gets a white outline: each transparent pixel that touches a
dark one (black, dark red) turns white, so the black letters and frame stand
out on a dark panel as on a light one (only the calculator's base, on the
map's last line, has no room below it). The map is outlined before it grows,
so the outline is as thick as one of its pixels at every size. Growing, each
pixel takes the colour that covers most of the part of the map under it, so
every size keeps the map's 16 colours and hard edges: at 64, 128 and 256
each map pixel becomes a square of whole pixels, at 48 a square of one or two.
"""
import os
import struct
import sys
import zlib
from fractions import Fraction

from make_ico import SIZE, VGA_PALETTE, read_map


OUTLINE = 15  # white
NEIGHBOURS = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if (dx, dy) != (0, 0)]


def luminance(index):
    colour = VGA_PALETTE[index]
    return 299 * (colour >> 16) + 587 * ((colour >> 8) & 0xFF) + 114 * (colour & 0xFF)


def is_dark(index):
    """Black, the dark red of the keys' shade, navy, purple: the colours a
    dark panel swallows, under a quarter of white's luminance."""
    return index is not None and luminance(index) < luminance(OUTLINE) // 4


def outlined(rows):
    """The picture with every transparent pixel that touches a dark one, side
    or corner, turned white."""
    size = len(rows)

    def touches_dark(x, y):
        return any(0 <= x + dx < size and 0 <= y + dy < size and is_dark(rows[y + dy][x + dx])
                   for dx, dy in NEIGHBOURS)

    return [[OUTLINE if index is None and touches_dark(x, y) else index for x, index in enumerate(row)]
            for y, row in enumerate(rows)]


def covered_spans(size):
    """For each of `size` pixels along an axis, the map pixels under it and
    how much of each, [(map pixel, covered length)]."""
    scale = Fraction(SIZE, size)
    spans = []
    for t in range(size):
        start, end = t * scale, (t + 1) * scale
        spans.append([(m, min(end, m + 1) - max(start, m)) for m in range(int(start), SIZE) if m < end])
    return spans


def scaled(rows, size):
    """The map at size x size: each pixel the colour (or None) covering most of
    it; ties go to an opaque colour, then to the darker one."""
    spans = covered_spans(size)
    picture = []
    for y_spans in spans:
        row = []
        for x_spans in spans:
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


def pictures(map_path, sizes):
    """(the map outlined, {size: its picture}) for arguments SIZE or SIZE=MAP."""
    rows = outlined(read_map(map_path))
    drawn = {}
    for argument in sizes:
        size_text, _, hand_map = argument.partition("=")
        size = int(size_text)
        if hand_map:
            drawn[size] = outlined(read_map(hand_map, size))
        elif size >= SIZE:
            drawn[size] = scaled(rows, size)
        else:
            sys.exit("make_theme_icons.py: below %d pixels the map smears; draw %d by hand (%d=MAP)"
                     % (SIZE, size, size))
    return rows, drawn


def main(arguments):
    if len(arguments) < 4:
        sys.exit(__doc__.strip().split("\n\n")[2])
    map_path, output_dir, name = arguments[:3]
    rows, drawn = pictures(map_path, arguments[3:])
    theme = os.path.join(output_dir, "hicolor")
    for size, picture in drawn.items():
        write(os.path.join(theme, "%dx%d" % (size, size), "apps", name + ".png"), png_file(picture))
    write(os.path.join(theme, "scalable", "apps", name + ".svg"), svg_file(rows, name).encode("ascii"))


if __name__ == "__main__":
    main(sys.argv[1:])
