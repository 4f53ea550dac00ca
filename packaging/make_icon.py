#!/usr/bin/env python3
# Draws the program's icon (assets/Icon.png, 256x256): the conveyor's two yellow chevrons on
# a dark rounded square with a green track stripe, in the game's palette. Run it again after a
# change: python3 packaging/make_icon.py
import math, struct, zlib, pathlib

SIZE = 256
PANEL = (0x1E, 0x27, 0x2E)
TRACK = (0x00, 0xB8, 0x94)
CHEVRON = (0xFF, 0xC9, 0x3C)
OUTLINE = (0x8A, 0x5A, 0x00)


def inside_rounded(x, y, r=48, pad=8):
    lo, hi = pad, SIZE - 1 - pad
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi


def chevron_distance(x, y, tip_y):
    # Distance to a "^" of two arms meeting at (128, tip_y), 70 wide each side, 60 down.
    best = 1e9
    for sx in (-1, 1):
        ax, ay, bx, by = 128, tip_y, 128 + sx * 70, tip_y + 60
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - (ax + t * dx), y - (ay + t * dy)))
    return best


rows = []
for y in range(SIZE):
    row = bytearray([0])
    for x in range(SIZE):
        if not inside_rounded(x, y):
            row += bytes((0, 0, 0, 0))
            continue
        color = PANEL
        if abs(x - 128) < 62:
            color = TRACK
        d = min(chevron_distance(x, y, 52), chevron_distance(x, y, 122))
        if d < 20:
            color = OUTLINE
        if d < 14:
            color = CHEVRON
        row += bytes(color) + b"\xff"
    rows.append(bytes(row))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
(pathlib.Path(__file__).parent.parent / "assets" / "Icon.png").write_bytes(png)
