"""Rovan's animations: one folder per animator state under sprites/rovan/.

Every frame is a 48x48 canvas; the body is centred on x 24 and the boot soles
sit on row 43 (outline included), so frames never jitter. The collider of the
hero is 40 native pixels tall centred on the canvas, i.e. rows 4..43.
"""
import math

import pixel
import rig

W, H = 48, 48
HIP = (24, 27)
THIGH, SHIN = 6.0, 6.2
UPPER, FORE = 4.0, 4.2

SPEC = {
    "size": (W, H),
    "back_shade": {"B": "b", "L": "B", "W": "G", "C": "c", "b": "14286a", "S": "s"},
}

FOLDER = "sprites/rovan"


class Pose:
    def __init__(self, **kw):
        self.hip = kw.get("hip", HIP)
        self.lean = kw.get("lean", 0)          # upper body x shift
        self.bob = kw.get("bob", 0)            # upper body y shift
        self.head = kw.get("head", "head")
        self.head_dx = kw.get("head_dx", 0)
        self.head_dy = kw.get("head_dy", 0)
        # ankles relative to each hip joint, and boot kind
        self.back_leg = kw.get("back_leg", (-1, 11, "boot"))
        self.front_leg = kw.get("front_leg", (1, 11, "boot"))
        # hands relative to each shoulder; front may be "cannon" with an elbow
        self.back_arm = kw.get("back_arm", (-1, 8))
        self.front_arm = kw.get("front_arm", (1, 8))
        self.cannon = kw.get("cannon", None)   # (elbow dx, dy) when shooting
        self.muzzle = kw.get("muzzle", False)
        self.flash = kw.get("flash", None)
        self.mirror = kw.get("mirror", False)  # wall poses: drawn facing right, then flipped
        self.extra = kw.get("extra", [])


class Hero(rig.Puppet):
    def draw(self, pose):
        c = self.c
        hx, hy = pose.hip
        tx, ty = hx - 7 + pose.lean, hy - 8 + pose.bob
        back_sh = (tx + 2.5, ty + 2.5)
        front_sh = (tx + 11, ty + 2.5)
        out = self.layer()

        # back arm
        lay = self.layer()
        hand = (back_sh[0] + pose.back_arm[0], back_sh[1] + pose.back_arm[1])
        self.limb(lay, back_sh, hand, UPPER, FORE, -1, 2.0, 1.9,
                  ("B", "b", "L"), ("L", "B", "W"))
        pixel.paste(lay, self.part("fist"), round(hand[0]) - 2, round(hand[1]) - 1)
        pixel.paste(out, self.finish(lay, back=True), 0, 0)

        # back leg
        lay = self.layer()
        self.leg(lay, (hx - 2.5, hy), pose.back_leg)
        pixel.paste(out, self.finish(lay, back=True), 0, 0)

        # torso
        lay = self.layer()
        pixel.paste(lay, self.part("torso"), tx, ty)
        pixel.paste(out, self.finish(lay), 0, 0)

        # front leg
        lay = self.layer()
        self.leg(lay, (hx + 2.5, hy), pose.front_leg)
        pixel.paste(out, self.finish(lay), 0, 0)

        # head
        lay = self.layer()
        pixel.paste(lay, self.part(pose.head), tx + pose.head_dx, ty - 11 + pose.head_dy)
        pixel.paste(out, self.finish(lay), 0, 0)

        # front arm (or arm cannon)
        lay = self.layer()
        if pose.cannon is not None:
            elbow = (front_sh[0] + pose.cannon[0], front_sh[1] + pose.cannon[1])
            pixel.capsule(lay, front_sh[0], front_sh[1], elbow[0], elbow[1], 2.0,
                          c["B"], c["b"], c["L"])
            pixel.paste(lay, self.part("cannon"), round(elbow[0]) - 1, round(elbow[1]) - 3)
        else:
            hand = (front_sh[0] + pose.front_arm[0], front_sh[1] + pose.front_arm[1])
            self.limb(lay, front_sh, hand, UPPER, FORE, -1, 2.0, 1.9,
                      ("B", "b", "L"), ("L", "B", "W"))
            pixel.paste(lay, self.part("fist"), round(hand[0]) - 2, round(hand[1]) - 1)
        pixel.paste(lay, self.part("shoulder"), round(front_sh[0]) - 2, round(front_sh[1]) - 2)
        pixel.paste(out, self.finish(lay), 0, 0)

        if pose.cannon is not None and pose.muzzle:
            elbow = (front_sh[0] + pose.cannon[0], front_sh[1] + pose.cannon[1])
            muzzle_flash(out, round(elbow[0]) + 11, round(elbow[1]))

        for fx in pose.extra:
            fx(out)
        if pose.flash:
            out = pixel.tint_all(out, pose.flash, keep=c["K"])
        if pose.mirror:
            out = out.transpose(0)  # FLIP_LEFT_RIGHT
        return out

    def leg(self, lay, hip, leg):
        dx, dy, boot = leg
        ankle = (hip[0] + dx, hip[1] + dy)
        self.limb(lay, hip, ankle, THIGH, SHIN, 1, 2.6, 2.3,
                  ("B", "b", "L"), ("B", "b", "L"))
        if boot == "boot":
            pixel.paste(lay, self.part("boot"), round(ankle[0]) - 2, round(ankle[1]))
        else:
            pixel.paste(lay, self.part("boot_point"), round(ankle[0]) - 3, round(ankle[1]) - 1)


def muzzle_flash(img, x, y):
    white = (255, 255, 255, 255)
    yellow = (255, 240, 128, 255)
    pixel.disc(img, x + 0.5, y + 0.5, 2.6, yellow)
    pixel.disc(img, x + 0.5, y + 0.5, 1.5, white)
    for ddx, ddy in ((4, 0), (3, -2), (3, 2)):
        pixel.rect(img, x + ddx, y + ddy, x + ddx, y + ddy, yellow)


# ---------------------------------------------------------------- poses

def idle_poses():
    poses = []
    for i, bob in enumerate((0, 0, 1, 1)):
        poses.append(Pose(bob=bob, back_arm=(-1, 8 - bob), front_arm=(1, 8 - bob),
                          head="head_blink" if i == 3 else "head"))
    return poses


def walk_poses(n=6):
    poses = []
    for i in range(n):
        p = 2 * math.pi * i / n
        bob = 1 if i % (n // 2) == 0 else 0

        def leg(phase, bob=bob):
            # the hip dips on the contact frames; the feet stay on the floor row
            x = 5.0 * math.sin(phase)
            lift = 3.5 * max(0.0, math.cos(phase))
            return (round(x), round(11 - bob - lift), "boot")
        poses.append(Pose(hip=(HIP[0], HIP[1] + bob), lean=1, head_dx=0,
                          front_leg=leg(p), back_leg=leg(p + math.pi),
                          front_arm=(round(-3 * math.sin(p)) + 1, 7),
                          back_arm=(round(3 * math.sin(p)) - 1, 7)))
    return poses


def jump_poses():
    return [
        Pose(hip=(24, 29), bob=0, front_leg=(2, 9, "boot"), back_leg=(-2, 9, "boot"),
             front_arm=(2, 6), back_arm=(-2, 6)),
        Pose(hip=(24, 25), front_leg=(2, 10, "boot_point"), back_leg=(-1, 13, "boot_point"),
             front_arm=(6, 1), back_arm=(-3, 6)),
        Pose(hip=(24, 24), front_leg=(4, 7, "boot_point"), back_leg=(-1, 12, "boot_point"),
             front_arm=(6, 0), back_arm=(-3, 5)),
        Pose(hip=(24, 24), front_leg=(4, 6, "boot_point"), back_leg=(0, 12, "boot_point"),
             front_arm=(6, 1), back_arm=(-3, 6)),
    ]


def fall_poses():
    poses = []
    for i in range(4):
        f = i % 2
        poses.append(Pose(hip=(24, 24), front_leg=(3, 11 + f, "boot_point"),
                          back_leg=(-3, 12 - f, "boot_point"),
                          front_arm=(5, -1 - f), back_arm=(-5, -1 + f)))
    return poses


def dash_poses():
    poses = []
    for i in range(4):
        f = i % 2
        trail = (lambda img, f=f: dash_flame(img, 9 - f, 39, 3 + f))
        poses.append(Pose(hip=(24, 31), lean=2, head_dx=1, head_dy=1,
                          front_leg=(6, 7, "boot"), back_leg=(-9, 6, "boot"),
                          front_arm=(3, 5), back_arm=(-5, 4),
                          extra=[trail] if i >= 1 else []))
    return poses


def dash_flame(img, x, y, length):
    cols = [(255, 255, 255, 255), (160, 240, 255, 255), (48, 216, 240, 220), (26, 144, 184, 160)]
    for k in range(length + 2):
        col = cols[min(len(cols) - 1, k * len(cols) // (length + 2))]
        r = max(0.6, 1.8 - 0.25 * k)
        pixel.disc(img, x - 2 * k + 0.5, y + 0.5, r, col)


def wall_slide_poses():
    poses = []
    for i in range(2):
        spark = (lambda img, i=i: wall_sparks(img, 13, 41 - 3 * i))
        poses.append(Pose(hip=(22, 28), lean=0, mirror=True,
                          back_leg=(-6, 8, "boot"), front_leg=(3, 10, "boot"),
                          back_arm=(-5, -4), front_arm=(3, 6),
                          extra=[spark]))
    return poses


def wall_sparks(img, x, y):
    white = (255, 255, 255, 255)
    cyan = (120, 230, 255, 255)
    pixel.rect(img, x, y, x, y, white)
    pixel.rect(img, x - 1, y - 2, x - 1, y - 2, cyan)
    pixel.rect(img, x + 1, y - 4, x + 1, y - 4, cyan)


def wall_jump_poses():
    return [
        Pose(hip=(22, 27), mirror=True, back_leg=(-7, 7, "boot"), front_leg=(1, 9, "boot"),
             back_arm=(-6, -2), front_arm=(3, 5)),
        Pose(hip=(24, 26), mirror=True, back_leg=(-6, 10, "boot_point"), front_leg=(3, 8, "boot_point"),
             back_arm=(-5, -4), front_arm=(6, 2)),
        Pose(hip=(25, 25), mirror=True, back_leg=(-4, 11, "boot_point"), front_leg=(4, 7, "boot_point"),
             back_arm=(-4, -5), front_arm=(6, 1)),
        Pose(hip=(25, 25), mirror=True, back_leg=(-3, 12, "boot_point"), front_leg=(4, 6, "boot_point"),
             back_arm=(-3, -5), front_arm=(6, 1)),
    ]


def hurt_pose(flash=None):
    return Pose(hip=(23, 28), lean=-2, head="head_hurt", head_dx=-1, head_dy=0,
                front_leg=(3, 10, "boot"), back_leg=(-4, 10, "boot"),
                front_arm=(4, -6), back_arm=(-5, -5), flash=flash)


FLASH = (236, 250, 255)


def damage_poses():
    return [hurt_pose(), hurt_pose(FLASH), hurt_pose(), hurt_pose(FLASH)]


def shooting(poses, elbow=(3, 2)):
    """Same poses with the arm cannon out; the first frame shows the muzzle flash."""
    out = []
    for i, p in enumerate(poses):
        q = Pose(**{k: v for k, v in vars(p).items()})
        q.hip = p.hip
        q.back_leg, q.front_leg = p.back_leg, p.front_leg
        q.cannon = elbow
        q.muzzle = i == 0
        q.head = "head" if p.head == "head_blink" else p.head
        out.append(q)
    return out


# ---------------------------------------------------------------- effects frames

def orb(img, x, y, r, core=(255, 255, 255, 255), rim=(48, 216, 240, 255)):
    pixel.disc(img, x, y, r, rim)
    pixel.disc(img, x - r * 0.2, y - r * 0.2, r * 0.55, core)


def dead_frames(hero):
    frames = [hero.draw(hurt_pose()), hero.draw(hurt_pose(FLASH)),
              hero.draw(hurt_pose()), hero.draw(hurt_pose((255, 255, 255)))]
    cx, cy = 24, 25
    for k, radius in enumerate((5, 10, 15, 20)):
        img = pixel.new(W, H)
        size = (3.2, 3.0, 2.6, 2.0)[k]
        for j in range(8):
            a = 2 * math.pi * j / 8 + k * 0.2
            orb(img, cx + radius * math.cos(a), cy + radius * math.sin(a), size)
            if radius > 6:
                b = a + math.pi / 8
                orb(img, cx + radius * 0.55 * math.cos(b), cy + radius * 0.55 * math.sin(b),
                    size * 0.7)
        frames.append(img)
    return frames


def spawn_frames(hero):
    stand = hero.draw(Pose())
    frames = []
    white = (255, 255, 255, 255)
    cyan = (48, 216, 240, 255)
    light = (160, 240, 255, 255)
    # beam drops from the top and hits the ground
    for bottom in (14, 30, 43):
        img = pixel.new(W, H)
        pixel.rect(img, 21, 0, 26, bottom, cyan)
        pixel.rect(img, 22, 0, 25, bottom, light)
        pixel.rect(img, 23, 0, 24, bottom, white)
        frames.append(img)
    # beam squashes into a glow at the feet
    img = pixel.new(W, H)
    pixel.rect(img, 18, 34, 29, 43, cyan)
    pixel.rect(img, 20, 36, 27, 43, light)
    pixel.rect(img, 22, 38, 25, 43, white)
    frames.append(img)
    # body builds up from the feet in white, then flashes, then is whole
    for rows in (14, 26):
        img = pixel.new(W, H)
        white_body = pixel.tint_all(stand, (220, 250, 255))
        cut = white_body.crop((0, H - rows, W, H))
        img.paste(cut, (0, H - rows))
        frames.append(img)
    frames.append(pixel.tint_all(stand, (255, 255, 255)))
    frames.append(stand)
    return frames


def animations():
    hero = Hero("hero", SPEC)
    idle = idle_poses()
    walk = walk_poses()
    jump = jump_poses()
    fall = fall_poses()
    dash = dash_poses()
    slide = wall_slide_poses()
    wjump = wall_jump_poses()
    anims = {
        "idle": [hero.draw(p) for p in idle],
        "idleShooting": [hero.draw(p) for p in shooting(idle[:2])],
        "walk": [hero.draw(p) for p in walk],
        "walkShooting": [hero.draw(p) for p in shooting(walk)],
        "jump": [hero.draw(p) for p in jump],
        "jumpShooting": [hero.draw(p) for p in shooting(jump)],
        "fall": [hero.draw(p) for p in fall],
        "fallShooting": [hero.draw(p) for p in shooting(fall)],
        "dash": [hero.draw(p) for p in dash],
        "dashShooting": [hero.draw(p) for p in shooting(dash)],
        "wallSlide": [hero.draw(p) for p in slide],
        "wallSlideShooting": [hero.draw(p) for p in shooting(slide)],
        "wallJump": [hero.draw(p) for p in wjump],
        "wallJumpShooting": [hero.draw(p) for p in shooting(wjump)],
        "damage": [hero.draw(p) for p in damage_poses()],
        "dead": dead_frames(hero),
        "spawn": spawn_frames(hero),
    }
    return hero, anims


def build(root, anims):
    for name, frames in anims.items():
        pixel.save_frames(frames, root, "%s/%s" % (FOLDER, name))
    return anims
