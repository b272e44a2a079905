#!/usr/bin/env python3
"""Makes the video BIOS ROM data and the suite's loadable font file.

Inputs
  Character sets, from the Debian console font packages (PSF1/PSF2, gzip):
    console-data         /usr/share/consolefonts/default8x16.psf.gz   8x16, code page 437 order
                         /usr/share/consolefonts/cp865-8x8.psf.gz     8x8,  code page 865 order
                         /usr/share/consolefonts/cp865-8x14.psf.gz    8x14, code page 865 order
    console-setup-linux  /usr/share/consolefonts/Uni2-VGA8.psf.gz     8x8,  with a Unicode table
                         /usr/share/consolefonts/Uni2-VGA14.psf.gz    8x14, with a Unicode table
  Code page 865 differs from 437 only at 9Bh, 9Dh and AFh (ø Ø ¤ instead of ¢ ¥ »); those
  three glyphs of the 8x8 and 8x14 sets are taken from the Uni2-VGA faces by their
  Unicode characters. The Uni2 faces are not used for whole sets: their Unicode tables
  stand in single-line box glyphs for the double-line ones and arrows for ▲▼, and lack
  the smileys and block elements.
  Default palette: data/vga-default-palette.txt (256 lines "red green blue", 6-bit).

Outputs (rewritten only when their contents change)
  data/fonts/font8x8.bin, font8x14.bin, font8x16.bin  raw tables, 256 glyphs, one byte per row
  data/Tarvik.Fnt                                       width 8, height 16 (16-bit LE), 4096 glyph bytes
  data/Default.pal                                      the default palette as a palette file
  dospc/video/rom_data.h, dospc/video/rom_data.cpp      the same tables as C++ arrays

Usage: tools/make_rom_data.py [--fonts DIR] [--check]
  --fonts DIR  where the .psf.gz files are (default /usr/share/consolefonts)
  --check      write nothing; exit 1 when a committed output differs from what would be made
"""

import argparse
import gzip
import os
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Code page 437 codes 00h-1Fh shown as graphic symbols; 00h is a blank.
CP437_LOW = [
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
CP437_DEL = 0x2302  # 7Fh: ⌂

# The codes where code page 865 has other characters than 437.
CP865_DIFFERENCES = (0x9B, 0x9D, 0xAF)


class InputError(Exception):
    pass


def cp437_to_unicode():
    table = CP437_LOW + [ord(bytes([c]).decode("cp437")) for c in range(0x20, 0x100)]
    table[0x7F] = CP437_DEL
    return table


class PsfFont:
    """A PSF1 or PSF2 console font: glyph bitmaps and, when present, the Unicode table."""

    def __init__(self, path):
        self.path = path
        try:
            with gzip.open(path, "rb") if path.endswith(".gz") else open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            raise InputError(f"{path}: {e.strerror or e}") from None
        if data[:2] == b"\x36\x04":
            self._parse_psf1(data)
        elif data[:4] == b"\x72\xb5\x4a\x86":
            self._parse_psf2(data)
        else:
            raise InputError(f"{path}: not a PSF font")

    def _need(self, data, end):
        if end > len(data):
            raise InputError(f"{self.path}: truncated")

    def _parse_psf1(self, data):
        self._need(data, 4)
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        self.width, self.height, self.bytes_per_glyph = 8, height, height
        self._need(data, 4 + count * height)
        self.glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        self.unicode = None
        if mode & 0x06:  # a Unicode table follows: 16-bit values, FFFEh starts sequences, FFFFh ends a glyph
            self.unicode, pos = [], 4 + count * height
            for _ in range(count):
                chars, in_sequence = [], False
                while True:
                    self._need(data, pos + 2)
                    (value,) = struct.unpack_from("<H", data, pos)
                    pos += 2
                    if value == 0xFFFF:
                        break
                    if value == 0xFFFE:
                        in_sequence = True
                    elif not in_sequence:
                        chars.append(value)
                self.unicode.append(chars)

    def _parse_psf2(self, data):
        self._need(data, 32)
        _version, header_size, flags, count, glyph_size, height, width = struct.unpack_from("<7I", data, 4)
        if (width + 7) // 8 * height != glyph_size:
            raise InputError(f"{self.path}: glyph size does not match {width}x{height}")
        self.width, self.height, self.bytes_per_glyph = width, height, glyph_size
        self._need(data, header_size + count * glyph_size)
        self.glyphs = [data[header_size + i * glyph_size:header_size + (i + 1) * glyph_size] for i in range(count)]
        self.unicode = None
        if flags & 0x01:  # UTF-8 table: FEh starts sequences, FFh ends a glyph
            self.unicode, pos = [], header_size + count * glyph_size
            for _ in range(count):
                chars, in_sequence = [], False
                while True:
                    self._need(data, pos + 1)
                    lead = data[pos]
                    if lead == 0xFF:
                        pos += 1
                        break
                    if lead == 0xFE:
                        in_sequence = True
                        pos += 1
                        continue
                    length = 1 if lead < 0x80 else 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
                    self._need(data, pos + length)
                    try:
                        char = data[pos:pos + length].decode("utf-8")
                    except UnicodeDecodeError:
                        raise InputError(f"{self.path}: bad UTF-8 in the Unicode table") from None
                    pos += length
                    if not in_sequence:
                        chars.append(ord(char))
                self.unicode.append(chars)

    def expect(self, width, height, count=256):
        if self.width != width or self.height != height or len(self.glyphs) < count:
            raise InputError(f"{self.path}: expected {count} glyphs of {width}x{height}, "
                             f"found {len(self.glyphs)} of {self.width}x{self.height}")

    def glyph_of(self, char):
        """The glyph whose Unicode list starts with `char` (its own character, not a stand-in)."""
        if self.unicode is None:
            raise InputError(f"{self.path}: has no Unicode table")
        for index, chars in enumerate(self.unicode):
            if chars and chars[0] == char:
                return self.glyphs[index]
        raise InputError(f"{self.path}: no glyph of its own for U+{char:04X}")


def build_fonts(fonts_dir, cp437):
    def load(name):
        return PsfFont(os.path.join(fonts_dir, name))

    default16 = load("default8x16.psf.gz")
    default16.expect(8, 16)
    # default8x16 carries a Unicode table too: it must put every code page 437 character
    # at its own code (00h, a blank, aside).
    if default16.unicode is None:
        raise InputError(f"{default16.path}: has no Unicode table to check its order")
    for code in range(1, 256):
        if cp437[code] not in default16.unicode[code]:
            raise InputError(f"{default16.path}: code {code:02X}h is not U+{cp437[code]:04X}")
    font16 = b"".join(default16.glyphs[:256])

    sets = {16: font16}
    for height in (8, 14):
        base = load(f"cp865-8x{height}.psf.gz")
        base.expect(8, height)
        patch = load(f"Uni2-VGA{height}.psf.gz")
        patch.expect(8, height)
        glyphs = list(base.glyphs[:256])
        for code in CP865_DIFFERENCES:
            glyphs[code] = patch.glyph_of(cp437[code])
        sets[height] = b"".join(glyphs)

    for height, table in sets.items():
        for code in (0x00, 0x20):
            if any(table[code * height:(code + 1) * height]):
                raise InputError(f"8x{height} set: code {code:02X}h is not blank")
    return sets


def read_palette(path):
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise InputError(f"{path}: {e}") from None
    entries = []
    for number, line in enumerate(lines, 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        fields = line.split()
        if len(fields) != 3 or not all(f.isdigit() and int(f) <= 63 for f in fields):
            raise InputError(f"{path}:{number}: expected three values 0-63")
        entries.append(tuple(int(f) for f in fields))
    if len(entries) != 256:
        raise InputError(f"{path}: expected 256 entries, found {len(entries)}")
    return entries


# The entries the pointer editor's screen is drawn with: its frames in dark grey 8 and
# light grey 7, its lines and text in white 15. The default palette has them already.
EDITOR_FRAME_COLOURS = {7: (42, 42, 42), 8: (21, 21, 21), 15: (63, 63, 63)}


def palette_file(palette):
    """The palette as a palette file: 256 lines of red, green, blue, each value two
    characters wide ("05", " 63") and the three separated by one blank, CR LF."""
    for index, rgb in EDITOR_FRAME_COLOURS.items():
        if tuple(palette[index]) != rgb:
            raise InputError(f"default palette: entry {index} is {palette[index]}, the editor needs {rgb}")
    value = lambda v: f"0{v}" if v < 10 else f" {v}"
    return "".join(" ".join(value(v) for v in rgb) + "\r\n" for rgb in palette).encode("ascii")


def char_comment(code, cp437):
    char = chr(cp437[code])
    shown = char if char.isprintable() and char not in " \\*/" else ""
    return f"/* {code:02X}h U+{cp437[code]:04X} {shown}".rstrip() + " */"


HEADER = """\
// The video BIOS ROM data: the 8x8, 8x14 and 8x16 character sets in code page 437 order,
// the default 256-colour palette, and the Unicode character of each code page 437 code.
// Generated by tools/make_rom_data.py (which names the sources); do not edit.
#pragma once

#include <cstdint>

namespace dospc::rom {

// 256 glyphs each; byte r of a glyph is pixel row r (top first), bit 7 the leftmost pixel.
extern const uint8_t kFont8x8[256 * 8];
extern const uint8_t kFont8x14[256 * 14];
extern const uint8_t kFont8x16[256 * 16];

// DAC entries 0-255 as loaded at a mode set: red, green, blue, 6-bit (0-63).
extern const uint8_t kDefaultPalette[256][3];

// Codes 01h-1Fh and 7Fh are the graphic symbols (☺ ... ▼, ⌂); 00h is U+0020 and FFh
// U+00A0, both blank on the screen.
extern const char32_t kCp437ToUnicode[256];

}  // namespace dospc::rom
"""


def make_cpp(sets, palette, cp437):
    out = ["// Generated by tools/make_rom_data.py (which names the sources); do not edit.",
           '#include "video/rom_data.h"', "", "namespace dospc::rom {", ""]
    for height in (8, 14, 16):
        table = sets[height]
        out.append(f"const uint8_t kFont8x{height}[256 * {height}] = {{")
        for code in range(256):
            rows = ", ".join(f"0x{b:02X}" for b in table[code * height:(code + 1) * height])
            out.append(f"    {char_comment(code, cp437)} {rows},")
        out += ["};", ""]
    out.append("const uint8_t kDefaultPalette[256][3] = {")
    for index in range(0, 256, 4):
        out.append("    " + " ".join(f"{{{r}, {g}, {b}}}," for r, g, b in palette[index:index + 4])
                   + f"  // {index}-{index + 3}")
    out += ["};", "", "const char32_t kCp437ToUnicode[256] = {"]
    for code in range(0, 256, 8):
        out.append("    " + " ".join(f"0x{cp437[c]:04X}," for c in range(code, code + 8))
                   + f"  // {code:02X}h-{code + 7:02X}h")
    out += ["};", "", "}  // namespace dospc::rom", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--fonts", default="/usr/share/consolefonts",
                        help="directory of the console fonts (Debian console-data, console-setup-linux)")
    parser.add_argument("--check", action="store_true", help="compare with the committed outputs, write nothing")
    args = parser.parse_args()

    cp437 = cp437_to_unicode()
    try:
        sets = build_fonts(args.fonts, cp437)
        palette = read_palette(os.path.join(ROOT, "data", "vga-default-palette.txt"))
        default_pal = palette_file(palette)
    except InputError as e:
        print(f"make_rom_data: {e}", file=sys.stderr)
        print("make_rom_data: the fonts come from the Debian packages console-data and "
              "console-setup-linux (apt-get install console-data console-setup-linux)", file=sys.stderr)
        return 2

    outputs = {
        "data/fonts/font8x8.bin": sets[8],
        "data/fonts/font8x14.bin": sets[14],
        "data/fonts/font8x16.bin": sets[16],
        "data/Tarvik.Fnt": struct.pack("<HH", 8, 16) + sets[16],
        "data/Default.pal": default_pal,
        "dospc/video/rom_data.h": HEADER.encode("utf-8"),
        "dospc/video/rom_data.cpp": make_cpp(sets, palette, cp437).encode("utf-8"),
    }
    stale = []
    for rel, content in outputs.items():
        path = os.path.join(ROOT, rel)
        try:
            with open(path, "rb") as f:
                if f.read() == content:
                    continue
        except FileNotFoundError:
            pass
        stale.append(rel)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            tmp = path + ".tmp"
            with open(tmp, "wb") as f:
                f.write(content)
            os.replace(tmp, path)
    if args.check:
        for rel in stale:
            print(f"make_rom_data: {rel} is out of date", file=sys.stderr)
        return 1 if stale else 0
    for rel in stale:
        print(f"wrote {rel}")
    if not stale:
        print("all outputs up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
