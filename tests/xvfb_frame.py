#!/usr/bin/env python3
"""Reads what a virtual X display shows, from the screen file Xvfb keeps with -fbdir (XWD format).

  xvfb_frame.py shot SCREEN X Y W H OUT   writes that part of the screen to OUT (binary PPM)
  xvfb_frame.py next SCREEN X Y W H OUT   the same, once that part has changed twice (two new frames
                                          drawn there since the call); exits 1 when it stays still for
                                          20 s
  xvfb_frame.py colour SCREEN X Y W H RRGGBB
                                          exits 0 when most of that box has that colour (within 40)
  xvfb_frame.py same A B                  exits 0 when the two pictures are alike (the same size, and
                                          under 5 % of their pixels differ by more than 48); prints
                                          the share that differs
"""
import struct
import sys
import time


def read_screen(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack_from(">25I", data)
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    colours = fields[19]
    if bits_per_pixel != 32 or byte_order != 0:
        sys.exit(f"xvfb_frame: {path}: {bits_per_pixel} bits per pixel, byte order {byte_order}: not read here")
    return data, header_size + 12 * colours, width, height, bytes_per_line


def region(path, x, y, w, h):
    """Rows of the box as bytes, three (R, G, B) per pixel."""
    data, start, width, height, stride = read_screen(path)
    if x < 0 or y < 0 or x + w > width or y + h > height:
        sys.exit(f"xvfb_frame: box {x},{y} {w}x{h} outside the {width}x{height} screen")
    rows = []
    for row in range(y, y + h):
        line = data[start + row * stride + 4 * x: start + row * stride + 4 * (x + w)]
        rgb = bytearray(3 * w)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    return rows


def main(argv):
    command = argv[1]
    if command == "shot":
        x, y, w, h = map(int, argv[3:7])
        rows = region(argv[2], x, y, w, h)
        with open(argv[7], "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows))
        return 0
    if command == "next":
        x, y, w, h = map(int, argv[3:7])
        rows = region(argv[2], x, y, w, h)
        changes, give_up = 0, time.monotonic() + 20
        while changes < 2:
            if time.monotonic() > give_up:
                print("xvfb_frame: the screen stood still for 20 s")
                return 1
            time.sleep(0.02)
            now = region(argv[2], x, y, w, h)
            if now != rows:
                rows, changes = now, changes + 1
        with open(argv[7], "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (w, h) + b"".join(rows))
        return 0
    if command == "colour":
        x, y, w, h = map(int, argv[3:7])
        want = bytes.fromhex(argv[7])
        pixels = b"".join(region(argv[2], x, y, w, h))
        near = sum(1 for i in range(0, len(pixels), 3)
                   if all(abs(pixels[i + c] - want[c]) <= 40 for c in range(3)))
        return 0 if near * 2 > w * h else 1
    if command == "same":
        pictures = []
        for path in argv[2:4]:
            with open(path, "rb") as f:
                magic, size, _, pixels = f.read().split(b"\n", 3)
                pictures.append((size, pixels))
        (size_a, a), (size_b, b) = pictures
        if size_a != size_b:
            print(f"sizes differ: {size_a.decode()} and {size_b.decode()}")
            return 1
        differing = sum(1 for i in range(0, len(a), 3) if max(abs(a[i + c] - b[i + c]) for c in range(3)) > 48)
        share = differing / (len(a) // 3)
        print(f"{100 * share:.1f} % of the pixels differ")
        return 0 if share < 0.05 else 1
    sys.exit(f"xvfb_frame: unknown command {command}")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
