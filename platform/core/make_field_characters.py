#!/usr/bin/env python3
# make_field_characters.py: writes field_characters.cpp, the table of characters an edit field never takes, from Python's Unicode database.
#
#   python3 platform/core/make_field_characters.py > platform/core/field_characters.cpp
#
# A field shows every character it holds, each with a width of its own: so
# it refuses controls and format characters, marks that only change the
# character before them (nonspacing and enclosing marks, variation
# selectors, joiners, tags), surrogates, unassigned code points and line or
# paragraph separators, and whatever Unicode says a renderer should ignore
# (the default-ignorable code points, Hangul fillers among them).
import sys
import unicodedata

REFUSED_CATEGORIES = {'Cc', 'Cf', 'Cs', 'Cn', 'Mn', 'Me', 'Zl', 'Zp'}

# Default_Ignorable_Code_Point, as Unicode's DerivedCoreProperties lists it.
DEFAULT_IGNORABLE = [
    (0x00AD, 0x00AD), (0x034F, 0x034F), (0x061C, 0x061C), (0x115F, 0x1160), (0x17B4, 0x17B5),
    (0x180B, 0x180F), (0x200B, 0x200F), (0x202A, 0x202E), (0x2060, 0x206F), (0x3164, 0x3164),
    (0xFE00, 0xFE0F), (0xFEFF, 0xFEFF), (0xFFA0, 0xFFA0), (0xFFF0, 0xFFF8), (0x1BCA0, 0x1BCA3),
    (0x1D173, 0x1D17A), (0xE0000, 0xE0FFF),
]


def refused(code):
    if unicodedata.category(chr(code)) in REFUSED_CATEGORIES:
        return True
    return any(first <= code <= last for first, last in DEFAULT_IGNORABLE)


def refused_ranges():
    ranges, start = [], None
    for code in range(0x110000):
        if refused(code):
            if start is None:
                start = code
        elif start is not None:
            ranges.append((start, code - 1))
            start = None
    if start is not None:
        ranges.append((start, 0x10FFFF))
    return ranges


def main():
    ranges = refused_ranges()
    out = sys.stdout
    out.write('// field_characters.cpp: the characters an edit field never takes, as ranges of code points; written by make_field_characters.py, not by hand.\n')
    out.write('#include "edit_rules.h"\n\n#include <algorithm>\n#include <iterator>\n\nnamespace win16 {\n\nnamespace {\n\n')
    out.write('struct CodeRange {\n    char32_t First, Last;\n};\n\n')
    out.write(f'/* Unicode {unicodedata.unidata_version}: controls, format characters, nonspacing and enclosing\n')
    out.write('   marks, surrogates, unassigned code points, line and paragraph\n')
    out.write('   separators, and the default-ignorable code points; sorted. */\n')
    out.write('constexpr CodeRange REFUSED[] = {\n')
    for i in range(0, len(ranges), 4):
        row = ', '.join(f'{{0x{a:04X}, 0x{b:04X}}}' for a, b in ranges[i:i + 4])
        out.write(f'    {row},\n')
    out.write('};\n\n} // namespace\n\n')
    out.write('bool FieldTakes(char32_t Ch)\n{\n')
    out.write('    if (Ch > 0x10FFFF)\n        return false;\n')
    out.write('    const auto After = std::upper_bound(std::begin(REFUSED), std::end(REFUSED), Ch,\n')
    out.write('                                        [](char32_t Code, const CodeRange &Range) { return Code < Range.First; });\n')
    out.write('    return After == std::begin(REFUSED) || std::prev(After)->Last < Ch;\n}\n\n} // namespace win16\n')


if __name__ == '__main__':
    main()
