"""The armour suit: a squat walking frame the hero climbs into.

Shape-built like the enemies, facing right (it is the hero's), 64x64 with the
feet on row 60, drawn at size 2. `lit` is the visor's glow: off while the suit
stands empty, rising through the activation.
"""
import math

import pixel
from enemies import Canvas, shaded_ellipse

H = pixel.hexcolor
FOLDER = "sprites/armor"

ARM = {"K": "141a26", "B": "5a7894", "b": "34485e", "L": "a8c4dc", "J": "3a3f4a", "j": "23272e",
       "Y": "f0c040", "y": "a07820", "V": "60f0ff", "v": "207890", "O": "e06030"}


def suit(stride=0.0, crouch=0, lift=0, arm=0.0, lit=1.0, thrust=0):
    """stride in -1..1 swings the legs; crouch bends them; arm 0 rest, 1 punch forward, -1 drawn back."""
    c = {k: H(v) for k, v in ARM.items()}
    cv = Canvas(64, 64, ARM["K"])
    feet = 60 - lift
    hip_y = feet - 16 + crouch
    cx = 31
    body_y = hip_y - 14

    def leg(img, side, phase):
        hx = cx + 6 * side
        fx = hx + int(round(6 * phase))
        fy = feet - (2 if phase < -0.3 else 0)
        kx, ky = (hx + fx) / 2 + 3, (hip_y + fy) / 2 - 1 + crouch * 0.3
        pixel.capsule(img, hx, hip_y, kx, ky, 3.6, c["J"] if side < 0 else c["b"])
        pixel.capsule(img, kx, ky, fx, fy - 3, 3.2, c["J"] if side < 0 else c["b"])
        pixel.rect(img, int(fx - 6), int(fy - 3), int(fx + 7), int(fy), c["j"] if side < 0 else c["J"])
        pixel.rect(img, int(fx - 5), int(fy - 3), int(fx + 5), int(fy - 3), c["Y"])

    def back_arm(img):
        sx, sy = cx - 8, body_y + 1
        hand = (sx - 6 - 4 * arm, sy + 12)
        pixel.capsule(img, sx, sy, hand[0], hand[1], 3.4, c["J"])
        pixel.disc(img, hand[0], hand[1], 4.2, c["j"])

    def torso(img):
        shaded_ellipse(img, cx, body_y, 15.0, 12.0, c["B"], c["b"], c["L"])
        pixel.rect(img, cx - 12, body_y + 7, cx + 12, body_y + 10, c["b"])
        pixel.rect(img, cx - 9, body_y + 8, cx - 5, body_y + 9, c["Y"])
        pixel.rect(img, cx + 5, body_y + 8, cx + 9, body_y + 9, c["Y"])
        pixel.rect(img, cx - 4, body_y + 11, cx + 4, hip_y, c["J"])
        if thrust:
            for i in range(thrust):
                pixel.disc(img, cx - 14 - 3 * i, body_y + 4, 2.5 - 0.5 * i, c["O"])

    def canopy(img):
        vy = body_y - 6
        shaded_ellipse(img, cx + 4, vy, 9.0, 6.0, c["b"], c["j"], c["B"])
        glow = c["V"] if lit >= 0.99 else (c["v"] if lit > 0.3 else c["j"])
        pixel.rect(img, cx + 2, vy - 2, cx + 12, vy + 1, glow)
        if lit >= 0.99:
            pixel.rect(img, cx + 9, vy - 2, cx + 11, vy - 2, H("ffffff"))

    def front_arm(img):
        sx, sy = cx + 8, body_y + 2
        if arm > 0:
            hand = (sx + 8 + 10 * arm, sy + 3)
        else:
            hand = (sx + 4 + 4 * arm, sy + 12)
        pixel.capsule(img, sx, sy, hand[0], hand[1], 3.8, c["B"])
        pixel.disc(img, sx, sy, 5.0, c["b"])
        pixel.disc(img, hand[0], hand[1], 5.0, c["L"] if arm > 0 else c["B"])
        pixel.rect(img, int(hand[0] - 1), int(hand[1] - 1), int(hand[0] + 1), int(hand[1] + 1), c["Y"])

    cv.layer(lambda img: leg(img, -1, -stride))
    cv.layer(back_arm)
    cv.layer(lambda img: leg(img, 1, stride))
    cv.layer(torso)
    cv.layer(canopy)
    cv.layer(front_arm)
    return cv.img


def frames():
    walk = [suit(stride=math.sin(2 * math.pi * i / 8), lift=1 if i % 4 == 1 else 0) for i in range(8)]
    activation = [suit(crouch=4, lit=0.0)] * 2 + [suit(crouch=4 - i // 2, lit=i / 8.0) for i in range(8)]
    activation += [suit(lit=1.0), suit(lift=1), suit()]
    return {
        "empty": [suit(crouch=4, lit=0.0)],
        "activation": activation,
        "idle": [suit(), suit(crouch=1)],
        "walk": walk,
        "dash": [suit(stride=0.8, crouch=2, thrust=1), suit(stride=0.8, crouch=2, thrust=2),
                 suit(stride=0.8, crouch=2, thrust=3)],
        "jump": [suit(crouch=3), suit(stride=0.4, lift=2), suit(stride=0.5, lift=3)],
        "fall": [suit(stride=-0.3, lift=2), suit(stride=-0.4, lift=2)],
        "attack": [suit(arm=-0.5), suit(arm=-1), suit(arm=0.5), suit(arm=1), suit(arm=1), suit(arm=0.4)],
        "jumpAttack": [suit(lift=3, arm=-0.5), suit(lift=3, arm=-1), suit(lift=3, arm=0.5), suit(lift=3, arm=1),
                       suit(lift=3, arm=1), suit(lift=3, arm=0.4)],
        "land": [suit(crouch=5), suit(crouch=5), suit(crouch=4), suit(crouch=4), suit(crouch=3), suit(crouch=3),
                 suit(crouch=2), suit(crouch=1), suit(crouch=1), suit()],
    }


def build(root):
    folders = {}
    for state, imgs in frames().items():
        folder = "%s/%s" % (FOLDER, state)
        pixel.save_frames(imgs, root, folder)
        folders[folder] = imgs
    return folders
