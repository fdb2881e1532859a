#!/usr/bin/env python3
"""Builds resources/scenes/levels/tuskar.scene, the fire stage, from the map,
camera sections and enemy legend below (map legend and terrain rules: levelgen.py).

    python3 tools/levels/tuskar.py            # rewrite the scene
    python3 tools/levels/tuskar.py --out F    # write elsewhere

Outside under the volcanoes: a run, two rises and a long descent, a pit with
nothing under it, a one-way ledge; then a shaft to kick up between two walls
into the cavern, over a ridge and down two slopes. The cavern teaches its
enemies one at a time on flat ground (the fire thrower, the hopper; the
crawler, the roller between two pits; the rolling spikes, then the crushers
under a low roof, the last two with a pit between them), opens to the sky for
the flyers (the buzzing flyer, the claw, the mine dropper, and platforms over a
wide pit), closes again over the forge where the armour suit waits before the
chain swinger, the pick-axe thrower and a mixed fight across a pit, and ends
in a calm run to the boss arena, entered under a lip the hero passes and the
taller fire boss cannot.
"""
import levelgen
from levelgen import join, main, px, starts

MAP_LEFT = -3
MAP_TOP = -25
ROWS = 20  # rows -25 (the roof) to -6


def chunk(above, floor):
    """A stretch of the cavern: its rows from the roof (-25) down to the row the
    hero walks in (-15), then the ground (-14 to -6)."""
    return levelgen.chunk(above, floor, 9, ROWS)


# Outside, the shaft, the cavern's ridge and the two slopes down (columns -3 to 69).
FIRST_STRETCH = [
    "..................................................WW#####################",  # -25
    "..................................................WW.....................",  # -24
    "..................................................WW.....................",  # -23
    "..................................................WW.....................",  # -22
    "..................................................WW.....................",  # -21
    "WWW...............................................WW.....................",  # -20
    "WWW...............................................WW......//\\\\...........",  # -19
    "WWW...............................................WW...#########\\\\\\\\.....",  # -18
    "WWW...............................................WW...W########\\\\\\\\.....",  # -17
    "WWW...............................................WW...W############\\\\\\\\.",  # -16
    "WWW...............................................WW...W############\\\\\\\\.",  # -15
    "WWW...............................................WW...W#################",  # -14
    "WWW.........................................==.........W#################",  # -13
    "WWW..................////######\\\\\\\\....................W#################",  # -12
    "WWW..................////######\\\\\\\\....................W#################",  # -11
    "WWW...R........//######################...#############W#################",  # -10
    "WWW####################################...#############W#################",  # -9
    "WWW####################################...#############W#################",  # -8
    "WWW####################################...#############W#################",  # -7
    "WWW####################################...#############W#################",  # -6
]

OPEN = "." * 30

# The fire thrower alone, then the hopper alone (28 columns).
GALLERY = chunk(["#" * 28] + ["." * 28] * 9 + [
    "........e..............l...."],
    "############################")

# The crawler alone; a pit; the roller alone; a pit (30 columns).
ROLLERS = chunk(["#" * 30] + [OPEN] * 9 + [
    "....c..........t.............."],
    "#########...###########...####")

# The rolling spikes alone; a crusher alone under the low roof; two more with a pit between (30 columns).
CRUSHERS = chunk(["#" * 30] + [
    "............WWWWWWWWWWWWWWWWW.",  # -24
    "............WWWWWWWWWWWWWWWWW.",  # -23
    "............WWWWWWWWWWWWWWWWW.",  # -22
    "..............k......k....k...",  # -21
] + [OPEN] * 5 + [
    "....r........................."],
    "######################..######")

# Under the sky: the buzzing flyer, the claw, the mine dropper; platforms over a wide pit (30 columns).
OUTSIDE = chunk([OPEN] * 6 + [
    "............g.................",  # -19
    "..........................m...",  # -18
    "......b.......................",  # -17
    OPEN,                              # -16
    ".....................==......."],
    "###################......#####")

# The forge: the armour suit, the chain swinger alone, the pick-axe thrower alone,
# then the fire thrower, a flyer and the crawler together across a pit (36 columns).
FORGE = chunk(["#" * 36] + ["." * 36] * 7 + [
    "........................b...........",  # -17
    "." * 36,                                # -16
    ".A...f..........d..........e..c....."],
    "####################...#############")

# A calm run to the arena (10 columns).
CALM = chunk(["#" * 10] + ["." * 10] * 10, "##########")

# The boss arena, entered under its lip (columns from ARENA on).
ARENA_ROOM = [
    "#############WW",  # -25
    "W............WW",  # -24
    "W............WW",  # -23
    "W............WW",  # -22
    "W............WW",  # -21
    "W............WW",  # -20
    "W............WW",  # -19
    "W............WW",  # -18
    "W............WW",  # -17
    "v............WW",  # -16
    ".............WW",  # -15
    "#############WW",  # -14
    "#############WW",  # -13
    "#############WW",  # -12
    "#############WW",  # -11
    "#############WW",  # -10
    "#############WW",  # -9
    "#############WW",  # -8
    "#############WW",  # -7
    "#############WW",  # -6
]

STRETCHES = [("gallery", GALLERY), ("rollers", ROLLERS), ("crushers", CRUSHERS), ("outside", OUTSIDE),
             ("forge", FORGE), ("calm", CALM)]
CAVERN = len(FIRST_STRETCH[0]) + MAP_LEFT        # first column after the slopes
STARTS, ARENA = starts(CAVERN, STRETCHES)        # first column of each stretch; the lip's column

MAP = join(FIRST_STRETCH, *(rows for _, rows in STRETCHES), ARENA_ROOM)

ENEMIES = {
    "e": ("emberwade", "floor"),
    "l": ("lepron", "floor"),
    "c": ("crawlix", "floor"),
    "t": ("tumblor", "floor"),
    "r": ("rondak", "floor"),
    "k": ("crusher", "ceiling"),
    "b": ("buzzlet", "air"),
    "g": ("grapplor", "air"),
    "m": ("mineflit", "air"),
    "f": ("flailor", "floor"),
    "d": ("delvon", "floor"),
}

CAVE = "sprites/backgrounds/fire/fireCavern.png"
SKY = "sprites/backgrounds/fire/fireVolcano.png"
FLOOR = -14 * 64  # the cavern floor's top


def stretch(name, end, texture=None):
    """The section that opens as the hero walks into a stretch: the view may follow
    it up to `end` (a column); it still reaches back along all that went before."""
    t = {"box": {"gX": px(STARTS[name])}, "jump": (px(STARTS[name]) + 64, FLOOR - 64), "min": (304, -1236),
         "max": (px(end), -780)}
    if texture:
        t["texturePath"] = texture
    return t


# Camera sections. Bounds are the positions the view's centre may take (the
# view is 800 x 600 world pixels). Section 0 is the run outside; each trigger
# opens the next one when the hero walks into its box.
CAMERA = {
    "minX": 304, "maxX": px(33), "minY": -1100, "maxY": -716,
    "triggers": [
        # At the foot of the long descent, before the pit: the view reaches on to the shaft.
        {"box": {"gX": px(33)}, "jump": (px(33) + 64, -704), "min": (304, -1100), "max": (3232, -716)},
        # Into the shaft, under its hanging wall: the cavern begins.
        {"box": {"gX": px(49)}, "jump": (3200, -720), "min": (304, -1400), "max": (3232, -780),
         "texturePath": CAVE},
        # Out of the top of the shaft onto the ledge: the view rises with the hero and
        # still reaches down the shaft and back along the run, should it fall back.
        {"box": {"gX": px(52), "lY": px(-18)}, "jump": (3400, -1250), "min": (304, -1236),
         "max": (px(CAVERN), -780)},
        stretch("gallery", STARTS["rollers"]),
        stretch("rollers", STARTS["crushers"]),
        stretch("crushers", STARTS["outside"]),
        stretch("outside", STARTS["forge"], SKY),
        stretch("forge", STARTS["calm"], CAVE),
        # The calm run: the view reaches into the arena.
        {"box": {"gX": px(STARTS["calm"])}, "jump": (px(STARTS["calm"]) + 64, FLOOR - 64), "min": (304, -1236),
         "max": (px(ARENA) + 220, -780)},
        # Under the lip into the arena: the view locks onto it.
        {"box": {"gX": px(ARENA) + 40}, "jump": (px(ARENA) + 120, -1000), "min": (px(ARENA) + 448, -1036),
         "max": (px(ARENA) + 448, -1036)},
    ],
    # The arena's entrance, where the view locks onto it: the boss rises as the hero walks in.
    "bossTrigger": px(ARENA) + 40,
    "bossSpawn": (px(ARENA) + 520, -1000),
    "bossCenter": (px(ARENA) + 448, -1036),
    "bossName": "pyrodonIA",
}

LEVEL = {
    "name": "levels/tuskar",
    "map": MAP, "left": MAP_LEFT, "top": MAP_TOP,
    "tiles": "sprites/terrain/fire/",
    "background": {"texturePath": SKY, "speed": 0.3},
    "camera": CAMERA,
    "enemies": ENEMIES,
    "hud": ["hudLifeBar", "hudWeaponBar"],
    # Stage music, and the check that the level holds the hero and its camera.
    "manager": "PyrodonManager",
}

if __name__ == "__main__":
    main(LEVEL, __doc__.splitlines()[0])
