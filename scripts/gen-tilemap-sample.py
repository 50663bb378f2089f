#!/usr/bin/env python3
"""Makes the gallery's tile maps: an orthogonal map of 16 x 16 tiles and an
isometric map of 32 x 16 diamonds, each with its tile image, zlib base64 tile
data and an object group of markers.
    gen-tilemap-sample.py OUTDIR
writes OUTDIR/gallery-ortho.tmx, gallery-iso.tmx, gallery-ortho.png and
gallery-iso.png."""
import base64
import os
import struct
import sys
import zlib

# grass, water, stone, sand
COLOURS = [(70, 150, 60), (50, 100, 200), (130, 130, 140), (210, 190, 120)]


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ortho_pixel(x, y):
    r, g, b = COLOURS[x // 16]
    edge = x % 16 in (0, 15) or y in (0, 15)
    shade = 0.75 if edge else 1.0
    return (int(r * shade), int(g * shade), int(b * shade), 255)


def iso_pixel(x, y):
    r, g, b = COLOURS[x // 32]
    dx, dy = abs(x % 32 - 15.5) / 16, abs(y - 7.5) / 8
    inside = dx + dy <= 1.0
    shade = 0.75 if dx + dy > 0.85 else 1.0
    return (int(r * shade), int(g * shade), int(b * shade), 255) if inside else (0, 0, 0, 0)


def tile_data(gids):
    return base64.b64encode(zlib.compress(struct.pack("<%dI" % len(gids), *gids), 9)).decode()


def ortho_gid(x, y):
    # A lake in the middle, stone paths across, sand around the lake.
    d = ((x - 20) ** 2) / 64 + ((y - 15) ** 2) / 36
    if d < 1:
        return 2
    if d < 1.6:
        return 4
    if x % 10 == 0 or y % 10 == 0:
        return 3
    return 1


def iso_gid(x, y):
    return 2 if (x + y) % 7 == 0 else (3 if x == y else 1)


def document(orientation, width, height, tw, th, image, iw, gid, objects):
    gids = [gid(x, y) for y in range(height) for x in range(width)]
    objs = "\n".join('  <object name="%s" type="marker" x="%d" y="%d" width="%d" height="%d"/>' % o for o in objects)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.0" orientation="%s" width="%d" height="%d" tilewidth="%d" tileheight="%d">\n'
            ' <properties><property name="title" value="%s map"/></properties>\n'
            ' <tileset firstgid="1" name="ground" tilewidth="%d" tileheight="%d">\n'
            '  <image source="%s" width="%d" height="%d"/>\n'
            ' </tileset>\n'
            ' <layer name="ground" width="%d" height="%d">\n'
            '  <data encoding="base64" compression="zlib">%s</data>\n'
            ' </layer>\n'
            ' <objectgroup name="markers">\n%s\n </objectgroup>\n'
            '</map>\n') % (orientation, width, height, tw, th, orientation, tw, th, image, iw, th, width, height,
                           tile_data(gids), objs)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "gallery-ortho.png"), "wb") as f:
        f.write(png(64, 16, ortho_pixel))
    with open(os.path.join(out, "gallery-iso.png"), "wb") as f:
        f.write(png(128, 16, iso_pixel))
    with open(os.path.join(out, "gallery-ortho.tmx"), "w") as f:
        f.write(document("orthogonal", 40, 30, 16, 16, "gallery-ortho.png", 64, ortho_gid,
                         [("house", 48, 48, 16, 16), ("tree", 400, 320, 16, 16), ("well", 560, 96, 16, 16)]))
    with open(os.path.join(out, "gallery-iso.tmx"), "w") as f:
        f.write(document("isometric", 16, 16, 32, 16, "gallery-iso.png", 128, iso_gid,
                         [("tower", 64, 64, 16, 16), ("gate", 160, 128, 16, 16)]))


if __name__ == "__main__":
    main()
