#!/usr/bin/env python3
"""Compares two folders of the gallery's PNGs (tools/screens.sh) pixel by pixel.

usage: tools/pixel_diff.py BEFORE_DIR AFTER_DIR

One line a picture: the largest difference of a colour channel (0..255), how many pixels differ at all
and how many by more than 8; then the largest over all. Reads the 8-bit RGB/RGBA, non-interlaced PNGs
the game writes (any zlib level)."""
import pathlib
import struct
import sys
import zlib


def read_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    i, idat, width, height, channels = 8, b"", 0, 0, 0
    while i < len(data):
        n = struct.unpack(">I", data[i:i + 4])[0]
        kind, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, f"{path}: unsupported PNG"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        i += 12 + n
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride if f else 0):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 0xFF
            elif f == 2:
                line[x] = (line[x] + b) & 0xFF
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def main():
    before, after = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    worst = 0
    for path in sorted(before.glob("*.png")):
        other = after / path.name
        if not other.exists():
            print(f"{path.name}: missing in {after}")
            continue
        w0, h0, c0, a = read_png(path)
        w1, h1, c1, b = read_png(other)
        if (w0, h0) != (w1, h1):
            print(f"{path.name}: sizes differ ({w0}x{h0} vs {w1}x{h1})")
            continue
        largest = differing = visible = 0
        for ra, rb in zip(a, b):
            if ra == rb and c0 == c1:
                continue
            for x in range(w0):
                d = max(abs(ra[x * c0 + k] - rb[x * c1 + k]) for k in range(3))
                if d:
                    differing += 1
                    visible += d > 8
                    largest = max(largest, d)
        worst = max(worst, largest)
        print(f"{path.name}: max {largest}, {differing} pixels differ, {visible} by more than 8")
    print(f"largest difference over all: {worst}")


if __name__ == "__main__":
    main()
