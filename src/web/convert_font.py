#!/usr/bin/env python3
"""Converts a Linux console font (PSF 1 or 2, gzip-compressed, 8 x 16, with a Unicode table)
into the C++ glyph table the page draws with: one 16-byte bitmap per glyph and the sorted
code points that map to each.

Usage: convert_font.py FONT.psf.gz OUTPUT.inc

The block elements that the console fonts leave out (half blocks, dark shade) are drawn here
from their geometry, and the PC's other glyphs they leave out (the smiling faces, the focus
markers, the notes ...) come from drawn_glyphs.py, so that every character the screens use
has a glyph of its own. The replacement character is drawn there too: the font's own is the
same diamond as a card suit.
"""
import gzip
import struct
import sys

import drawn_glyphs


def load_psf(path):
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":  # PSF 1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height : 4 + (i + 1) * height] for i in range(count)]
        if not mode & 2:
            sys.exit(f"{path}: no Unicode table")
        table, pos = {}, 4 + count * height
        for index in range(count):
            while True:
                (code,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if code == 0xFFFF:
                    break
                if code != 0xFFFE:
                    table.setdefault(code, index)
        return 8, height, glyphs, table
    magic, _, header, flags, count, size, height, width = struct.unpack_from("<8I", data)
    if magic != 0x864AB572 or not flags & 1:
        sys.exit(f"{path}: not a PSF 2 font with a Unicode table")
    glyphs = [data[header + i * size : header + (i + 1) * size] for i in range(count)]
    table = {}
    entries = data[header + count * size :].split(b"\xff")
    for index, entry in enumerate(entries[:count]):
        for ch in entry.split(b"\xfe")[0].decode("utf-8"):
            table.setdefault(ord(ch), index)
    return width, height, glyphs, table


def drawn():
    """Every glyph drawn here, by code point: the block elements and drawn_glyphs.MISSING."""
    rows = {
        0x2580: [0xFF] * 8 + [0x00] * 8,  # upper half
        0x2584: [0x00] * 8 + [0xFF] * 8,  # lower half
        0x2588: [0xFF] * 16,  # full block
        0x258C: [0xF0] * 16,  # left half
        0x2590: [0x0F] * 16,  # right half
        0x2591: [0x88, 0x22] * 8,  # light shade
        0x2592: [0xAA, 0x55] * 8,  # medium shade
        0x2593: [0xEE, 0xBB] * 8,  # dark shade
    }
    glyphs = {code: bytes(bits) for code, bits in rows.items()}
    glyphs.update({code: drawn_glyphs.bitmap(r) for code, r in drawn_glyphs.MISSING.items()})
    return glyphs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    width, height, glyphs, table = load_psf(sys.argv[1])
    if (width, height) != (8, 16):
        sys.exit(f"{sys.argv[1]}: {width} x {height}, not 8 x 16")
    used = sorted(set(table.values()))
    bitmaps = [bytes(glyphs[i]) for i in used]
    number = {glyph: k for k, glyph in enumerate(used)}
    mapping = {code: number[index] for code, index in table.items()}
    for code, bits in drawn().items():
        if code not in mapping:
            mapping[code] = len(bitmaps)
            bitmaps.append(bits)
    mapping[0xFFFD] = len(bitmaps)  # in place of the font's own
    bitmaps.append(drawn_glyphs.bitmap(drawn_glyphs.REPLACEMENT))
    out = ["// Made by convert_font.py from " + sys.argv[1].rsplit("/", 1)[-1] + ".", ""]
    out.append(f"constexpr int kGlyphCount = {len(bitmaps)};")
    out.append("constexpr std::uint8_t kGlyphRows[kGlyphCount][16] = {")
    for bits in bitmaps:
        out.append("    {" + ", ".join(f"0x{b:02x}" for b in bits) + "},")
    out.append("};")
    out.append(f"constexpr int kCodeCount = {len(mapping)};")
    out.append("constexpr GlyphCode kGlyphCodes[kCodeCount] = {")
    for code in sorted(mapping):
        out.append(f"    {{0x{code:04x}, {mapping[code]}}},")
    out.append("};")
    with open(sys.argv[2], "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


main()
