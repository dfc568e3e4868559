"""make_ico.py: turns the icon's text pixel map (swr.txt) into a 32 x 32, 16-colour .ico (swr.ico).

Run by hand after editing the map, and commit both: the build only reads the
.ico, so it never needs Python. Standard library only.

    python3 make_ico.py [map.txt [icon.ico]]    (default: swr.txt -> swr.ico beside this script)
"""
import os
import struct
import sys

SIZE = 32
BITS_PER_PIXEL = 4
TRANSPARENT = "."

# The 16-colour VGA palette as RRGGBB; the map's legend must agree with it, so
# that the icon shows the same colours in any program that reads it.
VGA_PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def fail(message):
    sys.exit("make_ico.py: " + message)


def parse_legend_line(line):
    """'# K  0 000000 black' -> ('K', 0, 0x000000); None for any other comment."""
    fields = line[1:].split()
    if len(fields) < 3 or len(fields[0]) != 1 or not fields[1].isdigit() or len(fields[2]) != 6:
        return None
    try:
        return fields[0], int(fields[1]), int(fields[2], 16)
    except ValueError:
        return None


def read_map(path, size=SIZE):
    """Returns (rows of palette indexes or None for transparent, top row first)
    of a map of size x size pixels."""
    legend = {}
    picture = []
    with open(path, encoding="ascii") as source:
        for line in source:
            line = line.rstrip("\n")
            if line.startswith("#"):
                entry = parse_legend_line(line)
                if entry:
                    character, index, colour = entry
                    if index >= len(VGA_PALETTE) or VGA_PALETTE[index] != colour:
                        fail("legend entry %r is not VGA palette entry %d" % (line, index))
                    legend[character] = index
            elif line:
                picture.append(line)
    if len(picture) != size or any(len(row) != size for row in picture):
        fail("%s: the picture must be %d lines of %d characters" % (path, size, size))
    rows = []
    for number, row in enumerate(picture, 1):
        for character in row:
            if character != TRANSPARENT and character not in legend:
                fail("line %d of the picture: %r is not in the legend" % (number, character))
        rows.append([None if c == TRANSPARENT else legend[c] for c in row])
    return rows


def padded(row_bytes):
    """Pads a bitmap row to a whole number of DWORDs, as DIB rows are stored."""
    return row_bytes + bytes(-len(row_bytes) % 4)


def colour_bits(rows):
    """4-bit XOR bits, bottom row first; transparent pixels are black there."""
    data = bytearray()
    for row in reversed(rows):
        indexes = [0 if index is None else index for index in row]
        data += padded(bytes((indexes[i] << 4) | indexes[i + 1] for i in range(0, SIZE, 2)))
    return bytes(data)


def mask_bits(rows):
    """1-bit AND mask, bottom row first; a set bit lets the background through."""
    data = bytearray()
    for row in reversed(rows):
        row_bytes = bytearray(SIZE // 8)
        for x, index in enumerate(row):
            if index is None:
                row_bytes[x // 8] |= 0x80 >> (x % 8)
        data += padded(bytes(row_bytes))
    return bytes(data)


def icon_file(rows):
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in VGA_PALETTE)
    xor_bits = colour_bits(rows)
    and_bits = mask_bits(rows)
    # BITMAPINFOHEADER: the height counts both the colour bits and the mask.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, BITS_PER_PIXEL, 0,
                         len(xor_bits) + len(and_bits), 0, 0, 0, 0)
    image = header + palette + xor_bits + and_bits
    icon_dir = struct.pack("<HHH", 0, 1, 1)
    entry_offset = len(icon_dir) + 16
    icon_dir_entry = struct.pack("<BBBBHHII", SIZE, SIZE, 1 << BITS_PER_PIXEL, 0, 1, BITS_PER_PIXEL,
                                 len(image), entry_offset)
    return icon_dir + icon_dir_entry + image


def main(arguments):
    here = os.path.dirname(os.path.abspath(__file__))
    map_path = arguments[0] if len(arguments) > 0 else os.path.join(here, "swr.txt")
    icon_path = arguments[1] if len(arguments) > 1 else os.path.join(here, "swr.ico")
    with open(icon_path, "wb") as icon:
        icon.write(icon_file(read_map(map_path)))


if __name__ == "__main__":
    main(sys.argv[1:])
