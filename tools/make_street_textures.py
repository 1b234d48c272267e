#!/usr/bin/env python3
"""Writes the street's textures under assets/Sprites/Street/ (PNG, no dependencies).

Road: one texture per road colour, covering a 10 m stretch of the 18.8 m road (the road tiles are
split every 10 m along the street, and each split repeats the texture): dashed lane lines between
the five lanes, solid kerb lines near both edges, and faint patches so the road is not one flat
grey. Sidewalk: its colour with a light kerb band along both long edges.

Obstacle: white (the material's colour shows through) with darker edges and a darker foot, so
boxes of one colour in a row read as separate pieces. Pit: light at its two long rims and dark in
the middle, the walls of a hole going down.

Usage: python3 tools/make_street_textures.py   (from the repository root; deterministic)
"""
import os
import random
import struct
import zlib

OUT = os.path.join("assets", "Sprites", "Street")
PX_PER_M = 20
ROAD_WIDTH = 18.8
CELL_LENGTH = 10.0
LANE_LINES = [-4.5, -1.5, 1.5, 4.5]
KERB_LINES = [-8.9, 8.9]
LINE_WIDTH = 0.18
DASH = (3.5, 6.5)  # metres of the 10 m cell along the street that carry a dash

ROADS = {
    "RoadEnv1": "#5d6570",
    "RoadEnv2": "#4f5966",
    "RoadEnv3": "#2a2438",
    "RoadCoral": "#7a4e5e",
    "RoadTeal": "#3f6e6a",
    "RoadViolet": "#4e4a7a",
    "RoadTest": "#6b7785",
}
SIDEWALKS = {
    "SidewalkEnv1": "#d9cbb4",
    "SidewalkEnv2": "#c9d3db",
    "SidewalkEnv3": "#4a4060",
}


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def write_png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def road(name, colour):
    base = rgb(colour)
    # Marks: a light warm grey that reads on dark and light roads alike.
    mark = mix(base, (235, 235, 225), 0.8)
    width = int(ROAD_WIDTH * PX_PER_M)
    height = int(CELL_LENGTH * PX_PER_M)
    rand = random.Random(name)
    patches = [(rand.uniform(-8, 8), rand.uniform(0, CELL_LENGTH), rand.uniform(0.6, 1.6), rand.choice([-1, 1]))
               for _ in range(5)]
    pixels = bytearray(width * height * 4)
    for py in range(height):
        z = (py + 0.5) / PX_PER_M
        for px in range(width):
            x = (px + 0.5) / PX_PER_M - ROAD_WIDTH / 2
            # Grain in metre blocks: variation without per-pixel noise (small files).
            block = random.Random(f"{name}:{px // 20}:{py // 20}")
            shade = block.uniform(-0.015, 0.015)
            for (cx, cz, r, sign) in patches:
                if (x - cx) ** 2 + (z - cz) ** 2 < r * r:
                    shade += 0.05 * sign
            c = mix(base, (0, 0, 0) if shade < 0 else (255, 255, 255), abs(shade))
            if any(abs(x - k) < LINE_WIDTH for k in KERB_LINES):
                c = mark
            elif DASH[0] <= z < DASH[1] and any(abs(x - k) < LINE_WIDTH / 2 for k in LANE_LINES):
                c = mark
            # PNG rows run from the top; the texture's v runs along +z from the bottom.
            i = ((height - 1 - py) * width + px) * 4
            pixels[i:i + 4] = bytes((c[0], c[1], c[2], 255))
    write_png(os.path.join(OUT, name + ".png"), width, height, pixels)


def sidewalk(name, colour):
    base = rgb(colour)
    kerb = mix(base, (255, 255, 255), 0.45) if sum(base) < 400 else mix(base, (90, 95, 105), 0.35)
    width = 6 * PX_PER_M
    height = int(CELL_LENGTH * PX_PER_M)
    pixels = bytearray(width * height * 4)
    for py in range(height):
        z = (py + 0.5) / PX_PER_M
        for px in range(width):
            x = (px + 0.5) / PX_PER_M
            c = kerb if x < 0.35 or x > 6 - 0.35 else base
            # Paving joints every 1.5 m.
            if abs((z % 1.5) - 0.75) > 0.72:
                c = mix(c, (0, 0, 0), 0.12)
            i = ((height - 1 - py) * width + px) * 4
            pixels[i:i + 4] = bytes((c[0], c[1], c[2], 255))
    write_png(os.path.join(OUT, name + ".png"), width, height, pixels)


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def obstacle(name):
    size = 64
    pixels = bytearray(size * size * 4)
    for py in range(size):
        v = (size - 1 - py + 0.5) / size  # 0 at the bottom of a side face
        for px in range(size):
            u = (px + 0.5) / size
            edge = min(u, 1 - u, v, 1 - v)
            light = 0.72 + 0.28 * smooth(edge / 0.09)
            if v < 0.16:
                light *= 0.78
            c = int(round(255 * light))
            i = (py * size + px) * 4
            pixels[i:i + 4] = bytes((c, c, c, 255))
    write_png(os.path.join(OUT, name + ".png"), size, size, pixels)


def pit(name):
    width, height = 64, 4
    pixels = bytearray(width * height * 4)
    for py in range(height):
        for px in range(width):
            u = (px + 0.5) / width
            depth = smooth(min(u, 1 - u) / 0.3)  # 0 at the rims, 1 from 30% in
            c = int(round(255 * (1.0 - 0.78 * depth)))
            i = (py * width + px) * 4
            pixels[i:i + 4] = bytes((c, c, c, 255))
    write_png(os.path.join(OUT, name + ".png"), width, height, pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    obstacle("ObstacleShade")
    pit("PitShade")
    for name, colour in ROADS.items():
        road(name, colour)
    for name, colour in SIDEWALKS.items():
        sidewalk(name, colour)


if __name__ == "__main__":
    main()
