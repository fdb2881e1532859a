"""The ice boss and its attacks: sprites/glacior/.

The boss is a hunched golem of packed ice with a crystal crown, glowing eyes
and tusks. It faces left. Every boss frame is a 104x80 canvas drawn at size 2;
the body is centred on x 52 and the soles sit on row 63, the bottom of its
40x48 collider centred on the canvas (rows 16..63), so its head and crystals
rise above the collider and nothing jitters between frames.

Attack pictures: the thrown ice shard, the frost cloud of one breath segment,
the ice sculpture a breath leaves behind and the arena-wide blizzard.
"""
import math

from PIL import Image, ImageDraw

import pixel
import rig

W, H = 104, 80
FEET = 63
FOLDER = "sprites/glacior"

H_ = pixel.hexcolor
K = H_("0c1838")          # outline
ICE_L = H_("d8f0ff")      # lit ice
ICE = H_("9cc8ec")        # ice
ICE_S = H_("5a88c0")      # ice shadow
ICE_D = H_("34568c")      # deep ice (back limbs)
CRYSTAL = H_("f4fcff")
CYAN = H_("80e8ff")
GLOW = H_("30d8f0")
MOUTH = H_("102040")
WHITE = H_("ffffff")
SNOW = H_("eef8ff")


class Pose:
    def __init__(self, **kw):
        self.bob = kw.get("bob", 0)            # upper body down
        self.lean = kw.get("lean", 0)          # upper body towards -x (forward)
        self.crouch = kw.get("crouch", 0)      # hips down
        self.front = kw.get("front", (34, 50))  # front fist, absolute
        self.back = kw.get("back", (74, 48))    # back fist, absolute
        self.mouth = kw.get("mouth", 0.0)      # 0 closed .. 1 wide
        self.eye = kw.get("eye", GLOW)
        self.feet = kw.get("feet", (0, 0))      # lift of (front, back) foot
        self.spread = kw.get("spread", 0)      # feet apart
        self.flash = kw.get("flash", None)
        self.extra = kw.get("extra", [])       # callables drawing over the body


def layer():
    return Image.new("RGBA", (W, H), (0, 0, 0, 0))


def finish(img):
    return pixel.outline(img, K)


def spikes(d, base_x, base_y, specs, col, tip=None):
    """Crystal spikes: specs = [(dx, width, height, tilt)], drawn from a base line."""
    for dx, w, h, tilt in specs:
        x = base_x + dx
        d.polygon([(x, base_y), (x + w / 2 + tilt, base_y - h), (x + w, base_y)], fill=col)
        if tip:
            d.polygon([(x + w / 2, base_y), (x + w / 2 + tilt, base_y - h), (x + w, base_y)], fill=tip)


def draw(p):
    out = layer()
    ux, uy = -p.lean, p.bob + p.crouch           # upper-body shift
    hip_y = 50 + p.crouch
    back_sh = (66 + ux, 31 + uy)
    front_sh = (44 + ux, 33 + uy)

    # back arm, darker
    lay = layer()
    elbow = rig.ik(back_sh, p.back, 9.5, 9.5, 1)
    pixel.capsule(lay, back_sh[0], back_sh[1], elbow[0], elbow[1], 4.2, ICE_S, ICE_D, ICE)
    pixel.capsule(lay, elbow[0], elbow[1], p.back[0], p.back[1], 3.8, ICE_S, ICE_D, ICE)
    fist(lay, p.back, ICE_S, ICE_D)
    out.alpha_composite(finish(lay))

    # back leg
    lay = layer()
    leg(lay, (59 + p.spread / 2, hip_y), 60 + p.spread, p.feet[1], ICE_S, ICE_D)
    out.alpha_composite(finish(lay))

    # torso with its back crystals
    lay = layer()
    d = ImageDraw.Draw(lay)
    spikes(d, 56 + ux, 27 + uy, [(0, 7, 14, 2), (6, 8, 19, 3), (13, 7, 15, 4), (18, 6, 10, 5)], CRYSTAL, CYAN)
    d.ellipse([34 + ux, 21 + uy, 75 + ux, 55 + uy], fill=ICE)
    d.ellipse([50 + ux, 23 + uy, 75 + ux, 54 + uy], fill=ICE_S)
    d.ellipse([37 + ux, 30 + uy, 60 + ux, 53 + uy], fill=ICE_L)
    for i in range(3):  # cracks of packed ice on the belly
        y = 36 + uy + i * 5
        d.line([(42 + ux + i, y), (48 + ux + i, y + 2), (53 + ux, y + 1)], fill=ICE)
    out.alpha_composite(finish(lay))

    # front leg
    lay = layer()
    leg(lay, (45 - p.spread / 2, hip_y), 42 - p.spread, p.feet[0], ICE, ICE_S)
    out.alpha_composite(finish(lay))

    # head
    lay = layer()
    head(lay, 34 + ux, 28 + uy, p)
    out.alpha_composite(finish(lay))

    # front arm
    lay = layer()
    elbow = rig.ik(front_sh, p.front, 9.5, 9.5, 1)
    pixel.capsule(lay, front_sh[0], front_sh[1], elbow[0], elbow[1], 4.4, ICE, ICE_S, ICE_L)
    pixel.capsule(lay, elbow[0], elbow[1], p.front[0], p.front[1], 4.0, ICE, ICE_S, ICE_L)
    d = ImageDraw.Draw(lay)
    spikes(d, front_sh[0] - 5, front_sh[1] - 3, [(0, 5, 7, -1), (4, 5, 9, 0), (8, 4, 6, 1)], CRYSTAL, CYAN)
    fist(lay, p.front, ICE, ICE_S)
    out.alpha_composite(finish(lay))

    for fx in p.extra:
        fx(out)
    if p.flash:
        out = pixel.tint_all(out, p.flash, keep=K)
    return out


def leg(lay, hip, foot_x, lift, base, shade):
    foot_y = FEET - 4 - lift
    pixel.capsule(lay, hip[0], hip[1], foot_x, foot_y - 2, 5.0, base, shade, ICE_L)
    d = ImageDraw.Draw(lay)
    d.rounded_rectangle([foot_x - 7, foot_y - 2, foot_x + 6, FEET - lift], radius=2, fill=base)
    d.rectangle([foot_x - 7, FEET - lift - 1, foot_x + 6, FEET - lift], fill=shade)
    for i in range(3):  # claws
        x = foot_x - 8 + i * 3
        d.polygon([(x, FEET - lift - 3), (x - 2, FEET - lift), (x + 1, FEET - lift)], fill=CRYSTAL)


def fist(lay, at, base, shade):
    x, y = at
    pixel.disc(lay, x, y, 5.2, base)
    pixel.disc(lay, x + 1.2, y + 1.2, 3.2, shade)
    d = ImageDraw.Draw(lay)
    for dx, dy in ((-5, -2), (-4, 3), (0, 5)):
        d.polygon([(x + dx * 0.6, y + dy * 0.6), (x + dx * 1.5, y + dy * 1.5 - 1), (x + dx * 0.6 + 2, y + dy * 0.6 + 1)],
                  fill=CRYSTAL)


def head(lay, cx, cy, p):
    d = ImageDraw.Draw(lay)
    spikes(d, cx - 10, cy - 8, [(0, 5, 9, -2), (5, 6, 14, -1), (11, 6, 12, 1), (16, 5, 8, 2)], CRYSTAL, CYAN)
    d.ellipse([cx - 13, cy - 11, cx + 13, cy + 12], fill=ICE_L)
    d.ellipse([cx - 2, cy - 10, cx + 13, cy + 12], fill=ICE)
    # heavy brow of white frost
    d.polygon([(cx - 14, cy - 3), (cx - 9, cy - 7), (cx - 3, cy - 4), (cx + 3, cy - 7), (cx + 9, cy - 3),
               (cx + 6, cy - 1), (cx - 11, cy - 1)], fill=CRYSTAL)
    # eyes
    d.rectangle([cx - 10, cy - 1, cx - 6, cy + 1], fill=p.eye)
    d.rectangle([cx - 2, cy - 1, cx + 2, cy + 1], fill=p.eye)
    # mouth and teeth
    open_ = int(round(2 + p.mouth * 7))
    d.polygon([(cx - 11, cy + 4), (cx + 3, cy + 4), (cx + 1, cy + 4 + open_), (cx - 9, cy + 4 + open_)], fill=MOUTH)
    for x in (cx - 9, cx - 5, cx - 1):
        d.polygon([(x, cy + 4), (x + 1.5, cy + 6), (x + 3, cy + 4)], fill=WHITE)
    if p.mouth > 0.3:
        for x in (cx - 8, cx - 3):
            d.polygon([(x, cy + 4 + open_), (x + 1.5, cy + 2 + open_), (x + 3, cy + 4 + open_)], fill=WHITE)
    # tusks curling down from the corners of the jaw
    d.polygon([(cx - 12, cy + 4), (cx - 17, cy + 12), (cx - 16, cy + 15), (cx - 14, cy + 11), (cx - 10, cy + 6)],
              fill=CRYSTAL)
    d.polygon([(cx + 2, cy + 5), (cx + 1, cy + 13), (cx + 3, cy + 15), (cx + 4, cy + 11), (cx + 4, cy + 5)],
              fill=CRYSTAL)


# ---------------------------------------------------------------- effects drawn on frames

def shard_at(x, y, size, angle=0.0):
    def fx(img):
        draw_shard(img, x, y, size, angle)
    return fx


def draw_shard(img, x, y, size, angle):
    pts = [(-1.0, 0.0), (0.0, -0.45), (1.0, 0.0), (0.0, 0.45)]
    ca, sa = math.cos(angle), math.sin(angle)
    poly = [(x + (px * ca - py * sa) * size, y + (px * sa + py * ca) * size) for px, py in pts]
    lay = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(lay)
    d.polygon(poly, fill=CYAN)
    d.polygon([poly[0], poly[1], (x, y)], fill=CRYSTAL)
    d.polygon([poly[2], poly[3], (x, y)], fill=ICE)
    img.alpha_composite(pixel.outline(lay, K))


def mist(x, y, r, n, seed, col=SNOW):
    def fx(img):
        rng = pixel.Rng(seed)
        for _ in range(n):
            a = rng.uniform(-0.7, 0.7)
            dist = rng.uniform(0, r)
            pixel.disc(img, x - dist * math.cos(a), y + dist * math.sin(a), rng.uniform(0.6, 1.6),
                       pixel.hexcolor("%02x%02x%02x" % col[:3], 170 + rng.randint(0, 85)))
    return fx


def speed_lines(seed):
    def fx(img):
        rng = pixel.Rng(seed)
        for _ in range(7):
            y = rng.randint(20, 60)
            x = rng.randint(76, 90)
            pixel.rect(img, x, y, x + rng.randint(6, 12), y, (216, 240, 255, 200))
    return fx


def swirl(f):
    def fx(img):
        rng = pixel.Rng(40 + f)
        for i in range(26):
            a = rng.uniform(0, 2 * math.pi) + f * 0.6
            r = rng.uniform(18, 40)
            x, y = 52 + r * math.cos(a), 36 + 0.6 * r * math.sin(a)
            pixel.disc(img, x, y, rng.uniform(0.7, 1.5), (238, 248, 255, 230))
    return fx


# ---------------------------------------------------------------- boss animations

def idle_poses():
    return [Pose(bob=b, front=(34, 50 + b), back=(74, 48 + b), eye=e)
            for b, e in ((0, GLOW), (1, CYAN), (2, WHITE), (1, CYAN))]


def spawn_frames():
    """Rises out of a pillar of ice that grows, cracks and bursts."""
    frames = []
    body = draw(Pose())
    for f in range(8):
        img = layer()
        if f <= 5:
            top = FEET - 8 - f * 11
            lay = layer()
            d = ImageDraw.Draw(lay)
            d.polygon([(36, FEET), (40, top + 8), (48, top), (56, top + 4), (64, top + 10), (68, FEET)], fill=ICE)
            d.polygon([(48, top), (52, top + 6), (50, FEET), (40, FEET), (40, top + 8)], fill=ICE_L)
            d.polygon([(56, top + 4), (64, top + 10), (68, FEET), (58, FEET)], fill=ICE_S)
            if f == 5:
                d.line([(44, top + 12), (52, top + 30), (47, top + 44)], fill=WHITE, width=2)
                d.line([(60, top + 18), (54, top + 36)], fill=WHITE, width=2)
            img.alpha_composite(finish(lay))
        elif f == 6:
            img = pixel.tint_all(body, (255, 255, 255), keep=K)
        else:
            img = body.copy()
        if f >= 5:
            rng = pixel.Rng(11 + f)
            for _ in range(10):
                draw_shard(img, rng.uniform(14, 90), rng.uniform(10, 60), rng.uniform(2.5, 4.5), rng.uniform(0, 3))
        frames.append(img)
    return frames


def start_poses():
    """The learning boss's roar before it starts to fight."""
    arms = [((34, 50), (74, 48)), ((32, 40), (76, 38)), ((28, 26), (80, 24)), ((26, 22), (82, 20)),
            ((26, 22), (82, 20)), ((32, 40), (76, 38))]
    return [Pose(front=fr, back=bk, mouth=m, bob=-1 if 1 <= i <= 4 else 0,
                 eye=WHITE if i in (3, 4) else GLOW,
                 extra=[mist(20, 40, 14, 10, 60 + i)] if i in (3, 4) else [])
            for i, ((fr, bk), m) in enumerate(zip(arms, (0, 0.4, 0.9, 1.0, 1.0, 0.3)))]


def shoot_poses():
    """Winds the front arm back, a shard forms in the fist, throws on frame 4."""
    fronts = [(40, 44), (50, 30), (54, 24), (52, 24), (22, 36), (20, 40), (26, 46), (32, 50)]
    poses = []
    for i, fr in enumerate(fronts):
        extra = []
        if i in (2, 3):
            extra.append(shard_at(fr[0], fr[1] - 7, 5 + i, 0.3))
        if i == 4:
            extra.append(shard_at(10, 36, 7, 0.0))
        poses.append(Pose(front=fr, lean=2 if i >= 4 else -1, mouth=0.5 if i == 4 else 0.1, extra=extra))
    return poses


def ice_poses():
    """Leans in, the jaw opens and a freezing mist pours out from frame 4."""
    poses = []
    for i in range(8):
        m = min(1.0, i / 4)
        extra = [mist(16, 38 + 4, 4 + i * 2, 6 + i * 3, 80 + i)] if i >= 3 else []
        poses.append(Pose(lean=min(i, 4), mouth=m, bob=1 if i >= 4 else 0, front=(38, 48), back=(72, 46),
                          eye=WHITE if i >= 4 else GLOW, extra=extra))
    return poses


def jump_poses():
    return [Pose(crouch=5, front=(36, 54), back=(72, 52), spread=4),
            Pose(crouch=-2, front=(30, 30), back=(78, 28), feet=(4, 2)),
            Pose(crouch=-3, front=(30, 26), back=(78, 24), feet=(8, 6), spread=-4),
            Pose(crouch=-3, front=(32, 28), back=(76, 26), feet=(8, 6), spread=-4)]


def blizzard_poses():
    arms = [((28, 22), (80, 20)), ((30, 18), (78, 24)), ((26, 20), (82, 18)), ((30, 18), (78, 24)),
            ((28, 22), (80, 20)), ((30, 18), (78, 24))]
    return [Pose(front=fr, back=bk, feet=(6, 4), spread=-4, mouth=0.8, eye=WHITE if i == 2 else CYAN,
                 flash=(230, 250, 255) if i == 2 else None, extra=[swirl(i)])
            for i, (fr, bk) in enumerate(arms)]


def dash_poses():
    return [Pose(lean=6, bob=3, front=(18, 40 + (i % 2)), back=(70, 40), spread=6, feet=(i % 2 * 2, (i + 1) % 2 * 2),
                 extra=[speed_lines(30 + i)])
            for i in range(4)]


def fall_poses():
    return [Pose(front=(28, 24 + i * 2), back=(80, 22 + i * 2), feet=(6, 4), spread=-2, mouth=0.6) for i in range(3)]


# ---------------------------------------------------------------- attack pictures

def shot_frames():
    frames = []
    for f in range(4):
        img = pixel.new(18, 18)
        draw_shard(img, 9, 9, 7, f * math.pi / 4)
        frames.append(img)
    return frames


def breath_frames():
    """One segment of the breath: a frost cloud that swells, sparkles and lingers."""
    frames = []
    for f in range(7):
        img = pixel.new(24, 24)
        r = [3, 5, 7, 9, 10, 10, 9][f]
        rng = pixel.Rng(90 + f)
        for _ in range(14):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0, r * 0.7)
            pixel.disc(img, 12 + d * math.cos(a), 12 + d * math.sin(a), r * rng.uniform(0.35, 0.6),
                       pixel.hexcolor("c8ecff", 150 + rng.randint(0, 60)))
        pixel.disc(img, 12, 12, r * 0.45, pixel.hexcolor("eef8ff", 220))
        if f >= 4:
            for _ in range(5):
                x, y = rng.uniform(4, 20), rng.uniform(4, 20)
                pixel.rect(img, int(x), int(y) - 1, int(x), int(y) + 1, WHITE)
                pixel.rect(img, int(x) - 1, int(y), int(x) + 1, int(y), WHITE)
        frames.append(img)
    return frames


def sculpture_frames():
    """A squat ice statue on a block; a glint runs up its face."""
    frames = []
    for f in range(4):
        lay = pixel.new(24, 36)
        d = ImageDraw.Draw(lay)
        d.rectangle([3, 27, 20, 35], fill=ICE_S)                      # block
        d.rectangle([3, 27, 20, 28], fill=ICE)
        d.polygon([(5, 27), (4, 14), (8, 8), (15, 7), (19, 13), (19, 27)], fill=ICE)   # body
        d.polygon([(5, 27), (4, 14), (8, 8), (11, 8), (10, 27)], fill=ICE_L)
        d.ellipse([6, 1, 17, 11], fill=ICE_L)                           # head
        d.polygon([(7, 3), (8, -2), (10, 2), (12, -3), (14, 2), (16, 0), (16, 4)], fill=CRYSTAL)
        d.rectangle([8, 5, 9, 6], fill=ICE_S)
        d.rectangle([12, 5, 13, 6], fill=ICE_S)
        img = pixel.outline(lay, K)
        gy = 30 - f * 8
        for k in range(3):
            pixel.rect(img, 6 + k, gy - k, 6 + k, gy - k, WHITE)
        frames.append(img)
    return frames


def blizzard_frames():
    """Snow driven across the whole arena: fades in, rages, fades out."""
    w, h = 200, 150
    rng = pixel.Rng(123)
    flakes = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.5, 1.4), rng.uniform(0.6, 1.2)) for _ in range(170)]
    frames = []
    count = 16
    for f in range(count):
        img = pixel.new(w, h)
        strength = min(1.0, (f + 1) / 3, (count - f) / 3)
        for band in range(4):  # pale gusts
            y = (band * 41 + f * 9) % h
            pixel.rect(img, 0, y, w - 1, y + 5, pixel.hexcolor("d8f0ff", int(40 * strength)))
        for x0, y0, r, speed in flakes:
            x = (x0 - f * 13 * speed) % w
            y = (y0 + f * 5 * speed) % h
            alpha = int(230 * strength)
            pixel.disc(img, x, y, r, pixel.hexcolor("f4fcff", alpha))
            pixel.rect(img, int(x) + 1, int(y), int(x) + 3, int(y), pixel.hexcolor("d8f0ff", alpha // 2))
        frames.append(img)
    return frames


ANIMATIONS = {
    "idle": lambda: [draw(p) for p in idle_poses()],
    "spawn": spawn_frames,
    "start": lambda: [draw(p) for p in start_poses()],
    "idleShooting": lambda: [draw(p) for p in shoot_poses()],
    "ice": lambda: [draw(p) for p in ice_poses()],
    "jump": lambda: [draw(p) for p in jump_poses()],
    "blizzard": lambda: [draw(p) for p in blizzard_poses()],
    "dash": lambda: [draw(p) for p in dash_poses()],
    "fall": lambda: [draw(p) for p in fall_poses()],
    "shot": shot_frames,
    "breath": breath_frames,
    "sculpture": sculpture_frames,
    "blizzardStorm": blizzard_frames,
}


def build(root):
    for name, make in ANIMATIONS.items():
        pixel.save_frames(make(), root, FOLDER + "/" + name)
