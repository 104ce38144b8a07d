#!/usr/bin/env python3
"""Writes label.bmp: an 8-bit grey 400 x 120 label with an expiration date in dot-matrix print.

The dots are drawn from a 5 x 7 dot-matrix font of the digits and the full stop."""
import struct
import sys

GLYPHS = {
    "0": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
}
TEXT = "2027.12.31"
W, H = 400, 120
PITCH, DOT = 6, 2  # pixels between dot centres, dot radius


def main(path):
    img = [[235] * W for _ in range(H)]
    x0, y0 = 30, 40
    for i, ch in enumerate(TEXT):
        rows = GLYPHS[ch]
        for r, bits in enumerate(rows):
            for c, bit in enumerate(bits):
                if bit != "1":
                    continue
                cx = x0 + i * 6 * PITCH + c * PITCH
                cy = y0 + r * PITCH
                for y in range(cy - DOT, cy + DOT + 1):
                    for x in range(cx - DOT, cx + DOT + 1):
                        if (x - cx) ** 2 + (y - cy) ** 2 <= DOT * DOT:
                            img[y][x] = 30
    row = (W + 3) // 4 * 4
    off = 14 + 40 + 256 * 4
    size = off + row * H
    out = bytearray()
    out += b"BM" + struct.pack("<IHHI", size, 0, 0, off)
    out += struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, row * H, 2835, 2835, 256, 0)
    for i in range(256):
        out += bytes((i, i, i, 0))
    for y in range(H - 1, -1, -1):  # bottom row first
        out += bytes(img[y]) + bytes(row - W)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "label.bmp")
