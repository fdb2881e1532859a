"""The fire boss and its attacks: sprites/pyrodon/.

The boss is a horned magma brute: plates of cooled basalt over a body of
molten rock that shows through glowing seams, a mane of flame along its head
and back, a furnace mouth. It faces left. Every boss frame is a 112x96 canvas
drawn at size 2; the soles sit on row 79, the bottom of its 44x64 collider
centred on the canvas (rows 16..79, columns 34..77), and its horns and flames
rise above the collider.

Attack pictures: the fire shot and its going out, the lava blob in flight,
its splash, the pool it leaves and the column of fire the pool flares into.
"""
import math

from PIL import Image, ImageDraw

import pixel
import rig

W, H = 112, 96
SOLE = 79
FOLDER = "sprites/pyrodon"

C = pixel.hexcolor
K = C("1a0806")           # outline
ROCK_D = C("2e1a18")      # basalt in shadow (far limbs)
ROCK = C("52302a")        # basalt
ROCK_L = C("7a4c3a")      # basalt in light
MAGMA = C("e0561a")       # molten seams
HOT = C("ff9a2a")         # hot seams
WHITE_HOT = C("fff0b0")
FLAME_R = C("c8281a")
FLAME_O = C("ff7418")
FLAME_Y = C("ffd23c")
EYE = C("ffe860")
HORN = C("d8c8a8")
HORN_S = C("9c8a6c")
MAW = C("5a0e08")
SMOKE = C("5c5058")
SMOKE_L = C("8c8088")


class Pose:
    """Where the brute's parts are in one frame (absolute canvas pixels)."""

    def __init__(self, hunch=0, rise=0, squat=0, lead=(30, 58), rear=(84, 56), jaw=0.0, glow=0.0,
                 lift=(0, 0), stance=0, flare=0, fx=()):
        self.hunch = hunch      # chest and head forward (towards -x)
        self.rise = rise        # chest and head up
        self.squat = squat      # hips down
        self.lead = lead        # front fist
        self.rear = rear        # back fist
        self.jaw = jaw          # 0 shut .. 1 wide
        self.glow = glow        # 0 .. 1: seams and eyes brighten
        self.lift = lift        # feet off the ground (front, back)
        self.stance = stance    # feet apart
        self.flare = flare      # flame phase, for flicker
        self.fx = fx            # callables drawing over the body


def blank():
    return Image.new("RGBA", (W, H), (0, 0, 0, 0))


def inked(lay):
    return pixel.outline(lay, K)


def seam_colour(glow):
    return WHITE_HOT if glow > 0.75 else HOT if glow > 0.35 else MAGMA


def flames(d, points, phase, scale=1.0):
    """A row of licking flames: each point is (x, y, height) of one tongue."""
    for i, (x, y, h) in enumerate(points):
        wob = math.sin(phase * 1.7 + i * 1.3) * 2
        hh = h * scale * (0.85 + 0.15 * math.sin(phase + i * 2.1))
        d.polygon([(x - 4, y), (x + wob, y - hh), (x + 4, y)], fill=FLAME_R)
        d.polygon([(x - 2.5, y), (x + wob * 0.7, y - hh * 0.7), (x + 2.5, y)], fill=FLAME_O)
        d.polygon([(x - 1.2, y), (x + wob * 0.4, y - hh * 0.4), (x + 1.2, y)], fill=FLAME_Y)


def arm(lay, shoulder, fist, near, glow):
    base, dark, light = (ROCK, ROCK_D, ROCK_L) if near else (ROCK_D, K, ROCK)
    elbow = rig.ik(shoulder, fist, 12, 12, 1)
    pixel.capsule(lay, shoulder[0], shoulder[1], elbow[0], elbow[1], 5.5, base, dark, light)
    pixel.capsule(lay, elbow[0], elbow[1], fist[0], fist[1], 5.0, base, dark, light)
    d = ImageDraw.Draw(lay)
    mx, my = (shoulder[0] + elbow[0]) / 2, (shoulder[1] + elbow[1]) / 2
    d.line([(mx - 2, my - 1), (mx + 1, my + 2)], fill=seam_colour(glow) if near else MAGMA)
    pixel.disc(lay, fist[0], fist[1], 6.5, base)
    pixel.disc(lay, fist[0] + 1.5, fist[1] + 1.5, 4.0, dark)
    for k in range(3):  # knuckle studs
        pixel.disc(lay, fist[0] - 5 + k * 1.5, fist[1] - 3 + k * 3, 1.2, HORN_S)


def leg(lay, hip, foot_x, lift, near):
    base, dark = (ROCK, ROCK_D) if near else (ROCK_D, K)
    foot_y = SOLE - 5 - lift
    knee = rig.ik(hip, (foot_x, foot_y), 10, 10, -1)
    pixel.capsule(lay, hip[0], hip[1], knee[0], knee[1], 6.5, base, dark, ROCK_L if near else ROCK)
    pixel.capsule(lay, knee[0], knee[1], foot_x, foot_y, 5.5, base, dark, ROCK_L if near else ROCK)
    d = ImageDraw.Draw(lay)
    d.polygon([(foot_x - 10, SOLE - lift), (foot_x - 7, foot_y - 2), (foot_x + 7, foot_y - 2),
               (foot_x + 8, SOLE - lift)], fill=base)
    d.line([(foot_x - 10, SOLE - lift), (foot_x + 8, SOLE - lift)], fill=dark)


def torso(lay, cx, cy, p):
    d = ImageDraw.Draw(lay)
    d.ellipse([cx - 22, cy - 18, cx + 22, cy + 20], fill=ROCK)                    # barrel chest
    d.ellipse([cx - 4, cy - 16, cx + 22, cy + 19], fill=ROCK_D)                   # shade on the back
    d.polygon([(cx - 20, cy - 6), (cx - 8, cy - 17), (cx + 6, cy - 14), (cx - 6, cy - 2)], fill=ROCK_L)
    d.ellipse([cx - 15, cy - 2, cx + 5, cy + 16], fill=MAGMA)                     # molten belly
    d.ellipse([cx - 12, cy + 1, cx + 1, cy + 13], fill=seam_colour(p.glow + 0.4))
    for x0, y0, x1, y1 in ((-18, -8, -10, 0), (-4, -12, 2, -4), (6, -2, 14, 6), (10, -14, 16, -8)):
        d.line([(cx + x0, cy + y0), (cx + x1, cy + y1)], fill=seam_colour(p.glow), width=1)
    # basalt plates over the belly's edge
    for x, y in ((-19, 4), (-17, 12), (4, 10)):
        d.rectangle([cx + x, cy + y, cx + x + 5, cy + y + 3], fill=ROCK_L)


def skull(lay, cx, cy, p):
    d = ImageDraw.Draw(lay)
    # two horns sweeping back and up
    d.polygon([(cx + 2, cy - 8), (cx + 12, cy - 20), (cx + 20, cy - 24), (cx + 14, cy - 14), (cx + 8, cy - 5)],
              fill=HORN)
    d.polygon([(cx + 12, cy - 20), (cx + 20, cy - 24), (cx + 15, cy - 16)], fill=HORN_S)
    d.polygon([(cx - 6, cy - 9), (cx - 8, cy - 20), (cx - 3, cy - 26), (cx - 2, cy - 17), (cx + 1, cy - 9)],
              fill=HORN)
    d.ellipse([cx - 12, cy - 11, cx + 12, cy + 10], fill=ROCK)
    d.ellipse([cx + 1, cy - 10, cx + 12, cy + 9], fill=ROCK_D)
    d.polygon([(cx - 15, cy - 3), (cx - 10, cy - 8), (cx + 4, cy - 7), (cx + 2, cy - 2), (cx - 13, cy)],
              fill=ROCK_L)                                                     # heavy brow
    eye = WHITE_HOT if p.glow > 0.75 else EYE
    d.rectangle([cx - 11, cy - 2, cx - 7, cy], fill=eye)
    d.rectangle([cx - 3, cy - 2, cx, cy], fill=eye)
    # furnace mouth: a glowing slot that opens downward
    gap = int(round(2 + p.jaw * 8))
    d.polygon([(cx - 13, cy + 3), (cx + 2, cy + 3), (cx + 1, cy + 3 + gap), (cx - 11, cy + 3 + gap)], fill=MAW)
    if gap > 3:
        d.polygon([(cx - 11, cy + 5), (cx, cy + 5), (cx - 1, cy + 2 + gap), (cx - 10, cy + 2 + gap)],
                  fill=seam_colour(p.glow + 0.3))
    for x in (cx - 12, cx - 7, cx - 2):  # fangs
        d.polygon([(x, cy + 3), (x + 1.5, cy + 6), (x + 3, cy + 3)], fill=HORN)
    d.polygon([(cx - 14, cy + 3 + gap), (cx + 2, cy + 3 + gap), (cx, cy + 7 + gap), (cx - 12, cy + 7 + gap)],
              fill=ROCK)                                                        # jaw


def draw(p):
    out = blank()
    ox, oy = -p.hunch, p.squat - p.rise
    hip_y = 62 + p.squat
    chest = (58 + ox, 44 + oy)
    front_sh, back_sh = (44 + ox, 36 + oy), (72 + ox, 34 + oy)

    lay = blank()
    arm(lay, back_sh, p.rear, False, p.glow)
    out.alpha_composite(inked(lay))

    lay = blank()
    leg(lay, (66, hip_y), 72 + p.stance, p.lift[1], False)
    out.alpha_composite(inked(lay))

    lay = blank()  # mane of flame down the back, behind the body
    flames(ImageDraw.Draw(lay), [(chest[0] + 6 + i * 5, chest[1] - 14 + i * 3, 12 - i) for i in range(4)], p.flare)
    out.alpha_composite(inked(lay))

    lay = blank()
    torso(lay, chest[0], chest[1], p)
    out.alpha_composite(inked(lay))

    lay = blank()
    leg(lay, (50, hip_y), 44 - p.stance, p.lift[0], True)
    out.alpha_composite(inked(lay))

    head = (40 + ox, 28 + oy)
    lay = blank()  # crest of flame over the skull
    flames(ImageDraw.Draw(lay), [(head[0] + 2 + i * 5, head[1] - 8 + i, 14 - 2 * i) for i in range(3)],
           p.flare + 1.0, 1.0 + 0.4 * p.glow)
    out.alpha_composite(inked(lay))

    lay = blank()
    skull(lay, head[0], head[1], p)
    out.alpha_composite(inked(lay))

    lay = blank()
    arm(lay, front_sh, p.lead, True, p.glow)
    out.alpha_composite(inked(lay))

    for fx in p.fx:
        fx(out)
    return out


# ---------------------------------------------------------------- effects drawn on frames

def fireball(img, x, y, r, phase=0.0, trail=0):
    """A ball of fire with a white-hot core; `trail` > 0 streams flame to +x."""
    lay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    if trail:
        d = ImageDraw.Draw(lay)
        d.polygon([(x, y - r), (x + trail, y - r * 0.3 + math.sin(phase) * 1.5), (x, y + r)], fill=FLAME_R)
        d.polygon([(x, y - r * 0.6), (x + trail * 0.6, y), (x, y + r * 0.6)], fill=FLAME_O)
    pixel.disc(lay, x, y, r, FLAME_O)
    pixel.disc(lay, x - r * 0.2, y - r * 0.2, r * 0.65, FLAME_Y)
    pixel.disc(lay, x - r * 0.3, y - r * 0.3, r * 0.3, WHITE_HOT)
    img.alpha_composite(pixel.outline(lay, K))


def glob(img, x, y, r, wobble=0.0):
    """A blob of lava: dark crust over a molten middle."""
    lay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    pixel.disc(lay, x, y, r, MAGMA)
    pixel.disc(lay, x + wobble, y - r * 0.25, r * 0.6, HOT)
    pixel.disc(lay, x - r * 0.45, y + r * 0.35, r * 0.35, ROCK)
    img.alpha_composite(pixel.outline(lay, K))


def held(kind, at, size, phase=0.0):
    def fx(img):
        if kind == "fire":
            fireball(img, at[0], at[1], size, phase)
        else:
            glob(img, at[0], at[1], size, math.sin(phase))
    return fx


def sparks(cx, cy, spread, count, seed):
    def fx(img):
        rng = pixel.Rng(seed)
        for _ in range(count):
            x, y = cx + rng.uniform(-spread, spread), cy + rng.uniform(-spread, spread * 0.6)
            pixel.rect(img, int(x), int(y), int(x), int(y), FLAME_Y if rng.random() < 0.5 else HOT)
    return fx


# ---------------------------------------------------------------- boss animations

def idle_poses():
    return [Pose(squat=s, lead=(30, 58 + s), rear=(84, 56 + s), glow=g, flare=i * 1.6)
            for i, (s, g) in enumerate(((0, 0.1), (1, 0.3), (2, 0.5), (1, 0.3)))]


def start_poses():
    """Wakes crouched over its own glow, straightens and roars, flames leaping."""
    out = []
    for i in range(10):
        t = min(1.0, i / 5)
        roar = 5 <= i <= 8
        out.append(Pose(squat=int(8 * (1 - t)), hunch=int(6 * (1 - t)), rise=2 if roar else 0,
                        lead=(26, 44) if roar else (30, 60 - i), rear=(88, 42) if roar else (84, 58 - i),
                        jaw=1.0 if roar else 0.2 * t, glow=0.9 if roar else 0.2 + 0.1 * i, flare=i * 1.3,
                        stance=4 if roar else 0,
                        fx=[sparks(40, 24, 14, 12, 200 + i)] if roar else []))
    return out


def jump_poses():
    return [Pose(squat=7, hunch=3, lead=(32, 64), rear=(82, 62), stance=6, glow=0.4),
            Pose(rise=3, lead=(30, 34), rear=(86, 32), lift=(6, 3), glow=0.6, flare=1.0),
            Pose(rise=3, lead=(32, 30), rear=(84, 28), lift=(10, 8), stance=-4, glow=0.6, flare=2.0)]


def fall_poses():
    return [Pose(lead=(28, 30 + i * 3), rear=(88, 28 + i * 3), lift=(9, 7), stance=-3, jaw=0.5, flare=i * 2.0)
            for i in range(2)]


def lava_poses():
    """Digs a glob out of its molten belly, winds up and hurls it on frame 5."""
    fists = [(40, 62), (46, 56), (50, 46), (54, 34), (58, 28), (20, 44), (24, 52), (30, 58)]
    out = []
    for i, fist in enumerate(fists):
        fx = []
        if 1 <= i <= 4:
            fx.append(held("lava", (fist[0] - 3, fist[1] - 6), 3 + min(i, 3), i))
        if i == 5:
            fx.append(held("lava", (10, 40), 5, i))
        out.append(Pose(lead=fist, hunch=3 if i >= 5 else -1, rise=1 if 3 <= i <= 4 else 0, glow=0.3 + 0.1 * i,
                        jaw=0.4 if i == 5 else 0.1, flare=i * 1.1, fx=fx))
    return out


def fire_poses():
    """Draws breath, the furnace mouth gapes and spits a fireball on frame 2."""
    out = []
    for i in range(5):
        fx = []
        if i == 1:
            fx.append(held("fire", (24, 33), 3, i))
        if i == 2:
            fx.append(lambda img: fireball(img, 14, 32, 6, 0.0, trail=10))
        out.append(Pose(hunch=(0, -2, 5, 4, 2)[i], rise=(0, 2, 0, 0, 0)[i], jaw=(0.2, 0.6, 1.0, 0.7, 0.3)[i],
                        glow=(0.4, 0.7, 1.0, 0.6, 0.3)[i], lead=(34, 60), rear=(82, 54), flare=i * 1.4, fx=fx))
    return out


# ---------------------------------------------------------------- the fire shot

def shot_frames():
    frames = []
    for f in range(4):
        img = pixel.new(20, 16)
        fireball(img, 8, 8, 4.5 + (f % 2) * 0.5, f * 1.5, trail=8 + (f % 3))
        frames.append(img)
    return frames


def shot_out_frames():
    """Seven frames: the flame gutters into a puff of smoke that thins away."""
    frames = []
    for f in range(7):
        img = pixel.new(20, 20)
        if f < 3:
            fireball(img, 10, 12, 4.5 - f * 1.3, f)
        rng = pixel.Rng(300 + f)
        for _ in range(4 + f):
            r = rng.uniform(1.5, 3.0) * (1 + f * 0.12)
            x, y = 10 + rng.uniform(-4, 4), 12 - f * 1.2 + rng.uniform(-3, 2)
            pixel.disc(img, x, y, r, SMOKE if rng.random() < 0.5 else SMOKE_L)
        if f >= 4:  # thin out
            px = img.load()
            for y in range(20):
                for x in range(20):
                    if px[x, y][3] and (x + y + f) % (8 - f) == 0:
                        px[x, y] = (0, 0, 0, 0)
        frames.append(img)
    return frames


# ---------------------------------------------------------------- the lava blob
# In flight the blob is drawn centred; on the ground its entity sits 2 px (1
# canvas pixel) above the floor while it lies as a pool and 22 px (11) above
# it once it burns, so the pool and column canvases put the floor there.

POOL_W, POOL_H = 48, 12      # floor on row POOL_H // 2 + 1
COL_W, COL_H = 36, 48        # floor on row COL_H // 2 + 11


def blob_frames():
    frames = []
    for f in range(3):
        img = pixel.new(12, 12)
        glob(img, 6, 6, 3.6 + (f == 1) * 0.4, f * 0.8 - 0.8)
        frames.append(img)
    return frames


def pool(img, half_width, height, floor, phase, bubbles=True):
    lay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(lay)
    cx = img.size[0] / 2
    d.ellipse([cx - half_width, floor - height, cx + half_width, floor + 1], fill=MAGMA)
    d.ellipse([cx - half_width + 4, floor - height + 1, cx + half_width - 6, floor - 1], fill=HOT)
    d.line([(cx - half_width + 6, floor - height + 2), (cx - 2, floor - height + 2)], fill=WHITE_HOT)
    if bubbles:
        for k in range(3):
            bx = cx - half_width * 0.6 + k * half_width * 0.6 + math.sin(phase + k) * 2
            r = 1.0 + ((phase + k * 2) % 3) * 0.5
            pixel.disc(lay, bx, floor - height + 1, r, HOT)
            pixel.disc(lay, bx, floor - height + 1, r * 0.5, WHITE_HOT)
    img.alpha_composite(pixel.outline(lay, K))


def land_frames():
    """The blob hits the ground and spreads out flat."""
    floor = POOL_H // 2 + 1
    frames = []
    for f in range(5):
        img = pixel.new(POOL_W, POOL_H)
        pool(img, 6 + f * 4, max(2, 6 - f), floor, f, bubbles=f >= 3)
        if f < 2:
            rng = pixel.Rng(400 + f)
            for _ in range(6):
                x, y = POOL_W / 2 + rng.uniform(-12, 12), floor - rng.uniform(2, 5)
                pixel.disc(img, x, y, 1, HOT)
        frames.append(img)
    return frames


def stay_frames():
    floor = POOL_H // 2 + 1
    frames = []
    for f in range(4):
        img = pixel.new(POOL_W, POOL_H)
        pool(img, 22, 3, floor, f * 1.5)
        frames.append(img)
    return frames


def burn_frames():
    """The pool erupts into a column of fire that collapses; frame 3 ends it."""
    floor = COL_H // 2 + 11
    heights = [14, 32, 34, 20]
    frames = []
    for f, h in enumerate(heights):
        img = pixel.new(COL_W, COL_H)
        pool(img, 16, 3, floor, f, bubbles=False)
        lay = Image.new("RGBA", img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(lay)
        cx = COL_W / 2
        tongues = [(cx - 8, floor, h * 0.7), (cx - 3, floor, h), (cx + 3, floor, h * 0.9), (cx + 8, floor, h * 0.6)]
        for i, (x, y, hh) in enumerate(tongues):
            wob = math.sin(f * 1.9 + i) * 2
            d.polygon([(x - 6, y), (x + wob, y - hh), (x + 6, y)], fill=FLAME_R)
            d.polygon([(x - 4, y), (x + wob * 0.7, y - hh * 0.75), (x + 4, y)], fill=FLAME_O)
            d.polygon([(x - 2, y), (x + wob * 0.4, y - hh * 0.45), (x + 2, y)], fill=FLAME_Y)
        img.alpha_composite(pixel.outline(lay, K))
        sparks(cx, floor - h, 8, 6, 500 + f)(img)
        frames.append(img)
    return frames


ANIMATIONS = {
    "start": lambda: [draw(p) for p in start_poses()],
    "idle": lambda: [draw(p) for p in idle_poses()],
    "jump": lambda: [draw(p) for p in jump_poses()],
    "fall": lambda: [draw(p) for p in fall_poses()],
    "shootLava": lambda: [draw(p) for p in lava_poses()],
    "shootFire": lambda: [draw(p) for p in fire_poses()],
    "fire": shot_frames,
    "fireOut": shot_out_frames,
    "lava": blob_frames,
    "lavaLand": land_frames,
    "lavaPool": stay_frames,
    "lavaBurn": burn_frames,
}


def build(root):
    for name, make in ANIMATIONS.items():
        pixel.save_frames(make(), root, FOLDER + "/" + name)
