#!/usr/bin/env python3
"""Draws the colour picker's sprite sheet: the panel, the hue ring, the
saturation-brightness disc with its overlay and shadow, and the slider knob,
each sized to where the picker places it, as one PNG and its frame list.
    gen-colour-picker-sheet.py OUTDIR
writes OUTDIR/CCControlColourPickerSpriteSheet.png and .plist."""
import colorsys
import math
import os
import struct
import sys
import zlib

SHEET = "CCControlColourPickerSpriteSheet"
TEX_W, TEX_H = 512, 512

# The panel is 206 x 186. The hue picker sits at (8, 8) in it and the disc at
# (28, 28): a 170 ring and a 130 disc then share the centre (95, 93), which is
# (-10, 0) from the panel's centre, the point the hue ring measures from.
# The knob goes on the ring at radius 170 / 2 - 15 = 70, inside the band
# (59, 80) that the ring takes touches in.
FRAMES = [  # name, x, y, w, h
    ("menuColourPanelBackground.png", 0, 0, 206, 186),
    ("huePickerBackground.png", 208, 0, 170, 170),
    ("colourPicker.png", 380, 0, 12, 12),
    ("colourPickerBackground.png", 0, 188, 130, 130),
    ("colourPickerOverlay.png", 132, 188, 130, 130),
    ("colourPickerShadow.png", 264, 188, 130, 130),
]


def panel(x, y, w, h):
    edge = min(x, y, w - 1 - x, h - 1 - y)
    return (90, 90, 96, 255) if edge < 2 else (44, 44, 50, 235)


def hue_ring(x, y, w, h):
    dx, dy = x + 0.5 - w / 2, h / 2 - (y + 0.5)
    r = math.hypot(dx, dy)
    if r < 58 or r > 82:
        return (0, 0, 0, 0)
    # The picker reads the hue as the angle from the centre plus 180 degrees.
    hue = (math.degrees(math.atan2(dy, dx)) + 180) % 360
    red, green, blue = colorsys.hsv_to_rgb(hue / 360, 1, 1)
    return (round(red * 255), round(green * 255), round(blue * 255), 255)


def knob(x, y, w, h):
    r = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    if r > 6:
        return (0, 0, 0, 0)
    return (255, 255, 255, 255) if r > 4 else (0, 0, 0, 255) if r > 3 else (0, 0, 0, 0)


def in_disc(x, y, w, h):
    return math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) <= w / 2


def disc(x, y, w, h):
    # White, tinted to the hue by the picker.
    return (255, 255, 255, 255) if in_disc(x, y, w, h) else (0, 0, 0, 0)


def ramp(t):
    return max(0.0, min(1.0, t))


def overlay(x, y, w, h):
    # Saturation falls from the box's left edge (35) to its right (100): white shows.
    if not in_disc(x, y, w, h):
        return (0, 0, 0, 0)
    return (255, 255, 255, round(255 * ramp((x - 35) / 65)))


def shadow(x, y, w, h):
    # Brightness rises from the box's bottom (35 from the bottom) to its top: black fades.
    if not in_disc(x, y, w, h):
        return (0, 0, 0, 0)
    from_bottom = h - 1 - y
    return (0, 0, 0, round(255 * (1 - ramp((from_bottom - 35) / 65))))


PAINTERS = [panel, hue_ring, knob, disc, overlay, shadow]


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def plist():
    frames = ""
    for name, x, y, w, h in FRAMES:
        frames += (f"<key>{name}</key><dict><key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>"
                   f"<key>offset</key><string>{{0,0}}</string><key>rotated</key><false/>"
                   f"<key>sourceSize</key><string>{{{w},{h}}}</string></dict>\n")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0"><dict>\n<key>frames</key><dict>\n' + frames + '</dict>\n'
            '<key>metadata</key><dict><key>format</key><integer>2</integer>'
            f'<key>textureFileName</key><string>{SHEET}.png</string>'
            f'<key>size</key><string>{{{TEX_W},{TEX_H}}}</string></dict>\n</dict></plist>\n')


def main():
    out = sys.argv[1]
    pixels = bytearray(TEX_W * TEX_H * 4)
    for (name, fx, fy, w, h), paint in zip(FRAMES, PAINTERS):
        for y in range(h):
            for x in range(w):
                i = ((fy + y) * TEX_W + fx + x) * 4
                pixels[i:i + 4] = bytes(paint(x, y, w, h))
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, SHEET + ".png"), "wb") as f:
        f.write(png(TEX_W, TEX_H, pixels))
    with open(os.path.join(out, SHEET + ".plist"), "w") as f:
        f.write(plist())


if __name__ == "__main__":
    main()
