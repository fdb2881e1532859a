"""Boss heads for the stage-select portraits and the boss intro.

Each boss is drawn with flat shapes in a 48-unit square scaled to the wanted
size, then outlined. Bosses face left. The frame number animates eyes, flames
and breath for the intro loop.
"""
import math

from PIL import Image, ImageDraw

import pixel

NAMES = ["marevok", "glacior", "bulwarko", "pyrodon", "skarrow", "klaxor", "voltrix", "Lurkane"]

# background pair (top, bottom) for portraits and stage pictures
THEMES = [
    ("0c3c48", "20a0a0"),   # marevok: sea
    ("1c2c5c", "a8d8f0"),   # glacior: ice
    ("302418", "8c6838"),   # bulwarko: fortress
    ("3a0c08", "e05818"),   # pyrodon: fire
    ("281040", "9058d8"),   # skarrow: sky
    ("302808", "c8a020"),   # klaxor: bells
    ("180c38", "6048e0"),   # voltrix: storm
    ("081810", "306040"),   # Lurkane: marsh
]

H = pixel.hexcolor


class Pen:
    def __init__(self, img, k):
        self.img = img
        self.k = k
        self.d = ImageDraw.Draw(img)

    def poly(self, pts, col):
        self.d.polygon([(x * self.k, y * self.k) for x, y in pts], fill=H(col) if isinstance(col, str) else col)

    def ell(self, x0, y0, x1, y1, col):
        self.d.ellipse([x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1],
                       fill=H(col) if isinstance(col, str) else col)

    def box(self, x0, y0, x1, y1, col):
        self.d.rectangle([x0 * self.k, y0 * self.k, x1 * self.k - 1, y1 * self.k - 1],
                         fill=H(col) if isinstance(col, str) else col)


def glacior(p, f):
    p.ell(0, 30, 48, 62, "7aa8d8")
    p.ell(18, 32, 48, 62, "4870a8")
    for i, x in enumerate((2, 10, 34, 42)):
        p.poly([(x, 36), (x + 3, 26 - (i % 2) * 3), (x + 6, 36)], "e8f8ff")
    p.ell(9, 8, 39, 40, "d8f0ff")
    p.ell(23, 10, 39, 40, "a8d0f0")
    for i in range(5):
        x = 11 + i * 5
        p.poly([(x, 12), (x + 2.5, 1 + (i % 2) * 3), (x + 5, 12)], "f4fcff")
        p.poly([(x + 2.5, 12), (x + 2.5, 3 + (i % 2) * 3), (x + 5, 12)], "a0e0f8")
    p.ell(10, 18, 32, 38, "6090c8")
    p.poly([(7, 15), (12, 19), (17, 16), (22, 20), (27, 16), (33, 20), (36, 15), (30, 12), (12, 12)], "ffffff")
    glow = ["30d8f0", "80f0ff", "ffffff", "80f0ff"][f % 4]
    p.box(12, 21, 17, 24, glow)
    p.box(21, 21, 26, 24, glow)
    p.poly([(12, 29), (28, 29), (26, 35), (14, 35)], "102040")
    for x in (14, 18, 22):
        p.poly([(x, 29), (x + 2, 33), (x + 4, 29)], "ffffff")
    p.poly([(12, 30), (6, 40), (3, 46), (8, 41), (14, 33)], "f4fcff")
    p.poly([(28, 30), (31, 40), (30, 46), (33, 40), (31, 30)], "f4fcff")


def pyrodon(p, f):
    flick = [0, 2, 1, 3][f % 4]
    for i in range(5):
        x = 26 + i * 4
        h = 8 + ((i + flick) % 3) * 4
        p.poly([(x, 18), (x + 2, 18 - h), (x + 5, 18)], "f87828")
        p.poly([(x + 1, 18), (x + 2.5, 22 - h * 0.7), (x + 4, 18)], "ffd040")
    p.ell(22, 26, 52, 60, "801808")
    p.poly([(32, 14), (42, 0), (40, 14)], "4a2410")
    p.poly([(38, 16), (48, 6), (44, 18)], "4a2410")
    p.poly([(2, 26), (8, 18), (22, 12), (38, 12), (46, 24), (40, 36), (20, 36), (4, 32)], "d83818")
    p.poly([(8, 19), (22, 13), (36, 13), (30, 17), (12, 21)], "f87828")
    p.poly([(4, 31), (20, 34), (40, 34), (38, 42), (18, 44), (6, 38)], "801808")
    p.poly([(4, 31), (30, 33), (28, 36), (6, 35)], "2a0804")
    for x in (6, 11, 16, 21):
        p.poly([(x, 31), (x + 2, 35), (x + 4, 31.5)], "fff0d0")
    p.ell(6, 22, 9, 25, "2a0804")
    eye = ["ffd040", "fff080", "ffffff", "fff080"][f % 4]
    p.poly([(20, 19), (28, 18), (26, 22), (20, 22)], eye)
    p.box(22, 19, 24, 22, "2a0804")
    if f % 2:
        p.ell(2, 15, 6, 19, "a09890")
        p.ell(0, 10, 3, 13, "c8c0b8")


def marevok(p, f):
    p.ell(2, 32, 46, 62, "0c6c78")
    p.poly([(24, 0), (40, 14), (26, 12)], "90f0e0")
    p.ell(8, 6, 40, 40, "20a0a0")
    p.ell(26, 8, 40, 40, "148088")
    p.box(8, 19, 32, 27, "0c3c48")
    p.box(10, 21, 30, 25, ["f05050", "ff8080", "ffd0d0", "ff8080"][f % 4])
    p.ell(12, 30, 22, 38, "90f0e0")
    p.ell(4, 10, 9, 15, "d0fff8")


def bulwarko(p, f):
    p.box(0, 34, 48, 48, "5a4428")
    p.box(2, 30, 14, 44, "8c6838")
    p.box(34, 30, 46, 44, "8c6838")
    p.box(10, 6, 38, 40, "a08050")
    p.box(26, 6, 38, 40, "7a5c34")
    p.box(10, 18, 34, 24, "302418")
    p.box(12, 20, 30, 22, ["f08020", "ffb040", "fff0a0", "ffb040"][f % 4])
    for x, y in ((12, 9), (35, 9), (12, 36), (35, 36), (3, 32), (43, 32)):
        p.box(x, y, x + 2, y + 2, "e0c8a0")
    p.box(14, 28, 30, 32, "5a4428")


def skarrow(p, f):
    p.ell(8, 32, 48, 62, "583088")
    for i in range(4):
        p.poly([(34, 12 + i * 4), (48, 2 + i * 6), (40, 18 + i * 4)], "c8a0e8" if i % 2 else "9058d8")
    p.ell(12, 8, 42, 40, "9058d8")
    p.ell(28, 12, 42, 40, "7040b0")
    p.poly([(14, 20), (0, 28), (14, 30)], "f8c840")
    p.poly([(14, 27), (2, 28), (14, 30)], "b88820")
    p.ell(18, 16, 26, 24, "ffffff")
    p.ell(19, 18, 23, 22, ["d02030", "ff4050", "ff8090", "ff4050"][f % 4])


def klaxor(p, f):
    p.ell(4, 34, 44, 62, "6a5410")
    p.poly([(14, 2), (18, 10), (12, 10)], "302808")
    p.poly([(34, 2), (36, 10), (30, 10)], "302808")
    p.poly([(8, 40), (12, 12), (36, 12), (40, 40)], "c8a020")
    p.poly([(26, 12), (36, 12), (40, 40), (30, 40)], "9a7a18")
    p.box(10, 20, 38, 24, "302808")
    p.ell(14, 26, 32, 42, "302808")
    p.ell(17, 29, 29, 39, ["fff090", "ffffff", "fff090", "c8a020"][f % 4])
    p.ell(20, 32, 26, 36, "302808")
    p.box(14, 16, 19, 19, "fff8a0")
    p.box(27, 16, 32, 19, "fff8a0")


def voltrix(p, f):
    p.ell(4, 34, 44, 62, "30207a")
    for sx in (8, 30):
        p.poly([(sx, 12), (sx + 4, 4), (sx + 2, 4), (sx + 8, -2), (sx + 5, 6), (sx + 7, 6), (sx + 3, 12)],
               "fff8a0" if f % 2 == 0 else "e8c020")
    p.ell(8, 10, 40, 42, "6048e0")
    p.ell(26, 12, 40, 42, "4030b0")
    p.poly([(10, 22), (20, 20), (18, 25), (10, 25)], "fff8a0")
    p.poly([(24, 20), (32, 22), (32, 25), (26, 25)], "fff8a0")
    p.poly([(14, 32), (18, 30), (22, 33), (26, 30), (30, 32), (28, 35), (16, 35)], "180c38")
    if f % 2:
        p.poly([(2, 20), (6, 24), (3, 25), (7, 30)], "fff8a0")


def lurkane(p, f):
    p.poly([(24, 0), (44, 20), (48, 48), (0, 48), (6, 18)], "102018")
    p.poly([(24, 0), (44, 20), (48, 48), (30, 48), (34, 20)], "081008")
    p.ell(10, 14, 36, 40, "000000")
    glow = ["60f080", "a0ffb0", "60f080", "30a050"][f % 4]
    p.poly([(12, 22), (19, 24), (12, 26)], glow)
    p.poly([(22, 24), (29, 22), (29, 26)], glow)
    p.poly([(14, 32), (28, 32), (24, 35), (18, 35)], "306040")


DRAW = [marevok, glacior, bulwarko, pyrodon, skarrow, klaxor, voltrix, lurkane]
OUTLINE = (10, 10, 20, 255)


def head(index, size, frame=0):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    DRAW[index](Pen(img, size / 48.0), frame)
    return pixel.outline(img, OUTLINE)


def gradient(w, h, top, bottom):
    img = pixel.new(w, h)
    px = img.load()
    t, b = H(top), H(bottom)
    for y in range(h):
        # stepped bands instead of a smooth blend: reads as pixel art
        band = (y * 6) // h / 5.0
        col = pixel.lerp(t, b, band)
        for x in range(w):
            px[x, y] = col
    return img


def portrait(index, frame=0):
    """48x48 stage-select portrait with its own frame."""
    top, bottom = THEMES[index]
    img = gradient(48, 48, top, bottom)
    face = head(index, 44, frame)
    pixel.paste(img, face, 2, 4)
    pixel.frame_box(img, 0, 0, 47, 47, (16, 20, 40, 255))
    pixel.frame_box(img, 1, 1, 46, 46, (176, 188, 216, 255))
    pixel.frame_box(img, 2, 2, 45, 45, (16, 20, 40, 255))
    return img


def spark_ring(img, cx, cy, r, col, n, phase):
    for i in range(n):
        a = 2 * math.pi * i / n + phase
        pixel.disc(img, cx + r * math.cos(a), cy + r * math.sin(a), 1.2, col)
