#!/usr/bin/env python3
"""Makes data/pm2logo.bmp, the sprite editor's title picture: an 8-bit BMP of 600x300
pixels whose palette is the default VGA palette (data/vga-default-palette.txt), so that
the title screen's text colours keep their usual look. Drawn from scratch here: a blue
gradient, the name in large pixel letters with a shadow, and a strip of painted cells.
Run: python3 tools/make_logo.py
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
W, H = 600, 300

# 5x7 letters, one string per row, '#' = ink.
LETTERS = {
    'P': ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    'I': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"],
    'X': ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'O': [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    ' ': ["....."] * 7,
}


def read_palette():
    pal = []
    with open(os.path.join(ROOT, 'data', 'vga-default-palette.txt')) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            r, g, b = (int(v) for v in line.split())
            pal.append((r * 255 // 63, g * 255 // 63, b * 255 // 63))
    assert len(pal) == 256
    return pal


def draw():
    px = [[0] * W for _ in range(H)]
    # Background: the default palette's blue ring (entries 32..55 hold hues; 104..111
    # are dark blues). A vertical ramp through the dark blue shades.
    ramp = [176, 177, 178, 179, 180, 181, 182, 183]  # darkest blues of the palette
    for y in range(H):
        c = ramp[min(len(ramp) - 1, y * len(ramp) // H)]
        for x in range(W):
            px[y][x] = c
    # The name in 10x10-pixel blocks with a dark shadow.
    text, scale = "PIXMOLD II", 9
    width = len(text) * 6 * scale
    x0, y0 = (W - width) // 2, 60

    def letters(dx, dy, colour):
        for i, ch in enumerate(text):
            for row, bits in enumerate(LETTERS[ch]):
                for col, b in enumerate(bits):
                    if b != '#':
                        continue
                    for yy in range(scale - 1):
                        for xx in range(scale - 1):
                            x = x0 + dx + (i * 6 + col) * scale + xx
                            y = y0 + dy + row * scale + yy
                            if 0 <= x < W and 0 <= y < H:
                                px[y][x] = colour
    letters(4, 4, 0)
    letters(0, 0, 14)
    # A strip of painted cells under the name: the 16 bright colours, like a palette.
    cell = 18
    strip_y = 170
    strip_x = (W - 16 * (cell + 2)) // 2
    for i in range(16):
        c = 32 + i * 3 if i else 15
        for yy in range(cell):
            for xx in range(cell):
                px[strip_y + yy][strip_x + i * (cell + 2) + xx] = c
    # A small sprite (a smiling face) drawn in cells of 6 pixels.
    face = ["..####..", ".######.", "##.##.##", "########", "#.####.#", "##....##", ".######.",
            "..####.."]
    fx, fy = (W - 8 * 6) // 2, 210
    for row, bits in enumerate(face):
        for col, b in enumerate(bits):
            if b == '#':
                for yy in range(5):
                    for xx in range(5):
                        px[fy + row * 6 + yy][fx + col * 6 + xx] = 44
    return px


def write_bmp(path, px, pal):
    row_bytes = (W + 3) & ~3
    image = bytearray()
    for y in range(H - 1, -1, -1):  # rows bottom-up
        image += bytes(px[y]) + bytes(row_bytes - W)
    offset = 14 + 40 + 256 * 4
    header = struct.pack('<2sIHHI', b'BM', offset + len(image), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in pal)
    with open(path, 'wb') as f:
        f.write(header + info + palette + image)


if __name__ == '__main__':
    out = os.path.join(ROOT, 'data', 'pm2logo.bmp')
    write_bmp(out, draw(), read_palette())
    print('wrote', out)
