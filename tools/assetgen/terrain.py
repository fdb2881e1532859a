"""Terrain pieces and parallax backgrounds of the ice and the fire stage.

Tiles are 32x32 native (64 world pixels at size 2); slopes rise 32 over 32 or,
for the long pieces, 32 over 64. Parallax pictures are 1000x300: the layer
stretches its texture to (width + 1000) by the view height, so 1000x300 shows
at exactly twice its size, like the sprites. They tile horizontally.
"""
import math

import pixel

ICE = {
    "cap": ["ffffff", "e8f4ff", "c8e0f8", "98c0e8"],
    "body": ["5878b8", "3c5894", "28406c", "1a2a50"],
    "line": "101c3c",
    "glow": "a0e0f8",
}
FIRE = {
    "cap": ["ffd040", "f87828", "d83818", "801808"],
    "body": ["6a3a1c", "4a2410", "36180a", "220c04"],
    "line": "140602",
    "glow": "ff9030",
}


def noise(x, y, seed):
    """Deterministic hash noise in [0, 1)."""
    n = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) / 4294967296.0


def body_pixel(x, y, pal, seed, fire):
    """Stone blocks: rows of 8, bricks of 16 offset every other row, shaded by noise."""
    row = y // 8
    bx = (x + (8 if row % 2 else 0)) % 16
    if y % 8 == 7 or bx == 15:
        return pixel.hexcolor(pal["line"])
    shade = 1 + (1 if noise(x // 4, y // 4, seed) > 0.6 else 0)
    if y % 8 == 0 or bx == 0:
        shade = 0
    if fire and noise(x, y, seed + 9) > 0.985:
        return pixel.hexcolor(pal["glow"])
    if not fire and noise(x, y, seed + 9) > 0.98:
        return pixel.hexcolor(pal["cap"][1])
    return pixel.hexcolor(pal["body"][shade])


def surface(img, heights, pal, seed, fire):
    """Fill below heights[x] with the body and a 5-pixel cap along the surface."""
    px = img.load()
    w, h = img.size
    for x in range(w):
        top = heights[x]
        for y in range(max(0, top), h):
            depth = y - top
            if depth < 5:
                cap = pal["cap"]
                wob = 1 if noise(x, 0, seed) > 0.5 else 0
                if depth + wob < 4:
                    idx = min(3, depth)
                else:
                    idx = 3
                px[x, y] = pixel.hexcolor(cap[idx])
            elif depth == 5 and (noise(x, 1, seed) > 0.5):
                # drips of the cap into the body
                px[x, y] = pixel.hexcolor(pal["cap"][3])
            else:
                px[x, y] = body_pixel(x, y, pal, seed, fire)


def tiles(pal, fire):
    out = {}
    g = pixel.new(32, 32)
    surface(g, [0] * 32, pal, 1, fire)
    out["ground"] = g
    f = pixel.new(32, 32)
    px = f.load()
    for y in range(32):
        for x in range(32):
            px[x, y] = body_pixel(x, y, pal, 2, fire)
    out["groundFill"] = f
    up = pixel.new(32, 32)
    surface(up, [31 - x for x in range(32)], pal, 3, fire)
    out["slopeUp"] = up
    out["slopeDown"] = up.transpose(0)
    longup = pixel.new(64, 32)
    surface(longup, [31 - x // 2 for x in range(64)], pal, 4, fire)
    out["slopeUpLong"] = longup
    out["slopeDownLong"] = longup.transpose(0)
    wall = pixel.new(32, 32)
    px = wall.load()
    for y in range(32):
        for x in range(32):
            if x < 3 or x > 28:
                px[x, y] = pixel.hexcolor(pal["cap"][1 if (x in (0, 31)) else 2])
            else:
                # vertical seams so the wall reads differently from the ground
                bx = x % 10
                if bx == 9 or (y + (5 if (x // 10) % 2 else 0)) % 16 == 15:
                    px[x, y] = pixel.hexcolor(pal["line"])
                else:
                    px[x, y] = pixel.hexcolor(pal["body"][1 + (1 if noise(x // 3, y // 3, 5) > 0.55 else 0)])
    out["wall"] = wall
    # Runs of one tile as one picture, so a level draws its terrain with far
    # fewer sprites: fill in 2x2 and 4x4 blocks, caps in rows, walls in columns.
    for name, w, h in (("groundFill", 2, 2), ("groundFill", 4, 4), ("ground", 2, 1), ("ground", 4, 1),
                       ("wall", 1, 2), ("wall", 1, 4)):
        block = pixel.new(32 * w, 32 * h)
        for j in range(h):
            for i in range(w):
                block.paste(out[name], (32 * i, 32 * j))
        out["%s%d" % (name, max(w, h))] = block
    plat = pixel.new(64, 16)
    surface(plat, [0] * 64, pal, 6, fire)
    px = plat.load()
    for x in range(64):
        # tapered underside
        cut = 16 - int(3 * (1 - abs(x - 31.5) / 32.0) ** 0.5) - 10
        for y in range(16):
            if y > 16 - cut and (x < 4 or x > 59):
                px[x, y] = (0, 0, 0, 0)
    out["platform"] = pixel.outline(plat.crop((0, 0, 64, 16)), pixel.hexcolor(pal["line"]))
    # Lip hanging under a wall: the wall's face with a ragged fringe (icicles or
    # drips), all inside its 20 rows so what is drawn is what stops a body.
    lip = pixel.new(32, 20)
    px = lip.load()
    wpx = wall.load()
    points = ((4, 18), (11, 15), (19, 18), (26, 16))  # (column, bottom row) of each point
    for x in range(32):
        bottom = 11 + (2 if noise(x // 3, 7, 11) > 0.5 else 0)
        for c, low in points:
            bottom = max(bottom, low - 3 * abs(x - c))
        for y in range(bottom + 1):
            px[x, y] = wpx[x, y] if y < 11 else pixel.hexcolor(pal["cap"][1 if abs(y - bottom) < 2 else 2])
    out["lip"] = pixel.outline(lip, pixel.hexcolor(pal["line"]))
    return out


# ---------------------------------------------------------------- parallax

W, H = 1000, 300


def ridge(x, seed, base, amp, waves):
    """A gentle skyline height that repeats every W pixels (whole waves only)."""
    v = 0.0
    for i, k in enumerate(waves):
        phase = noise(i, seed, 3) * 2 * math.pi
        v += math.sin(2 * math.pi * k * x / W + phase) / (1 + i * 0.6)
    return int(base - amp * v)


def peak_list(seed, n, hmin, hmax):
    out = []
    for i in range(n):
        pos = (i + noise(i, seed, 1) * 0.6) * W / n
        h = hmin + (hmax - hmin) * noise(i, seed, 2)
        slope = 0.55 + 0.6 * noise(i, seed, 4)
        out.append((pos, h, slope))
    return out


def peak_height(x, peaks, seed):
    """Highest of the triangular peaks at x (distances wrap, so the picture tiles)."""
    best, side = 0.0, 0
    for pos, h, slope in peaks:
        d = (x - pos) % W
        if d > W / 2:
            d -= W
        v = h - slope * abs(d)
        if v > best:
            best, side = v, (1 if d > 0 else -1)
    jag = 2 * noise(int(x) // 3, 0, seed)
    return best + jag, side


def layer_peaks(img, seed, base, n, hmin, hmax, light, dark, cap=None, cap_frac=0.3):
    """Mountains: lit left faces, shaded right faces, optional caps near the tops."""
    px = img.load()
    peaks = peak_list(seed, n, hmin, hmax)
    lc, dc = pixel.hexcolor(light), pixel.hexcolor(dark)
    cc = pixel.hexcolor(cap) if cap else None
    for x in range(W):
        hgt, side = peak_height(x, peaks, seed)
        top = int(base - hgt)
        snow = int(base - hgt * (1 - cap_frac)) if cc else -1
        for y in range(max(0, top), H):
            if cc and y < snow + 2 * noise(x // 2, y // 3, seed):
                px[x, y] = cc if side < 0 else pixel.lerp(cc, dc, 0.35)
            else:
                px[x, y] = lc if side < 0 else dc


def band_fill(img, top_col, bottom_col, y0, y1, bands=8):
    px = img.load()
    for y in range(y0, y1):
        t = min(bands - 1, (y - y0) * bands // max(1, (y1 - y0))) / float(bands - 1)
        col = pixel.lerp(pixel.hexcolor(top_col), pixel.hexcolor(bottom_col), t)
        for x in range(W):
            px[x, y] = col


def layer_ridge(img, seed, base, amp, waves, col, cap=None, cap_depth=0):
    px = img.load()
    c = pixel.hexcolor(col)
    cc = pixel.hexcolor(cap) if cap else None
    for x in range(W):
        top = ridge(x, seed, base, amp, waves)
        for y in range(max(0, top), H):
            px[x, y] = cc if cc and y - top < cap_depth else c


def ice_mountains():
    img = pixel.new(W, H)
    band_fill(img, "0c1640", "7ab0e0", 0, H, 10)
    px = img.load()
    # aurora ribbons
    for x in range(W):
        y = int(60 + 18 * math.sin(2 * math.pi * 3 * x / W) + 8 * math.sin(2 * math.pi * 7 * x / W))
        for d in range(10):
            if 0 <= y + d < H:
                base = px[x, y + d]
                px[x, y + d] = pixel.lerp(base, (120, 240, 220, 255), 0.35 if d in (3, 4, 5, 6) else 0.15)
    for i in range(260):
        x, y = int(noise(i, 1, 7) * W), int(noise(i, 2, 7) * 200)
        px[x, y] = (255, 255, 255, 255)
    layer_peaks(img, 1, 230, 5, 90, 170, "6f98cc", "4870a8", "f4fcff", 0.35)
    layer_peaks(img, 2, 260, 9, 50, 100, "3c5894", "28406c", "c8e0f8", 0.3)
    layer_ridge(img, 3, 275, 8, [4, 11, 23], "1a2a50", "ffffff", 3)
    return img


def ice_cave():
    img = pixel.new(W, H)
    band_fill(img, "050a1c", "1c3a6c", 0, H, 8)
    px = img.load()
    # crystal columns far back
    for i in range(14):
        cx = int((i + 0.5) * W / 14)
        wdt = 10 + int(noise(i, 9, 11) * 14)
        for y in range(H):
            for x in range(cx - wdt // 2, cx + wdt // 2):
                px[x % W, y] = (26, 48, 96, 255) if x < cx else (20, 36, 76, 255)
    for i in range(70):
        x0 = int(noise(i, 3, 11) * W)
        length = 20 + int(noise(i, 4, 11) * 80)
        width = 4 + int(noise(i, 5, 11) * 8)
        for y in range(length):
            half = width * (1 - y / float(length)) / 2
            for x in range(int(x0 - half), int(x0 + half) + 1):
                col = (168, 216, 240, 255) if x < x0 else (88, 140, 200, 255)
                px[x % W, y] = col
    layer_peaks(img, 4, 300, 16, 30, 70, "28406c", "1a2a50", "a0d0f0", 0.2)
    return img


def fire_volcano():
    img = pixel.new(W, H)
    band_fill(img, "1a0604", "e05818", 0, H, 10)
    px = img.load()
    for i in range(200):
        x, y = int(noise(i, 1, 17) * W), int(noise(i, 2, 17) * 200)
        px[x, y] = (255, 200, 64, 255) if i % 3 else (255, 255, 200, 255)
    layer_peaks(img, 5, 250, 4, 110, 170, "5a2410", "3a160a")
    # flat glowing craters and lava streams down the big peaks
    for pos, h, slope in peak_list(5, 4, 110, 170):
        top = int(250 - h + 10)
        for x in range(int(pos) - 9, int(pos) + 10):
            pixel.rect(img, x % W, top, x % W, top + 1, (255, 208, 64, 255))
        for k, dirn in ((0, -1), (1, 1)):
            x = pos + dirn * 2
            for y in range(top, 250):
                x += dirn * (0.6 + 0.5 * noise(y // 4, k, 23)) / slope * 0.9
                pixel.rect(img, int(x) % W, y, int(x) % W + 1, y, (248, 120, 40, 255))
                if y % 3 == 0:
                    pixel.rect(img, int(x) % W, y, int(x) % W, y, (255, 208, 64, 255))
    layer_peaks(img, 6, 285, 10, 30, 70, "2a1008", "1c0a04")
    layer_ridge(img, 7, 288, 6, [5, 12, 25], "140602", "f87828", 2)
    return img


def fire_cavern():
    img = pixel.new(W, H)
    band_fill(img, "0c0402", "4a1c0a", 0, H, 8)
    px = img.load()
    for k in range(5):
        x0 = int((k + 0.5) * W / 5 + noise(k, 1, 19) * 60)
        for y in range(H):
            wob = int(2 * math.sin(y * 0.15 + k))
            for x in range(x0 - 5 + wob, x0 + 6 + wob):
                d = abs(x - x0 - wob)
                px[x % W, y] = (255, 232, 120, 255) if d < 2 else (248, 120, 40, 255) if d < 4 else (200, 56, 24, 255)
    peaks = peak_list(8, 18, 20, 60)
    for x in range(W):
        hgt, side = peak_height(x, peaks, 8)
        for y in range(0, int(20 + hgt)):
            px[x, y] = (58, 26, 12, 255) if side < 0 else (34, 14, 6, 255)
    layer_peaks(img, 9, 300, 14, 25, 60, "3a160a", "220c04", "f87828", 0.08)
    return img


def build(root):
    for name, pal, fire in (("ice", ICE, False), ("fire", FIRE, True)):
        for piece, img in tiles(pal, fire).items():
            pixel.save(img, root, "sprites/terrain/%s/%s.png" % (name, piece))
    pixel.save(ice_mountains(), root, "sprites/backgrounds/ice/iceMountains.png")
    pixel.save(ice_cave(), root, "sprites/backgrounds/ice/iceCave.png")
    pixel.save(fire_volcano(), root, "sprites/backgrounds/fire/fireVolcano.png")
    pixel.save(fire_cavern(), root, "sprites/backgrounds/fire/fireCavern.png")
