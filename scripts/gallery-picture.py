#!/usr/bin/env python3
"""Makes the picture of the sample gallery in the top README: each scene of the
gallery shown headless by the client (RZ_SAMPLE_SCENE, --frames, --screenshot),
reduced to a fifth of its size, in the index's order, six to a row.
    scripts/gallery-picture.py [CLIENT] [OUT]
CLIENT defaults to build/run/app/rozodaru (scripts/run-sample.sh builds it), OUT to
samples/gallery.png. Run from the repository's root."""
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

FRAMES = 150  # two and a half seconds at 60 frames a second: every scene in motion
SHRINK = 5  # 640 x 960 frames become 128 x 192
COLUMNS = 6
GAP = 8
BACKGROUND = (16, 18, 26)


def scene_names(index_lua):
    """The gallery's scenes in the index's order, from its names list."""
    with open(index_lua) as f:
        found = re.search(r"names = \{([^}]*)\}", f.read())
    if not found:
        sys.exit("gallery-picture.py: no scene names in " + index_lua)
    return re.findall(r'"(\w+)"', found.group(1))


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG, not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit("gallery-picture.py: %s is not an 8-bit RGB or RGBA PNG" % path)
            step = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up = previous[i]
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                corner = previous[i - step] if i >= step else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row) if step == 3 else bytes(b for i, b in enumerate(row) if i % 4 != 3))
        previous = row
    return width, height, rows


def shrink(width, height, rows):
    """The picture a SHRINK-th of its size, each pixel the mean of its square."""
    out = []
    for y in range(height // SHRINK):
        sums = [0] * (width * 3)
        for row in rows[y * SHRINK:(y + 1) * SHRINK]:
            for i, b in enumerate(row):
                sums[i] += b
        line = bytearray()
        for x in range(width // SHRINK):
            for c in range(3):
                total = sum(sums[(x * SHRINK + k) * 3 + c] for k in range(SHRINK))
                line.append(total // (SHRINK * SHRINK))
        out.append(bytes(line))
    return width // SHRINK, height // SHRINK, out


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    client = sys.argv[1] if len(sys.argv) > 1 else "build/run/app/rozodaru"
    out = sys.argv[2] if len(sys.argv) > 2 else "samples/gallery.png"
    names = scene_names("samples/bundle/script/gallery/index.lua")
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            shot = os.path.join(work, name + ".png")
            env = dict(os.environ, RZ_SAMPLE_SCENE=name)
            run = subprocess.run([client, "--quiet", "--frames", str(FRAMES), "--screenshot", shot, "--documents",
                                  os.path.join(work, "Documents")], env=env, stdout=subprocess.DEVNULL)
            if run.returncode != 0 or not os.path.exists(shot):
                sys.exit("gallery-picture.py: the %s scene ended with status %d" % (name, run.returncode))
            tiles.append(shrink(*read_png(shot)))
            print("gallery-picture.py: %s" % name, flush=True)
    tile_w, tile_h = tiles[0][0], tiles[0][1]
    lines = (len(tiles) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * tile_w + (COLUMNS + 1) * GAP, lines * tile_h + (lines + 1) * GAP
    canvas = [bytearray(bytes(BACKGROUND) * width) for _ in range(height)]
    for n, (_, _, rows) in enumerate(tiles):
        left, top = GAP + (n % COLUMNS) * (tile_w + GAP), GAP + (n // COLUMNS) * (tile_h + GAP)
        for y, row in enumerate(rows):
            canvas[top + y][left * 3:(left + tile_w) * 3] = row
    write_png(out, width, height, [bytes(row) for row in canvas])
    print("gallery-picture.py: %s, %d x %d" % (out, width, height))


if __name__ == "__main__":
    main()
