"""Charge glow, shots and their impacts, explosions, pick-ups and the fader picture."""
import math

import pixel

WHITE = (255, 255, 255, 255)
PALE_Y = (255, 250, 200, 255)
YELLOW = (255, 232, 72, 255)
AMBER = (255, 176, 40, 255)
ORANGE = (240, 112, 24, 255)
RED = (200, 48, 24, 255)
SMOKE = (120, 112, 120, 255)
SMOKE_D = (72, 64, 76, 255)
CYAN = (48, 216, 240, 255)
PALE_C = (176, 244, 255, 255)


def a(color, alpha):
    return (color[0], color[1], color[2], alpha)


def line(img, x0, y0, x1, y1, color):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    for i in range(n + 1):
        t = i / n
        pixel.rect(img, int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)),
                   int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t)), color)


# ---------------------------------------------------------------- charge glow

def charge_frames(second):
    size = 64
    c = size / 2
    rng = pixel.Rng(7 if second else 3)
    count = 22 if second else 14
    motes = [(rng.uniform(0, 2 * math.pi), rng.randint(0, 3)) for _ in range(count)]
    if second:
        head, tail, ring_col, aura = WHITE, YELLOW, AMBER, YELLOW
    else:
        head, tail, ring_col, aura = WHITE, PALE_C, CYAN, CYAN
    frames = []
    for f in range(4):
        img = pixel.new(size, size)
        pulse = (0, 1, 2, 1)[f]
        pixel.ring(img, c, c, 20, 29 + pulse, a(aura, 36 + 12 * pulse))
        pixel.ring(img, c, c, 27 + pulse, 29 + pulse, a(ring_col, 150 + 40 * pulse))
        if second:
            pixel.ring(img, c, c, 21 - pulse, 22.5 - pulse, a(PALE_Y, 170))
        for angle, phase in motes:
            step = (f + phase) % 4
            r = 29 - step * 5
            x, y = c + r * math.cos(angle), c + r * math.sin(angle)
            x2, y2 = c + (r + 6) * math.cos(angle), c + (r + 6) * math.sin(angle)
            line(img, x2, y2, x, y, a(tail, 230))
            pixel.disc(img, x, y, 1.3 if second else 1.1, head)
        frames.append(img)
    return frames


# ---------------------------------------------------------------- shots

def blob(img, cx, cy, rx, ry, layers):
    """Concentric ellipses from the outside in: layers = [(scale, colour), ...]."""
    px = img.load()
    w, h = img.size
    for scale, col in layers:
        ax, ay = rx * scale, ry * scale
        for y in range(h):
            for x in range(w):
                dx, dy = (x + 0.5 - cx) / ax, (y + 0.5 - cy) / ay
                if dx * dx + dy * dy <= 1.0:
                    px[x, y] = col


def small_shot():
    frames = []
    for f in range(2):
        img = pixel.new(10, 8)
        blob(img, 5, 4, 4.6 - 0.4 * f, 3.6 - 0.3 * f,
             [(1.0, AMBER), (0.8, YELLOW), (0.5, PALE_Y), (0.28, WHITE)])
        frames.append(img)
    return frames


def trail_shot(w, h, ball_r, tail_len, n_streaks, seed):
    rng = pixel.Rng(seed)
    streaks = [(rng.uniform(-0.8, 0.8), rng.uniform(0.5, 1.0)) for _ in range(n_streaks)]
    frames = []
    cx, cy = w - ball_r - 2, h / 2
    for f in range(4):
        img = pixel.new(w, h)
        for i, (dy, length) in enumerate(streaks):
            flick = ((f + i) % 4) / 4.0
            ln = tail_len * (length * (0.75 + 0.25 * flick))
            y = cy + dy * ball_r
            for k in range(int(ln)):
                t = k / max(1, ln)
                col = WHITE if t < 0.25 else YELLOW if t < 0.55 else AMBER if t < 0.8 else ORANGE
                thick = max(0.6, (1 - t) * ball_r * 0.45)
                pixel.disc(img, cx - ball_r * 0.3 - k, y, thick, col)
        wob = (0, 0.5, 1.0, 0.5)[f]
        blob(img, cx, cy, ball_r + wob, ball_r * 0.85 + wob,
             [(1.0, AMBER), (0.86, YELLOW), (0.62, PALE_Y), (0.38, WHITE)])
        frames.append(img)
    return frames


def impact(size, n, max_r, seed, color_core=WHITE, color_ring=YELLOW, rays=8):
    rng = pixel.Rng(seed)
    c = size / 2
    angles = [2 * math.pi * k / rays + rng.uniform(-0.2, 0.2) for k in range(rays)]
    frames = []
    for f in range(n):
        t = f / max(1, n - 1)
        img = pixel.new(size, size)
        r = 2 + (max_r - 2) * t
        if t < 0.5:
            pixel.disc(img, c, c, max_r * (0.5 - t) * 1.2 + 1.5, color_core)
        pixel.ring(img, c, c, r - 1.6 * (1 - t) - 0.8, r, a(color_ring, int(255 * (1 - 0.6 * t))))
        for ang in angles:
            r0, r1 = r * 0.55, r * 0.55 + max_r * 0.35 * (1 - t)
            line(img, c + r0 * math.cos(ang), c + r0 * math.sin(ang),
                 c + r1 * math.cos(ang), c + r1 * math.sin(ang), a(PALE_Y, int(255 * (1 - 0.7 * t))))
        frames.append(img)
    return frames


# ---------------------------------------------------------------- explosions

def explosion(size, n, seed, puffs, max_r):
    rng = pixel.Rng(seed)
    c = size / 2
    blobs = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.2, 1.0), rng.uniform(0.5, 1.0))
             for _ in range(puffs)]
    frames = []
    for f in range(n):
        t = f / (n - 1)
        img = pixel.new(size, size)
        if f == 0:
            pixel.disc(img, c, c, max_r * 0.3, WHITE)
            frames.append(img)
            continue
        grow = min(1.0, t * 2.2)
        for ang, dist, rad in blobs:
            x = c + math.cos(ang) * dist * max_r * 0.55 * grow
            y = c + math.sin(ang) * dist * max_r * 0.55 * grow - t * max_r * 0.25
            r = rad * max_r * 0.42 * (0.6 + 0.6 * grow) * (1.0 - 0.35 * max(0, t - 0.6))
            if t < 0.55:
                layers = [(1.0, RED), (0.82, ORANGE), (0.6, AMBER), (0.38, YELLOW), (0.18, WHITE)]
                keep = 1.0 - t * 0.9
                layers = [(s, col) for s, col in layers if s <= 1.0 and (s > 0.3 or keep > 0.6)]
            elif t < 0.8:
                layers = [(1.0, SMOKE_D), (0.75, SMOKE), (0.45, ORANGE)]
            else:
                fade = int(255 * (1 - t) * 3.5) if t > 0.85 else 220
                layers = [(1.0, a(SMOKE_D, max(60, min(255, fade)))),
                          (0.6, a(SMOKE, max(60, min(255, fade))))]
            for s, col in layers:
                pixel.disc(img, x, y, max(0.8, r * s), col)
        frames.append(img)
    return frames


# ---------------------------------------------------------------- drops

def capsule_drop(length, radius, body, glow, frames=4):
    out = []
    for f in range(frames):
        img = pixel.new(16, 16)
        cx, cy = 8, 9 + (0, -1, -1, 0)[f]
        x0, x1 = cx - length / 2, cx + length / 2
        pixel.capsule(img, x0, cy, x1, cy, radius + 1, (40, 48, 88, 255))
        pixel.capsule(img, x0, cy, x1, cy, radius, (200, 210, 230, 255))
        pixel.capsule(img, x0 + radius * 0.8, cy, x1 - radius * 0.8, cy, radius, body)
        pixel.capsule(img, x0 + radius * 0.8, cy - radius * 0.35, x1 - radius * 0.8,
                      cy - radius * 0.35, max(0.6, radius * 0.35), glow)
        if f == 2:
            pixel.rect(img, int(x0 + radius + 1), int(cy - radius + 1), int(x0 + radius + 1),
                       int(cy - radius + 1), WHITE)
        out.append(img)
    return out


HEART = [
    ".RR.RR.",
    "RWRRRRR",
    "RRRRRRR",
    ".RRRRR.",
    "..RRR..",
    "...R...",
]


def heart_drop():
    out = []
    pal = {"R": (232, 40, 72, 255), "W": WHITE}
    dark = {"R": (168, 24, 56, 255), "W": (255, 200, 210, 255)}
    for f in range(4):
        img = pixel.new(16, 16)
        g = pixel.grid_image(HEART, pal if f in (0, 1) else dark)
        if f == 1:
            g = g.resize((g.width + 2, g.height + 2), 0)
        g = pixel.outline(g, (48, 8, 24, 255))
        pixel.paste(img, g, 8 - g.width // 2, 9 - g.height // 2)
        out.append(img)
    return out


def extra_life_drop(hero_head):
    out = []
    for f in range(4):
        img = pixel.new(16, 16)
        head = pixel.outline(hero_head, (12, 18, 48, 255))
        pixel.paste(img, head, 0, 1 + (0, 0, 1, 1)[f] - 1)
        if f == 2:
            pixel.rect(img, 4, 2, 4, 2, WHITE)
            pixel.rect(img, 3, 3, 5, 3, a(WHITE, 180))
        out.append(img)
    return out


def build(root, hero_head):
    frames = {
        "sprites/rovanCharge/charge": charge_frames(False),
        "sprites/rovanCharge/secondCharge": charge_frames(True),
        "sprites/shots/small": small_shot(),
        "sprites/shots/smallImpact": impact(16, 3, 7, 11, rays=6),
        "sprites/shots/medium": trail_shot(28, 18, 6.5, 14, 5, 21),
        "sprites/shots/mediumImpact": impact(32, 6, 14, 12),
        "sprites/shots/strong": trail_shot(48, 30, 11, 28, 7, 31),
        "sprites/shots/strongImpact": impact(48, 6, 22, 13, rays=12),
        "sprites/effects/smallExplosion": explosion(40, 8, 41, 7, 16),
        "sprites/effects/bigExplosion": explosion(64, 11, 42, 12, 28),
        "sprites/drops/smallLife": capsule_drop(6, 2.6, (232, 56, 88, 255), (255, 170, 190, 255)),
        "sprites/drops/bigLife": capsule_drop(9, 3.8, (232, 56, 88, 255), (255, 170, 190, 255)),
        "sprites/drops/smallAmmo": capsule_drop(6, 2.6, (56, 200, 96, 255), (180, 255, 200, 255)),
        "sprites/drops/bigAmmo": capsule_drop(9, 3.8, (56, 200, 96, 255), (180, 255, 200, 255)),
        "sprites/drops/heart": heart_drop(),
        "sprites/drops/extraLife": extra_life_drop(hero_head),
    }
    for folder, imgs in frames.items():
        pixel.save_frames(imgs, root, folder)
    pixel.save(pixel.new(800, 600, (0, 0, 0, 255)), root, "sprites/fader/black.png")
    return frames
