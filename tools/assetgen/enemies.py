"""The ordinary enemies, their projectiles and the block builder's pieces.

Shape-built pixel art in the hero's manner: small palettes, every layer with
its own one-pixel dark outline, drawn at size 2 by the game. Enemies face
left. Each folder is one animator state; the feet stay on one row per
character and the canvas centre is the entity position, so the collider of
the prefab sits centred on the canvas.
"""
import math

import pixel

H = pixel.hexcolor
FOLDER = "sprites/enemies"


class Canvas:
    """One frame built from outlined layers, back to front."""

    def __init__(self, w, h, outline):
        self.img = pixel.new(w, h)
        self.k = H(outline)

    def layer(self, draw):
        lay = pixel.new(*self.img.size)
        draw(lay)
        self.img.alpha_composite(pixel.outline(lay, self.k))

    def flat(self, draw):
        """Effects drawn over the outlined body, without an outline of their own."""
        draw(self.img)


def ellipse(img, cx, cy, rx, ry, col):
    px = img.load()
    w, h = img.size
    for y in range(max(0, int(cy - ry - 1)), min(h, int(cy + ry + 2))):
        for x in range(max(0, int(cx - rx - 1)), min(w, int(cx + rx + 2))):
            dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
            if dx * dx + dy * dy <= 1.0:
                px[x, y] = col


def shaded_ellipse(img, cx, cy, rx, ry, base, shade, light):
    ellipse(img, cx, cy, rx, ry, shade)
    ellipse(img, cx - 0.6, cy - 0.8, rx - 1.0, ry - 1.0, base)
    ellipse(img, cx - rx * 0.35, cy - ry * 0.4, max(1.0, rx * 0.35), max(0.8, ry * 0.25), light)


def flash(img, col=(255, 255, 255)):
    return pixel.tint_all(img, col)


def glow_orb(img, cx, cy, r, rim, mid, core):
    pixel.disc(img, cx, cy, r, rim)
    pixel.disc(img, cx, cy, r * 0.7, mid)
    pixel.disc(img, cx - r * 0.15, cy - r * 0.15, r * 0.38, core)


# ---------------------------------------------------------------- Lepron: a hopping gun-toad

LEP = {"K": "10281c", "B": "3ca04c", "b": "23683a", "L": "8ee07a", "Y": "f0e060", "y": "b89a30",
       "E": "f8fff0", "P": "182030", "G": "b8ffd8", "g": "40d0a0"}


def lepron(squash=0.0, lift=0, legs="stand", mouth=0, glow=0):
    """squash > 0 crouches, < 0 stretches; legs 'stand', 'tuck', 'reach'; mouth 0..2 open."""
    c = {k: H(v) for k, v in LEP.items()}
    cv = Canvas(32, 32, LEP["K"])
    feet = 26 - lift
    ry = 8.0 * (1.0 - 0.25 * squash)
    rx = 10.0 * (1.0 + 0.15 * squash)
    cy = feet - 3 - ry + (2 if legs == "tuck" else 0)
    cx = 16

    def back_leg(img):
        if legs == "stand":
            pixel.capsule(img, cx + 5, cy + ry - 2, cx + 8, feet - 1, 2.4, c["b"])
            pixel.rect(img, cx + 6, feet - 1, cx + 11, feet, c["b"])
        elif legs == "tuck":
            pixel.capsule(img, cx + 5, cy + ry - 2, cx + 9, cy + ry, 2.6, c["b"])
        else:
            pixel.capsule(img, cx + 5, cy + ry - 2, cx + 11, cy + ry + 5, 2.2, c["b"])
            pixel.rect(img, cx + 10, int(cy + ry + 5), cx + 13, int(cy + ry + 6), c["b"])

    def torso(img):
        shaded_ellipse(img, cx, cy, rx, ry, c["B"], c["b"], c["L"])
        ellipse(img, cx - 1, cy + ry * 0.45, rx * 0.7, ry * 0.4, c["Y"])
        ellipse(img, cx - 1, cy + ry * 0.6, rx * 0.55, ry * 0.22, c["y"])

    def front_leg(img):
        if legs == "stand":
            pixel.capsule(img, cx - 4, cy + ry - 2, cx - 6, feet - 1, 2.2, c["B"])
            pixel.rect(img, cx - 10, feet - 1, cx - 5, feet, c["B"])
        elif legs == "tuck":
            pixel.capsule(img, cx - 4, cy + ry - 2, cx - 8, cy + ry, 2.4, c["B"])
        else:
            pixel.capsule(img, cx - 4, cy + ry - 2, cx - 9, cy + ry + 4, 2.0, c["B"])

    def head(img):
        hx, hy = cx - rx + 3, cy - ry + 2
        pixel.disc(img, hx + 3, hy - 1, 3.6, c["B"])
        pixel.disc(img, hx + 3, hy - 1.5, 2.4, c["E"])
        pixel.rect(img, int(hx + 2), int(hy - 2), int(hx + 3), int(hy - 1), c["P"])
        # muzzle: a short barrel the shot leaves from
        mx, my = cx - rx - 1, cy + 1
        pixel.rect(img, int(mx - 2), int(my - 2 - mouth), int(mx + 3), int(my + 1 + mouth), c["b"])
        pixel.rect(img, int(mx - 2), int(my - 1 - mouth), int(mx - 1), int(my + mouth), c["P"])

    cv.layer(back_leg)
    cv.layer(torso)
    cv.layer(front_leg)
    cv.layer(head)
    if glow:
        cv.flat(lambda img: glow_orb(img, cx - rx - 4, cy + 0.5, 1.5 + glow, c["g"], c["G"], H("ffffff")))
    return cv.img


def lepron_frames():
    return {
        "idle": [lepron(squash=s) for s in (0.0, 0.1, 0.2, 0.1)],
        "startingJump": [lepron(squash=0.3), lepron(squash=0.6), lepron(squash=0.8, legs="stand"),
                         lepron(squash=-0.3, lift=2, legs="reach")],
        "jump": [lepron(squash=-0.3, lift=3, legs="reach"), lepron(squash=-0.2, lift=3, legs="reach")],
        "fall": [lepron(squash=0.0, lift=2, legs="tuck"), lepron(squash=0.1, lift=2, legs="tuck")],
        "shoot": [lepron(mouth=1), lepron(mouth=2, glow=1), lepron(mouth=2, glow=3, squash=0.2),
                  lepron(mouth=1, squash=0.1), lepron(mouth=0)],
    }


def lepron_bullet():
    c = {k: H(v) for k, v in LEP.items()}
    charging = []
    for f in range(6):
        img = pixel.new(12, 12)
        r = 1.5 + f * 0.7
        glow_orb(img, 6, 6, r, c["g"], c["G"], H("ffffff"))
        charging.append(img)
    fly = []
    for f in range(2):
        img = pixel.new(12, 12)
        glow_orb(img, 6, 6, 4.5 - 0.5 * f, c["g"], c["G"], H("ffffff"))
        pixel.rect(img, 9, 5 + f, 11, 5 + f, c["G"])
        fly.append(img)
    return {"charging": charging, "fly": fly}


# ---------------------------------------------------------------- throwers

FROST = {"K": "101c40", "B": "e8f4ff", "b": "a8c4e8", "L": "ffffff", "A": "5878c0", "a": "34488c",
         "E": "30d8f0", "S": "f4fcff", "s": "b0d0f0"}
EMBER = {"K": "2a0c06", "B": "d84818", "b": "8c2410", "L": "ff9838", "A": "6a2a12", "a": "40180a",
         "E": "fff080", "S": "ffe070", "s": "f07020"}


def thrower(pal, arm, ball=0.0, flame=0, crest=0):
    """arm 0 rest .. 1 raised behind .. 2 thrown forward; ball = held projectile radius."""
    c = {k: H(v) for k, v in pal.items()}
    cv = Canvas(32, 32, pal["K"])
    feet = 28
    cx, cy = 17, 19

    def back_arm(img):
        pixel.capsule(img, cx + 5, cy - 2, cx + 8, cy + 4, 2.0, c["a"])

    def torso(img):
        shaded_ellipse(img, cx, cy, 8.5, 8.0, c["B"], c["b"], c["L"])
        pixel.capsule(img, cx - 4, cy + 6, cx - 4, feet - 1, 2.4, c["A"])
        pixel.capsule(img, cx + 4, cy + 6, cx + 4, feet - 1, 2.4, c["a"])
        pixel.rect(img, cx - 8, feet - 1, cx - 2, feet, c["A"])
        pixel.rect(img, cx + 1, feet - 1, cx + 7, feet, c["a"])

    def head(img):
        hx, hy = cx - 3, cy - 10
        shaded_ellipse(img, hx, hy, 5.5, 5.0, c["B"], c["b"], c["L"])
        for i in range(3):
            x = hx - 3 + i * 3
            top = hy - 6 - ((i + crest) % 2) * 2
            pixel.capsule(img, x, hy - 3, x + 0.5, top, 1.0, c["A"] if i % 2 else c["a"])
        pixel.rect(img, int(hx - 4), int(hy - 1), int(hx - 2), int(hy), c["E"])
        pixel.rect(img, int(hx), int(hy - 1), int(hx + 1), int(hy), c["E"])
        pixel.rect(img, int(hx - 4), int(hy + 2), int(hx), int(hy + 2), c["a"])

    def front_arm(img):
        sx, sy = cx - 3, cy - 2
        if arm == 0:
            hand = (sx - 4, sy + 7)
        elif arm == 1:
            hand = (sx + 5, sy - 8)
        else:
            hand = (sx - 9, sy - 2)
        pixel.capsule(img, sx, sy, hand[0], hand[1], 2.1, c["A"])
        pixel.disc(img, hand[0], hand[1], 2.2, c["A"])

    def held(img):
        if ball <= 0:
            return
        sx, sy = cx - 3, cy - 2
        hand = (sx - 4, sy + 7) if arm == 0 else (sx + 5, sy - 8) if arm == 1 else (sx - 9, sy - 2)
        pixel.disc(img, hand[0], hand[1] - ball * 0.8, ball, c["S"])
        pixel.disc(img, hand[0] - ball * 0.3, hand[1] - ball, ball * 0.45, c["L"])
        if flame:
            for k in range(flame):
                pixel.rect(img, int(hand[0] - 1 + k), int(hand[1] - ball * 1.8 - k), int(hand[0] - 1 + k),
                           int(hand[1] - ball * 1.8 - k), c["E"])

    cv.layer(back_arm)
    cv.layer(torso)
    cv.layer(head)
    cv.layer(front_arm)
    cv.layer(held)
    return cv.img


def frostlob_frames():
    idle = [thrower(FROST, 0, crest=f) for f in (0, 0, 1, 1)]
    shoot = [thrower(FROST, 0, ball=1.5), thrower(FROST, 1, ball=2.0), thrower(FROST, 1, ball=2.5),
             thrower(FROST, 1, ball=3.0, crest=1), thrower(FROST, 1, ball=3.0),
             thrower(FROST, 2, ball=3.0), thrower(FROST, 2), thrower(FROST, 0)]
    return {"idle": idle, "shoot": shoot}


def emberwade_frames():
    idle = [thrower(EMBER, 0, crest=f, ball=1.0, flame=f % 2) for f in (0, 1, 0, 1)]
    windup = [thrower(EMBER, 1, ball=1.5 + 0.4 * i, flame=1 + i % 2) for i in range(5)]
    throw = [thrower(EMBER, 2, crest=i % 2) for i in range(2)]
    recover = [thrower(EMBER, 0, crest=i % 2, ball=0.6 + 0.1 * i, flame=i % 2) for i in range(9)]
    return {"idle": idle, "shoot": windup + throw + recover}


def snowball():
    c = {k: H(v) for k, v in FROST.items()}
    out = []
    for f in range(4):
        img = pixel.new(10, 10)
        pixel.disc(img, 5, 5, 4.2, c["K"])
        pixel.disc(img, 5, 5, 3.4, c["s"])
        pixel.disc(img, 4.6, 4.6, 2.6, c["S"])
        a = f * math.pi / 2
        pixel.rect(img, int(5 + 1.6 * math.cos(a)), int(5 + 1.6 * math.sin(a)),
                   int(5 + 1.6 * math.cos(a)), int(5 + 1.6 * math.sin(a)), c["L"])
        out.append(img)
    return out


def fireball():
    c = {k: H(v) for k, v in EMBER.items()}
    spark, fly = [], []
    for f in range(2):
        img = pixel.new(12, 12)
        glow_orb(img, 6, 6, 2.5 + f * 0.5, c["s"], c["S"], H("ffffff"))
        spark.append(img)
    for f in range(4):
        img = pixel.new(12, 12)
        for k in range(4):
            a = f * 0.8 + k * math.pi / 2
            pixel.disc(img, 6 + 3.4 * math.cos(a), 6 + 3.4 * math.sin(a), 1.6, c["s"])
        glow_orb(img, 6, 6, 4.2, c["B"], c["S"], H("ffffff"))
        fly.append(img)
    return {"spark": spark, "fly": fly}


# ---------------------------------------------------------------- Crawlix: a segmented rock crawler

CRAWL = {"K": "1a1024", "B": "7a58a8", "b": "4a3470", "L": "b898e0", "P": "e8d0ff", "A": "302040",
         "E": "ff5060", "G": "ffd040", "g": "f08020"}


def crawlix(curl=0.0, stretch=0.0, rear=0, mouth=0, step=0):
    c = {k: H(v) for k, v in CRAWL.items()}
    cv = Canvas(48, 40, CRAWL["K"])
    feet = 38
    n = 4
    base_y = feet - 16

    def segment_pos(i):
        t = i / (n - 1)
        x = 12 + i * (8.5 + stretch) - curl * 4 * i
        y = base_y + curl * 4 - curl * 5 * math.sin(math.pi * t) - (rear * 3 if i == 0 else 0)
        return x, y

    def legs(img):
        for i in range(n):
            x, y = segment_pos(i)
            off = ((i + step) % 2) * 2 - 1
            pixel.capsule(img, x, y + 8, x - 2 + off, feet - 1, 1.4, c["A"])

    def body(img):
        for i in reversed(range(1, n)):
            x, y = segment_pos(i)
            r = 6.5 + (0.5 if i == 1 else 0)
            shaded_ellipse(img, x, y - 1, r, 13.0, c["B"], c["b"], c["L"])
            pixel.rect(img, int(x - 1), int(y - 14), int(x + 1), int(y - 11), c["P"])
            pixel.rect(img, int(x - 4), int(y + 4), int(x + 3), int(y + 4), c["b"])

    def head(img):
        x, y = segment_pos(0)
        shaded_ellipse(img, x, y - 1, 7.5, 11.0, c["B"], c["b"], c["L"])
        pixel.rect(img, int(x - 5), int(y - 5), int(x - 3), int(y - 3), c["E"])
        pixel.capsule(img, x - 4, y - 10, x - 9, y - 15, 0.8, c["A"])
        mx, my = x - 7, y + 2
        pixel.rect(img, int(mx - 1), int(my - mouth), int(mx + 3), int(my + mouth), c["A"])
        if mouth:
            glow_orb(img, mx - 1, my, 1.2 + mouth * 0.8, c["g"], c["G"], H("ffffff"))

    cv.layer(legs)
    cv.layer(body)
    cv.layer(head)
    return cv.img


def crawlix_frames():
    return {
        "fall": [crawlix(curl=1.0), crawlix(curl=0.9)],
        "crawl": [crawlix(stretch=-1.0, step=0), crawlix(stretch=1.5, step=1), crawlix(stretch=0.5, step=0),
                  crawlix(step=1)],
        "idle": [crawlix(step=0), crawlix(step=0, stretch=0.3)],
        "attack": [crawlix(rear=1), crawlix(rear=2, mouth=1), crawlix(rear=2, mouth=2), crawlix(rear=1, mouth=1)],
    }


def crawlix_bullet():
    c = {k: H(v) for k, v in CRAWL.items()}
    out = []
    for f in range(2):
        img = pixel.new(14, 10)
        for k in range(3):
            pixel.disc(img, 7 + k * 2.2, 5 + (k + f) % 2 - 0.5, 2.2 - k * 0.5, c["g"])
        glow_orb(img, 5, 5, 3.4, c["g"], c["G"], H("ffffff"))
        out.append(img)
    return out


# ---------------------------------------------------------------- Rondak: a rolling spiked wheel

ROND = {"K": "201008", "B": "a06830", "b": "6a4018", "L": "d8a060", "S": "e0e0e8", "s": "8088a0",
        "E": "ffe040"}


def rondak(angle, cracked=0, lit=False):
    c = {k: H(v) for k, v in ROND.items()}
    cv = Canvas(24, 24, ROND["K"])
    cx, cy = 12, 12

    def spikes(img):
        for k in range(8):
            a = angle + k * math.pi / 4
            x0, y0 = cx + 6 * math.cos(a), cy + 6 * math.sin(a)
            x1, y1 = cx + 10.5 * math.cos(a), cy + 10.5 * math.sin(a)
            pixel.capsule(img, x0, y0, x1, y1, 1.1, c["S"] if k % 2 else c["s"])

    def ball(img):
        shaded_ellipse(img, cx, cy, 7.0, 7.0, c["B"], c["b"], c["L"])
        for k in range(3):
            a = angle + k * 2 * math.pi / 3
            pixel.capsule(img, cx, cy, cx + 5 * math.cos(a), cy + 5 * math.sin(a), 0.7, c["b"])
        pixel.disc(img, cx, cy, 1.8, c["E"] if lit else c["b"])
        for k in range(cracked):
            a = 0.7 + k * 2.1
            pixel.capsule(img, cx + 2 * math.cos(a), cy + 2 * math.sin(a), cx + 6.5 * math.cos(a),
                          cy + 6.5 * math.sin(a), 0.5, c["K"])

    cv.layer(spikes)
    cv.layer(ball)
    return cv.img


def rondak_frames():
    # Drawn turning clockwise, that is rolling right: its sprite is mirrored
    # when it rolls left.
    roll = [rondak(f * math.pi / 16) for f in range(8)]
    die = [rondak(0, 1, True), flash(rondak(0, 2, True)), rondak(0.1, 3, True), flash(rondak(0.2, 3, True)),
           rondak(0.3, 3, True), flash(rondak(0.3, 3, True))]
    return {"roll": roll, "die": die}


# ---------------------------------------------------------------- Cleavor: the block builder

CLEAV = {"K": "181410", "B": "5c7c3c", "b": "3a5226", "L": "94b860", "A": "a08050", "a": "6a5030",
         "E": "ff4020", "T": "f0e8d0", "S": "c8c8d0", "s": "70707c", "R": "908878", "r": "5c5448",
         "l": "c0b8a8"}


def cleavor(arm=0.0, lean=0, grin=0):
    """arm: 0 rest, -1 raised behind, 1 swung forward (left)."""
    c = {k: H(v) for k, v in CLEAV.items()}
    cv = Canvas(40, 40, CLEAV["K"])
    feet = 37
    cx, cy = 21 + lean, 22

    def legs(img):
        pixel.capsule(img, cx - 4, cy + 6, cx - 6, feet - 2, 3.0, c["b"])
        pixel.capsule(img, cx + 4, cy + 6, cx + 5, feet - 2, 3.0, c["b"])
        pixel.rect(img, cx - 11, feet - 2, cx - 3, feet, c["a"])
        pixel.rect(img, cx + 2, feet - 2, cx + 9, feet, c["a"])

    def back_arm(img):
        pixel.capsule(img, cx + 6, cy - 5, cx + 9, cy + 5, 2.6, c["b"])

    def torso(img):
        shaded_ellipse(img, cx, cy - 1, 10.0, 10.5, c["B"], c["b"], c["L"])
        pixel.rect(img, int(cx - 8), int(cy + 4), int(cx + 8), int(cy + 6), c["a"])
        pixel.rect(img, int(cx - 1), int(cy + 4), int(cx + 1), int(cy + 6), c["A"])

    def head(img):
        hx, hy = cx - 5, cy - 10
        shaded_ellipse(img, hx, hy, 6.0, 5.5, c["B"], c["b"], c["L"])
        pixel.rect(img, int(hx - 4), int(hy - 2), int(hx - 2), int(hy - 1), c["E"])
        pixel.rect(img, int(hx - 5), int(hy + 2), int(hx + 1), int(hy + 3 + grin), c["K"])
        for x in range(int(hx - 5), int(hx + 2), 2):
            pixel.rect(img, x, int(hy + 2), x, int(hy + 2), c["T"])
        pixel.capsule(img, hx + 2, hy - 4, hx + 5, hy - 9, 1.0, c["T"])

    def front_arm(img):
        sx, sy = cx - 6, cy - 4
        if arm < 0:
            hand = (sx + 6, sy - 9)
        elif arm > 0:
            hand = (sx - 12, sy + 2)
        else:
            hand = (sx - 4, sy + 9)
        pixel.capsule(img, sx, sy, hand[0], hand[1], 2.8, c["B"])
        pixel.disc(img, hand[0], hand[1], 3.2, c["A"])

    cv.layer(legs)
    cv.layer(back_arm)
    cv.layer(torso)
    cv.layer(head)
    cv.layer(front_arm)
    return cv.img


def cleavor_frames():
    attack = [cleavor(-0.5), cleavor(-1, lean=1), cleavor(-1, lean=2, grin=1), cleavor(1, lean=-2, grin=1),
              cleavor(1, lean=-2, grin=1), cleavor(1, lean=-1), cleavor(0.5), cleavor(0), cleavor(0), cleavor(0)]
    return {"idle": [cleavor(0), cleavor(0, grin=1)], "attack": attack}


def base_picture():
    c = {k: H(v) for k, v in CLEAV.items()}
    cv = Canvas(24, 22, CLEAV["K"])

    def pedestal(img):
        pixel.rect(img, 1, 1, 22, 13, c["r"])
        pixel.rect(img, 2, 1, 21, 3, c["l"])
        pixel.rect(img, 2, 4, 21, 11, c["R"])
        for x in (6, 12, 18):
            pixel.rect(img, x, 5, x, 10, c["r"])

    cv.layer(pedestal)
    return cv.img


def block(spikes=0):
    c = {k: H(v) for k, v in CLEAV.items()}
    cv = Canvas(20, 20, CLEAV["K"])

    def points(img):
        if not spikes:
            return
        for k in range(3):
            y = 5 + k * 5
            pixel.rect(img, 0, y - 1 + spikes % 2, 2, y + spikes % 2, c["S"])
            pixel.rect(img, 17, y - 1 + spikes % 2, 19, y + spikes % 2, c["s"])
            x = 5 + k * 5
            pixel.rect(img, x - 1 + spikes % 2, 0, x + spikes % 2, 2, c["S"])
            pixel.rect(img, x - 1 + spikes % 2, 17, x + spikes % 2, 19, c["s"])

    def stone(img):
        pixel.rect(img, 3, 3, 16, 16, c["r"])
        pixel.rect(img, 3, 3, 15, 15, c["R"])
        pixel.rect(img, 4, 4, 14, 5, c["l"])
        pixel.rect(img, 4, 4, 5, 14, c["l"])
        pixel.rect(img, 9, 8, 10, 11, c["r"])

    cv.layer(points)
    cv.layer(stone)
    return cv.img


# ---------------------------------------------------------------- Crusher: a hazard ram hanging over the path

CRUSH = {"K": "121014", "S": "8c8c98", "s": "545460", "L": "c8c8d4", "Y": "f0c020", "y": "a07810",
         "D": "302c34", "P": "e8e8f0", "R": "e03020"}


def crusher(lit=0):
    """A steel ram on a shaft, hazard-striped, with a row of points below; the
    canvas is tall so the bottom of the ram is the bottom of the collider."""
    c = {k: H(v) for k, v in CRUSH.items()}
    cv = Canvas(44, 156, CRUSH["K"])

    def shaft(img):
        pixel.rect(img, 17, 0, 26, 100, c["s"])
        pixel.rect(img, 19, 0, 21, 100, c["L"])
        for y in range(4, 100, 12):
            pixel.rect(img, 17, y, 26, y + 1, c["D"])

    def ram(img):
        pixel.rect(img, 2, 100, 41, 144, c["s"])
        pixel.rect(img, 3, 101, 40, 142, c["S"])
        pixel.rect(img, 3, 101, 40, 103, c["L"])
        for k in range(6):
            x = 3 + k * 7
            for d in range(6):
                pixel.rect(img, min(40, x + d), 110 + d, min(40, x + d + 2), 110 + d, c["Y"] if k % 2 else c["y"])
        pixel.rect(img, 3, 118, 40, 119, c["D"])
        pixel.rect(img, 8, 124, 35, 136, c["D"])
        for k in range(3):
            col = c["R"] if k < lit else c["s"]
            pixel.disc(img, 13 + k * 9, 130, 2.4, col)

    def points(img):
        for k in range(5):
            x = 6 + k * 8
            for d in range(10):
                w = max(0, 3 - d * 0.35)
                pixel.rect(img, int(x - w), 145 + d, int(x + w), 145 + d, c["P"] if d < 3 else c["L"])

    cv.layer(shaft)
    cv.layer(ram)
    cv.layer(points)
    return cv.img


def crusher_frames():
    return {"hang": [crusher(0), crusher(1), crusher(2), crusher(3), crusher(2), crusher(1)]}


# ---------------------------------------------------------------- Tumblor: a spiked drum that rolls and flips

TUMB = {"K": "1c0c10", "B": "c04848", "b": "7c2430", "L": "f09080", "S": "f0e8d8", "s": "a09888",
        "W": "303038", "w": "686874", "E": "fff060"}


def tumblor(spin=0.0, squash=0.0, tilt=0):
    c = {k: H(v) for k, v in TUMB.items()}
    cv = Canvas(40, 36, TUMB["K"])
    cx, cy = 20 + tilt, 18 + squash * 2

    def spikes(img):
        for k in range(5):
            x = cx - 12 + k * 6 + tilt
            pixel.capsule(img, x, cy - 8, x + tilt * 0.5, cy - 14 + squash * 2, 1.2, c["S"] if k % 2 else c["s"])

    def wheels(img):
        for wx in (cx - 9, cx + 9):
            pixel.disc(img, wx, 29, 5.0, c["W"])
            a = spin + (0 if wx < cx else 1.0)
            pixel.capsule(img, wx - 3 * math.cos(a), 29 - 3 * math.sin(a), wx + 3 * math.cos(a),
                          29 + 3 * math.sin(a), 0.8, c["w"])

    def body(img):
        shaded_ellipse(img, cx, cy, 15.0 + squash * 2, 10.0 - squash * 2, c["B"], c["b"], c["L"])
        pixel.rect(img, int(cx - 14), int(cy + 3), int(cx + 14), int(cy + 4), c["b"])
        pixel.rect(img, int(cx - 10), int(cy - 3), int(cx - 7), int(cy), c["E"])
        pixel.rect(img, int(cx - 9), int(cy - 2), int(cx - 8), int(cy - 1), c["K"])

    cv.layer(spikes)
    cv.layer(wheels)
    cv.layer(body)
    return cv.img


def tumblor_frames():
    roll = [tumblor(spin=f * math.pi / 4) for f in range(6)]
    rotate = [tumblor(squash=0.5), tumblor(squash=1.0, tilt=-2), tumblor(squash=1.0, tilt=-3),
              tumblor(squash=0.3), tumblor(spin=1.0), tumblor(squash=0.6, tilt=2), tumblor(squash=0.2),
              tumblor()]
    return {"roll": roll, "rotate": rotate}


# ---------------------------------------------------------------- Buzzlet: a small homing wasp

BUZZ = {"K": "141018", "B": "f0c030", "b": "a07818", "L": "fff0a0", "D": "302830", "W": "d8f0ff",
        "w": "88b0d0", "E": "ff3040", "S": "e8e8e8"}


def buzzlet(wing=0, grin=0, bob=0):
    c = {k: H(v) for k, v in BUZZ.items()}
    cv = Canvas(32, 28, BUZZ["K"])
    cx, cy = 16, 16 + bob

    def wings(img):
        lift = (-5, -2, 1)[wing]
        ellipse(img, cx + 2, cy - 8 + lift, 6.0, 3.2 - abs(lift) * 0.3, c["w"])
        ellipse(img, cx + 7, cy - 7 + lift, 5.0, 2.8, c["W"])

    def body(img):
        shaded_ellipse(img, cx + 5, cy + 1, 6.0, 5.0, c["B"], c["b"], c["L"])
        for k in range(2):
            pixel.rect(img, int(cx + 3 + k * 4), int(cy - 3), int(cx + 4 + k * 4), int(cy + 5), c["D"])
        pixel.capsule(img, cx + 11, cy + 2, cx + 14, cy + 5, 0.8, c["S"])

    def head(img):
        shaded_ellipse(img, cx - 5, cy, 5.5, 5.0, c["B"], c["b"], c["L"])
        pixel.rect(img, int(cx - 9), int(cy - 2), int(cx - 7), int(cy), c["E"])
        pixel.rect(img, int(cx - 9), int(cy + 2), int(cx - 5), int(cy + 2 + grin), c["D"])
        pixel.capsule(img, cx - 6, cy - 4, cx - 10, cy - 9, 0.6, c["D"])

    cv.layer(body)
    cv.layer(head)
    cv.layer(wings)
    return cv.img


def buzzlet_frames():
    return {"fly": [buzzlet(w) for w in (0, 1, 2, 1)],
            "laugh": [buzzlet(0, 2, 0), buzzlet(2, 1, 1), buzzlet(0, 2, 0), buzzlet(2, 1, -1)]}


# ---------------------------------------------------------------- Duskflap: a ceiling bat that swoops

DUSK = {"K": "0c0814", "B": "5a3c78", "b": "362448", "L": "9078b0", "M": "2a1c38", "m": "7a5a98",
        "E": "60ff90", "T": "f0f0f0"}


def duskflap(spread=0.0, hang=False):
    c = {k: H(v) for k, v in DUSK.items()}
    cv = Canvas(40, 28, DUSK["K"])
    cx, cy = 20, 14

    def wings(img):
        if hang:
            for side in (-1, 1):
                ellipse(img, cx + side * 5, cy + 1, 4.0, 9.0, c["M"])
                pixel.capsule(img, cx + side * 5, cy - 7, cx + side * 6, cy + 8, 0.6, c["m"])
            return
        tip = -8 + spread * 14
        for side in (-1, 1):
            pts = [(cx + side * 4, cy - 2), (cx + side * 17, cy + tip), (cx + side * 12, cy + 5)]
            for k in range(24):
                t = k / 23
                x = pts[0][0] + (pts[1][0] - pts[0][0]) * t
                y = pts[0][1] + (pts[1][1] - pts[0][1]) * t
                pixel.capsule(img, x, y, pts[0][0] + (pts[2][0] - pts[0][0]) * t,
                              pts[0][1] + (pts[2][1] - pts[0][1]) * t, 0.9, c["M"])
            pixel.capsule(img, cx + side * 4, cy - 2, cx + side * 17, cy + tip, 0.7, c["m"])

    def body(img):
        shaded_ellipse(img, cx, cy + 1, 5.0, 6.0, c["B"], c["b"], c["L"])
        for side in (-1, 1):
            pixel.capsule(img, cx + side * 2, cy - 4, cx + side * 4, cy - 9, 0.8, c["B"])
        pixel.rect(img, cx - 3, cy - 1, cx - 2, cy, c["E"])
        pixel.rect(img, cx + 1, cy - 1, cx + 2, cy, c["E"])
        pixel.rect(img, cx - 2, cy + 3, cx - 2, cy + 4, c["T"])
        pixel.rect(img, cx + 1, cy + 3, cx + 1, cy + 4, c["T"])

    cv.layer(wings)
    cv.layer(body)
    img = cv.img
    if hang:
        img = img.transpose(1)  # hangs head down from its perch
    return img


def duskflap_frames():
    return {"hang": [duskflap(hang=True)], "fly": [duskflap(s) for s in (0.0, 0.5, 1.0, 0.5)]}


# ---------------------------------------------------------------- Mineflit: a hovering mine-layer and its mines

MINE = {"K": "0e1218", "B": "3c8c8c", "b": "225858", "L": "80d0c0", "W": "e0f4ff", "w": "90b8d8",
        "D": "283038", "d": "181c22", "M": "505860", "m": "2c3238", "E": "ffd030", "R": "ff3828",
        "r": "a01810", "G": "fff0a0"}


def mineflit(wing=0, hatch=0.0, glow=0, carry=True):
    """wing 0..3 beat phase; hatch 0 shut .. 1 open; glow lights the hatch."""
    c = {k: H(v) for k, v in MINE.items()}
    cv = Canvas(40, 36, MINE["K"])
    cx, cy = 20, 17

    def back_wing(img):
        lift = (-6, -3, 0, -3)[wing]
        ellipse(img, cx + 6, cy - 9 + lift * 0.6, 7.0, 3.0 - abs(lift) * 0.25, c["w"])

    def body(img):
        shaded_ellipse(img, cx + 1, cy, 11.0, 8.0, c["B"], c["b"], c["L"])
        for k in range(3):
            pixel.rect(img, int(cx - 3 + k * 5), int(cy - 6), int(cx - 3 + k * 5), int(cy + 5), c["b"])
        # the belly pod that opens under it
        pixel.rect(img, int(cx - 4), int(cy + 6), int(cx + 6), int(cy + 9), c["D"])
        gap = int(round(hatch * 3))
        pixel.rect(img, int(cx - 4 - gap), int(cy + 10), int(cx), int(cy + 10), c["M"])
        pixel.rect(img, int(cx + 2), int(cy + 10), int(cx + 6 + gap), int(cy + 10), c["M"])

    def head(img):
        hx, hy = cx - 10, cy - 1
        shaded_ellipse(img, hx, hy, 5.0, 4.5, c["B"], c["b"], c["L"])
        pixel.rect(img, int(hx - 3), int(hy - 2), int(hx - 1), int(hy), c["E"])
        pixel.rect(img, int(hx - 3), int(hy - 1), int(hx - 3), int(hy - 1), c["d"])
        pixel.capsule(img, hx + 1, hy - 4, hx - 2, hy - 9, 0.6, c["D"])
        pixel.disc(img, hx - 2, hy - 9.5, 1.2, c["R"])

    def held(img):
        if not carry:
            return
        my = cy + 12 + hatch * 2
        pixel.disc(img, cx + 1, my, 3.2, c["M"])
        pixel.rect(img, int(cx), int(my - 1), int(cx + 1), int(my), c["R"] if glow else c["m"])

    def front_wing(img):
        lift = (-7, -3, 1, -3)[wing]
        ellipse(img, cx + 1, cy - 10 + lift * 0.6, 7.5, 3.4 - abs(lift) * 0.25, c["W"])
        pixel.capsule(img, cx - 4, cy - 10 + lift * 0.6, cx + 6, cy - 10 + lift * 0.6, 0.5, c["w"])

    cv.layer(back_wing)
    cv.layer(held)
    cv.layer(body)
    cv.layer(head)
    cv.layer(front_wing)
    if glow:
        cv.flat(lambda img: glow_orb(img, cx + 1, cy + 12 + hatch * 2, 1.0 + glow * 0.6, c["R"], c["E"], c["G"]))
    return cv.img


def mineflit_frames():
    return {"fly": [mineflit(w) for w in range(4)],
            "charge": [mineflit(0, 0.3, 1), mineflit(1, 0.6, 1), mineflit(2, 1.0, 2), mineflit(3, 1.0, 3),
                       mineflit(0, 0.6, 0, carry=False)]}


def mine(spin=0, light=0):
    """A spiked ball; light 0 dark .. 2 bright."""
    c = {k: H(v) for k, v in MINE.items()}
    cv = Canvas(16, 16, MINE["K"])
    cx, cy = 8, 8.5

    def spikes(img):
        for k in range(6):
            a = spin * math.pi / 6 + k * math.pi / 3
            pixel.capsule(img, cx + 3 * math.cos(a), cy + 3 * math.sin(a), cx + 6.2 * math.cos(a),
                          cy + 6.2 * math.sin(a), 0.8, c["M"])

    def ball(img):
        shaded_ellipse(img, cx, cy, 4.6, 4.6, c["M"], c["m"], c["w"])
        col = (c["r"], c["R"], c["G"])[light]
        pixel.rect(img, cx - 1, int(cy - 1), cx, int(cy), col)

    cv.layer(spikes)
    cv.layer(ball)
    return cv.img


def mine_frames():
    return {"fall": [mine(f, 0) for f in range(4)],
            "armed": [mine(0, 2), mine(0, 1), mine(0, 0), mine(0, 0)]}


# ---------------------------------------------------------------- Grapplor: a rotor pod with a claw below

GRAP = {"K": "140c0a", "B": "c87828", "b": "7c4414", "L": "f0b868", "S": "b8bcc8", "s": "686c7c",
        "l": "e8ecf4", "D": "2c2830", "E": "40f0ff", "e": "1890b0", "W": "d0e0ec"}


def grapplor(rotor=0, open_=0.0, eye=0):
    """rotor 0..2 blade phase; open_ 0 shut claw .. 1 wide open; eye lights the lens."""
    c = {k: H(v) for k, v in GRAP.items()}
    cv = Canvas(44, 48, GRAP["K"])
    cx, top = 22, 3

    def blades(img):
        span = (18, 11, 4)[rotor]
        pixel.capsule(img, cx - span, top + 1, cx + span, top + 1, 1.0, c["W"])
        pixel.rect(img, cx - 1, top, cx + 1, top + 5, c["s"])

    def pod(img):
        shaded_ellipse(img, cx, top + 13, 11.0, 8.0, c["B"], c["b"], c["L"])
        pixel.rect(img, cx - 10, top + 15, cx + 10, top + 16, c["b"])
        pixel.disc(img, cx - 5, top + 12, 3.0, c["D"])
        pixel.disc(img, cx - 5.5, top + 11.5, 1.8, c["E"] if eye else c["e"])

    def arm(img):
        pixel.rect(img, cx - 2, top + 20, cx + 2, top + 28, c["s"])
        pixel.rect(img, cx - 1, top + 20, cx - 1, top + 28, c["l"])
        pixel.rect(img, cx - 5, top + 28, cx + 5, top + 31, c["D"])

    def claws(img):
        spread = 3 + open_ * 7
        for side in (-1, 1):
            x0, y0 = cx + side * 4, top + 31
            x1, y1 = cx + side * spread, top + 37
            x2, y2 = cx + side * (spread - 5 - open_ * 1.5), top + 43 - open_ * 2
            pixel.capsule(img, x0, y0, x1, y1, 1.5, c["S"], c["s"], c["l"])
            pixel.capsule(img, x1, y1, x2, y2, 1.2, c["S"], c["s"], c["l"])
        pixel.capsule(img, cx, top + 31, cx, top + 41 - open_ * 3, 1.3, c["s"])

    cv.layer(blades)
    cv.layer(arm)
    cv.layer(claws)
    cv.layer(pod)
    return cv.img


def grapplor_frames():
    return {"patrol": [grapplor(r) for r in (0, 1, 2, 1)],
            "down": [grapplor(r, 1.0, 1) for r in (0, 1, 2, 1)],
            "atacar": [grapplor(0, 1.0, 1), grapplor(1, 0.6, 1), grapplor(2, 0.1, 1), grapplor(1, 0.0, 1),
                       grapplor(0, 0.0, 0), grapplor(1, 0.0, 0)]}


# ---------------------------------------------------------------- Flailor: an armoured brute with a ball on a chain

FLAIL = {"K": "140c0c", "B": "4c6a8a", "b": "2c4060", "L": "88a8c8", "A": "8a5a34", "a": "5a3820",
         "E": "ff8a20", "S": "9098a8", "s": "505868", "l": "d0d8e4"}


def spiked_ball(img, c, cx, cy, r, turn=0.0):
    for k in range(6):
        a = turn + k * math.pi / 3
        pixel.capsule(img, cx + r * 0.6 * math.cos(a), cy + r * 0.6 * math.sin(a), cx + (r + 2.5) * math.cos(a),
                      cy + (r + 2.5) * math.sin(a), 0.9, c["l"] if k % 2 else c["S"])
    shaded_ellipse(img, cx, cy, r, r, c["S"], c["s"], c["l"])


def flailor(arm=0.0, held=True, swing=0.0, lean=0, clench=0):
    """arm: 0 at the side, 1 raised overhead, 2 thrust forward (left); `swing`
    turns the ball held overhead; `held` draws the ball in the fist."""
    c = {k: H(v) for k, v in FLAIL.items()}
    cv = Canvas(44, 50, FLAIL["K"])
    feet = 44
    cx, cy = 23 + lean, 27

    def legs(img):
        pixel.capsule(img, cx - 5, cy + 7, cx - 7, feet - 2, 3.2, c["b"])
        pixel.capsule(img, cx + 5, cy + 7, cx + 6, feet - 2, 3.2, c["b"])
        pixel.rect(img, cx - 12, feet - 2, cx - 4, feet, c["a"])
        pixel.rect(img, cx + 2, feet - 2, cx + 10, feet, c["a"])

    def back_arm(img):
        pixel.capsule(img, cx + 7, cy - 5, cx + 10, cy + 6, 2.8, c["b"])
        pixel.disc(img, cx + 10, cy + 7, 2.6, c["a"])

    def torso(img):
        shaded_ellipse(img, cx, cy, 11.0, 10.5, c["B"], c["b"], c["L"])
        pixel.rect(img, int(cx - 9), int(cy + 3), int(cx + 9), int(cy + 5), c["a"])
        pixel.rect(img, int(cx - 2), int(cy + 3), int(cx + 1), int(cy + 5), c["E"])
        for k in range(3):
            pixel.rect(img, int(cx - 6 + k * 5), int(cy - 6), int(cx - 5 + k * 5), int(cy - 5), c["l"])

    def head(img):
        hx, hy = cx - 5, cy - 12
        shaded_ellipse(img, hx, hy, 6.5, 6.0, c["B"], c["b"], c["L"])
        pixel.rect(img, int(hx - 6), int(hy - 1), int(hx + 2), int(hy + 1), c["K"])
        pixel.rect(img, int(hx - 5), int(hy - 1 + clench), int(hx - 3), int(hy), c["E"])
        pixel.capsule(img, hx + 1, hy - 5, hx + 4, hy - 10, 1.0, c["l"])

    def front_arm(img):
        sx, sy = cx - 7, cy - 5
        hand = [(sx - 3, sy + 10), (sx + 3, sy - 11), (sx - 11, sy + 1)][int(arm)]
        pixel.capsule(img, sx, sy, hand[0], hand[1], 3.0, c["B"])
        pixel.disc(img, hand[0], hand[1], 3.2, c["a"])
        if held:
            bx = hand[0] + 6 * math.cos(swing)
            by = hand[1] - 4 + 3 * math.sin(swing)
            pixel.capsule(img, hand[0], hand[1], bx, by, 0.6, c["s"])
            spiked_ball(img, c, bx, by, 3.2, swing)

    cv.layer(legs)
    cv.layer(back_arm)
    cv.layer(torso)
    # Raised, the arm swings behind the helmet.
    for part in ((front_arm, head) if arm == 1 else (head, front_arm)):
        cv.layer(part)
    return cv.img


def flailor_frames():
    return {
        "idle": [flailor(0), flailor(0, swing=0.4), flailor(0, swing=0.8), flailor(0, swing=0.4)],
        "charge": [flailor(1, swing=k * 1.6, lean=1, clench=k % 2) for k in range(5)],
        "attack": [flailor(2, held=False, lean=-1), flailor(2, held=False, lean=-1, clench=1)],
        "collect": [flailor(2, held=False), flailor(0, lean=0, clench=1), flailor(0), flailor(0)],
    }


def flailor_ball():
    c = {k: H(v) for k, v in FLAIL.items()}
    ball, chain = [], []
    for f in range(4):
        cv = Canvas(18, 18, FLAIL["K"])
        cv.layer(lambda img: spiked_ball(img, c, 9, 9, 5.0, f * math.pi / 12))
        ball.append(cv.img)
    for f in range(2):
        cv = Canvas(10, 10, FLAIL["K"])

        def link(img):
            pixel.ring(img, 5, 5, 2.0, 3.4, c["S"] if f == 0 else c["l"])
            pixel.rect(img, 4, 1, 5, 2, c["l"])

        cv.layer(link)
        chain.append(cv.img)
    return {"ball": ball, "chain": chain}


# ---------------------------------------------------------------- Delvon: a helmeted miner that throws pick-axes

DELV = {"K": "1a1008", "B": "b07848", "b": "704828", "L": "e0b080", "Y": "f0c020", "y": "a07010",
        "C": "4a5a3a", "c": "2c3822", "W": "fff8d0", "S": "b8c0cc", "s": "68707c", "H": "8a5a2a"}


def pick_axe(img, c, hx, hy, angle, scale=1.0):
    """A pick-axe held at (hx, hy), the handle pointing along `angle` (radians, 0 = up)."""
    ux, uy = math.sin(angle), -math.cos(angle)
    tx, ty = hx + ux * 9 * scale, hy + uy * 9 * scale
    pixel.capsule(img, hx - ux * 2 * scale, hy - uy * 2 * scale, tx, ty, 0.9 * scale, c["H"])
    px, py = -uy, ux
    pixel.capsule(img, tx - px * 6 * scale, ty - py * 6 * scale + 1.5 * scale * uy, tx + px * 6 * scale,
                  ty + py * 6 * scale + 1.5 * scale * uy, 1.1 * scale, c["S"])
    pixel.capsule(img, tx - px * 2 * scale, ty - py * 2 * scale, tx + px * 2 * scale, ty + py * 2 * scale,
                  1.3 * scale, c["s"])


def delvon(arm=0.0, held=True, grin=0, bob=0, lean=0):
    """arm 0 at the side, 1 raised behind the head, 2 thrown forward (left)."""
    c = {k: H(v) for k, v in DELV.items()}
    cv = Canvas(40, 40, DELV["K"])
    feet = 37
    cx, cy = 20 + lean, 24 + bob

    def legs(img):
        pixel.capsule(img, cx - 4, cy + 5, cx - 5, feet - 2, 2.6, c["c"])
        pixel.capsule(img, cx + 4, cy + 5, cx + 4, feet - 2, 2.6, c["c"])
        pixel.rect(img, cx - 10, feet - 2, cx - 3, feet, c["b"])
        pixel.rect(img, cx + 1, feet - 2, cx + 8, feet, c["b"])

    def back_arm(img):
        pixel.capsule(img, cx + 6, cy - 3, cx + 8, cy + 5, 2.2, c["b"])

    def torso(img):
        shaded_ellipse(img, cx, cy, 8.5, 8.0, c["C"], c["c"], c["C"])
        pixel.rect(img, int(cx - 7), int(cy + 3), int(cx + 7), int(cy + 4), c["y"])

    def head(img):
        hx, hy = cx - 3, cy - 10
        shaded_ellipse(img, hx, hy, 5.5, 5.0, c["B"], c["b"], c["L"])
        pixel.rect(img, int(hx - 5), int(hy - 1), int(hx - 3), int(hy), c["K"])
        pixel.rect(img, int(hx - 6), int(hy + 2), int(hx - 1), int(hy + 2 + grin), c["K"])
        if grin:
            pixel.rect(img, int(hx - 5), int(hy + 2), int(hx - 2), int(hy + 2), c["W"])
        # helmet with its lamp
        ellipse(img, hx + 0.5, hy - 4, 6.5, 3.2, c["Y"])
        pixel.rect(img, int(hx - 6), int(hy - 3), int(hx + 6), int(hy - 2), c["y"])
        pixel.disc(img, hx - 5, hy - 5, 1.6, c["W"])

    def front_arm(img):
        sx, sy = cx - 5, cy - 3
        hand = [(sx - 3, sy + 8), (sx + 5, sy - 10), (sx - 10, sy - 3)][int(arm)]
        pixel.capsule(img, sx, sy, hand[0], hand[1], 2.2, c["B"])
        pixel.disc(img, hand[0], hand[1], 2.3, c["L"])
        if held:
            pick_axe(img, c, hand[0], hand[1], [-0.3, 0.9, -1.3][int(arm)], 0.8)

    cv.layer(legs)
    cv.layer(back_arm)
    cv.layer(torso)
    for part in ((front_arm, head) if arm == 1 else (head, front_arm)):
        cv.layer(part)
    return cv.img


def delvon_frames():
    return {
        "idle": [delvon(0), delvon(0, bob=1), delvon(0), delvon(0, bob=-1)],
        "attack": [delvon(0, lean=1), delvon(1, lean=1), delvon(1, lean=2), delvon(1, lean=2, grin=1),
                   delvon(2, held=False, lean=-1), delvon(2, held=False, lean=-1), delvon(0, held=False)],
        "laugh": [delvon(0, held=False, grin=2, bob=-1), delvon(0, held=False, grin=1, bob=1)],
    }


def delvon_pick_axe():
    c = {k: H(v) for k, v in DELV.items()}
    cv = Canvas(20, 20, DELV["K"])
    cv.layer(lambda img: pick_axe(img, c, 10, 15, 0.0, 1.0))
    return {"spin": [cv.img]}


# ---------------------------------------------------------------- Igloo: a snow-block dome that sends out Glissers

IGLOO = {"K": "0e1838", "B": "eef6ff", "b": "b4cce8", "L": "ffffff", "J": "7c9cc8", "D": "1a2450",
         "G": "7ce8ff", "g": "38a8d8", "I": "c8ecff"}


def igloo(glow=0):
    """glow 0..2: how bright the doorway shines as a flyer gets ready."""
    c = {k: H(v) for k, v in IGLOO.items()}
    cv = Canvas(48, 48, IGLOO["K"])
    cx, base = 24, 46

    def dome(img):
        ellipse(img, cx, base, 20.0, 33.0, c["b"])
        ellipse(img, cx - 1, base - 1, 18.5, 31.5, c["B"])
        ellipse(img, cx - 7, base - 22, 5.0, 6.0, c["L"])
        pixel.rect(img, cx - 20, base, cx + 20, base + 1, c["b"])
        # block courses and staggered joints
        for k, y in enumerate(range(base - 6, base - 31, -6)):
            half = int(20.0 * math.sqrt(max(0.0, 1.0 - ((base - y) / 33.0) ** 2)))
            pixel.rect(img, cx - half + 1, y, cx + half - 1, y, c["J"])
            for x in range(cx - half + 3 + (k % 2) * 4, cx + half - 2, 8):
                pixel.rect(img, x, y + 1, x, min(base - 1, y + 5), c["J"])

    def spire(img):
        # a clear ice lantern on the crown
        pixel.capsule(img, cx, base - 33, cx, base - 42, 2.2, c["I"], c["g"], c["L"])
        pixel.rect(img, cx - 1, base - 45, cx, base - 43, c["I"])

    def door(img):
        ellipse(img, cx - 4, base - 2, 7.5, 10.0, c["D"])
        pixel.rect(img, cx - 12, base - 1, cx + 4, base + 1, c["D"])
        if glow:
            ellipse(img, cx - 4, base - 1, 2.0 + 2.0 * glow, 3.0 + 2.5 * glow, c["g"])
            ellipse(img, cx - 4, base, 1.0 + 1.2 * glow, 1.5 + 1.5 * glow, c["G"])

    cv.layer(dome)
    cv.layer(spire)
    cv.flat(door)
    return cv.img


def igloo_ruin():
    """The broken igloo: a heap of blocks 10 pixels high whose base is the igloo's
    base once the entity has sunk 13.5 pixels (27 on screen)."""
    c = {k: H(v) for k, v in IGLOO.items()}
    cv = Canvas(48, 48, IGLOO["K"])
    base = 33
    rng = pixel.Rng(41)

    def heap(img):
        ellipse(img, 24, base + 1, 20.0, 7.0, c["b"])
        pixel.rect(img, 4, base - 1, 44, base, c["b"])
        for _ in range(9):
            x = 6 + rng.next() % 34
            y = base - 3 - rng.next() % 6
            pixel.rect(img, x, y, x + 4, y + 3, c["B"])
            pixel.rect(img, x, y + 3, x + 4, y + 3, c["J"])
        pixel.rect(img, 21, base - 9, 23, base - 4, c["I"])

    cv.layer(heap)
    img = cv.img
    px = img.load()
    for y in range(base + 1, 48):  # nothing below the base
        for x in range(48):
            px[x, y] = (0, 0, 0, 0)
    return img


def igloo_frames():
    return {"idle": [igloo(0), igloo(0), igloo(1), igloo(2), igloo(1)], "destroyed": [igloo_ruin()]}


# ---------------------------------------------------------------- Glisser: a little frost flyer on skate boots

GLIS = {"K": "0c1630", "B": "d8ecff", "b": "8cb0dc", "L": "ffffff", "V": "2a3c78", "v": "5ee0ff",
        "W": "a8d4f8", "w": "6c94cc", "S": "34508c", "s": "c0d8f0", "T": "e8f8ff", "t": "7cd8ff"}


def glisser(wing=0, lean=0.0, boots=True, view=0.0, streak=0):
    """wing 0..2 flap; lean > 0 tips the nose down (dash), < 0 back (braking);
    view 0 profile facing left .. 1 facing the viewer; streak 0..3 dash trail."""
    c = {k: H(v) for k, v in GLIS.items()}
    cv = Canvas(32, 28, GLIS["K"])
    cx, cy = 16, 12
    squash = 1.0 - 0.3 * view
    nose = -1 + 2 * lean

    def trail(img):
        for k in range(streak):
            y = cy - 2 + k * 3
            pixel.rect(img, cx + 9 + k, y, cx + 14 + 2 * k, y, c["t"])

    def back_wing(img):
        lift = (-4, -1, 2)[wing]
        ellipse(img, cx + 5 * squash, cy - 3 + lift, 3.5, 5.0, c["w"])

    def body(img):
        shaded_ellipse(img, cx, cy, 8.0 * squash, 7.0, c["B"], c["b"], c["L"])
        # the visor: a dark band with a bright eye slit
        vx = cx - 4 * squash * (1.0 - view)
        pixel.rect(img, int(vx - 5 * squash), int(cy - 3 + nose), int(vx + 3 * squash), int(cy + nose), c["V"])
        pixel.rect(img, int(vx - 4 * squash), int(cy - 2 + nose), int(vx - 1), int(cy - 2 + nose), c["v"])
        if view > 0.5:
            pixel.rect(img, int(vx + 1), int(cy - 2 + nose), int(vx + 2 * squash), int(cy - 2 + nose), c["v"])
        # a small beak under the visor
        pixel.rect(img, int(vx - 6 * squash), int(cy + 1 + nose), int(vx - 3 * squash), int(cy + 2 + nose), c["s"])
        # a frosted crest
        pixel.capsule(img, cx + 1, cy - 6, cx + 3 + 2 * lean, cy - 10, 1.0, c["s"])

    def skates(img):
        if not boots:
            return
        for k, dx in enumerate((-3, 3)):
            x = cx + dx * squash
            pixel.capsule(img, x, cy + 6, x, cy + 9, 1.8, c["S"] if k else c["s"])
            pixel.rect(img, int(x - 3), cy + 10, int(x + 2), cy + 10, c["S"])
            pixel.rect(img, int(x - 3), cy + 12, int(x + 3), cy + 12, c["T"])
            pixel.rect(img, int(x - 2), cy + 11, int(x - 2), cy + 11, c["T"])
            pixel.rect(img, int(x + 2), cy + 11, int(x + 2), cy + 11, c["T"])

    def front_wing(img):
        lift = (-3, 0, 2)[wing]
        ellipse(img, cx + 4 * squash, cy + 1 + lift * 0.5, 3.0, 2.2 + abs(lift) * 0.3, c["W"])
        pixel.rect(img, int(cx + 2 * squash), int(cy + 1 + lift * 0.5), int(cx + 6 * squash),
                   int(cy + 1 + lift * 0.5), c["w"])

    cv.flat(trail)
    cv.layer(back_wing)
    cv.layer(skates)
    cv.layer(body)
    cv.layer(front_wing)
    img = cv.img
    if lean:
        img = img.rotate(12 * lean, resample=0, center=(cx, cy))
    return img


def glisser_frames():
    flap = (0, 1, 2, 1)
    return {
        "idle": [glisser(w) for w in flap],
        "turbo": [glisser(w % 2, lean=1.0, streak=s) for w, s in zip(flap, (1, 2, 3, 2))],
        "fly": [glisser(w, boots=False) for w in flap],
        # Braking, then the spin round: half the spin faces the viewer, the other
        # half is the far profile, drawn facing right; the turn's end flips the sprite.
        "turn1": [glisser(w, lean=-1.0, boots=False) for w in (2, 1, 0, 1)],
        "turn2": [glisser(1, boots=False, view=0.6), glisser(0, boots=False, view=1.0),
                  glisser(1, boots=False, view=0.6).transpose(0), glisser(2, boots=False).transpose(0)],
    }


def glisser_boots(tilt=0):
    c = {k: H(v) for k, v in GLIS.items()}
    cv = Canvas(16, 12, GLIS["K"])

    def pair(img):
        for k, x in enumerate((4, 10)):
            y = 2 + (tilt if k else 0)
            pixel.capsule(img, x, y, x, y + 3, 1.8, c["S"] if k else c["s"])
            pixel.rect(img, x - 3, y + 4, x + 2, y + 4, c["S"])
            pixel.rect(img, x - 3, y + 6, x + 3, y + 6, c["T"])
            pixel.rect(img, x - 2, y + 5, x - 2, y + 5, c["T"])
            pixel.rect(img, x + 2, y + 5, x + 2, y + 5, c["T"])

    cv.layer(pair)
    return cv.img


def build(root):
    folders = {}
    for name, frames in (("lepron", lepron_frames()), ("lepronBullet", lepron_bullet()),
                         ("frostlob", frostlob_frames()), ("emberwade", emberwade_frames()),
                         ("emberwadeBullet", fireball()), ("crawlix", crawlix_frames()),
                         ("rondak", rondak_frames()), ("cleavor", cleavor_frames()),
                         ("crusher", crusher_frames()), ("tumblor", tumblor_frames()),
                         ("buzzlet", buzzlet_frames()),
                         ("duskflap", duskflap_frames()),
                         ("mineflit", mineflit_frames()), ("mineflitMine", mine_frames()),
                         ("grapplor", grapplor_frames()),
                         ("flailor", flailor_frames()), ("flailorBall", flailor_ball()),
                         ("delvon", delvon_frames()), ("delvonPickAxe", delvon_pick_axe()),
                         ("igloo", igloo_frames()),
                         ("glisser", glisser_frames())):
        for state, imgs in frames.items():
            folders["%s/%s/%s" % (FOLDER, name, state)] = imgs
    folders[FOLDER + "/frostlobBullet/fly"] = snowball()
    folders[FOLDER + "/crawlixBullet/fly"] = crawlix_bullet()
    folders[FOLDER + "/cleavor/base"] = [base_picture()]
    folders[FOLDER + "/cleavor/block"] = [block()]
    folders[FOLDER + "/cleavor/spike"] = [block(1), block(2)]
    folders[FOLDER + "/glisserBoots/fall"] = [glisser_boots(0), glisser_boots(1)]
    for folder, imgs in folders.items():
        pixel.save_frames(imgs, root, folder)
    return folders
