#!/usr/bin/env python3
"""Builds resources/scenes/levels/frostling.scene, the ice stage, from the map,
camera sections and enemy legend below (map legend and terrain rules: levelgen.py).

    python3 tools/levels/frostling.py            # rewrite the scene
    python3 tools/levels/frostling.py --out F    # write elsewhere

Out on the snowfield under the mountains the stage teaches its own enemies one
at a time on flat ground: the ice thrower, then the igloo, then a small pit. An
ice cave follows with the bat under a low overhang and the crushers under a
low roof, the last two with a pit between them; outside again, the buzzing
flyer, then platforms over a wide pit with a flyer above and an ice thrower on
the far side. The camp holds the armour suit before a mixed fight (an igloo,
an ice thrower, the block builder, the roller); the mound with its igloo on
top, an ice thrower at its foot and platforms over a pit comes next, and then
a calm run to the shaft, kicked up onto the ledge that leads into the arena.

The game places no pick-ups: the only one is the drop an enemy leaves when it
is destroyed. So before each hard part (the cave, the wide pit, the mound)
stands a weak, easy enemy, the hopper, whose drop is the pick-up; the suit
comes before the camp's fight.

The ice boss's blizzard point is fixed at (4285, -1301): the arena keeps its
columns, and the stage grows to the left of it.
"""
import levelgen
from levelgen import join, main, px, starts

MAP_TOP = -25
ROWS = 20  # rows -25 (the top) to -6


def chunk(above, floor):
    """A stretch: its rows from the top (-25) down to the row the hero walks in
    (-10), then the ground (-9 to -6)."""
    return levelgen.chunk(above, floor, 4, ROWS)


# The snowfield: the wall behind the start, the ice thrower alone, a block to hop (44 columns).
START = chunk(["." * 44] * 5 + ["WWW" + "." * 41] * 10 + [
    "WWW...R.................i.........######...."],
    "WWW" + "#" * 41)

# The igloo alone; a rise over a block; a pit (40 columns).
IGLOO = chunk(["." * 40] * 15 + [
    "............I.........//####\\\\.........."],
    "#" * 34 + "..." + "###")

# The ice cave: the hopper; the bat under a low overhang; a crusher alone under the
# low roof, then two more with a pit between them (46 columns).
CAVE = chunk(["#" * 46] + [
    ".........." + "W" * 36,                          # -24
] * 8 + [
    "..........WWWWWW....k.........k.......k.......",  # -16
    "..........WWWWWW" + "." * 30,                     # -15
    "..........WWWWWW" + "." * 30,                     # -14
    ".............s" + "." * 32,                       # -13
    "." * 46,                                          # -12
    "." * 46,                                          # -11
    "....l" + "." * 41],                               # -10
    "#" * 33 + ".." + "#" * 11)

# Outside again: the buzzing flyer alone; the hopper; platforms over a wide pit with
# a flyer above them and an ice thrower beyond (46 columns).
SKY = chunk(["." * 46] * 10 + [
    "." * 26 + "f" + "." * 19,                         # -15
    "....." + "f" + "." * 40,                          # -14
    "." * 46,                                          # -13
    "." * 46,                                          # -12
    "." * 26 + "==" + "." * 18,                        # -11
    "............l...####..==......==..####..i....."],  # -10
    "#" * 20 + "." * 14 + "#" * 12)

# The camp: the armour suit, then an igloo, an ice thrower, the block builder and
# the roller together (48 columns).
CAMP = chunk(["." * 48] * 15 + [
    "...A..........I......i.......b.......r...####..."],
    "#" * 48)

# The mound: the hopper; the igloo on top; an ice thrower at its foot before the
# pit; platforms over it under a flyer (50 columns).
MOUND = [
    "..................................................",  # -25
    "..................................................",  # -24
    "..................................................",  # -23
    "..................................................",  # -22
    "..................................................",  # -21
    "..................................................",  # -20
    "..................................................",  # -19
    "..................................................",  # -18
    "..................................................",  # -17
    "..................................................",  # -16
    "..........................................f.......",  # -15
    "..................................................",  # -14
    "........................I.........................",  # -13
    ".................////######\\\\\\\\...................",  # -12
    ".............##..////######\\\\\\\\..i........==......",  # -11
    ".....l....##########################..==......==..",  # -10
    "####################################..............",  # -9
    "####################################..............",  # -8
    "####################################..............",  # -7
    "####################################..............",  # -6
]

# A calm run to the shaft, one cell up (12 columns).
CALM = ["." * 12] * 15 + ["#" * 12] * 5

# The shaft under its hanging wall, the ledge and the arena (from column 50 on,
# where they have always been).
SHAFT_AND_ARENA = [
    "..WW#####################",  # -25
    "..WW......W............WW",  # -24
    "..WW......W............WW",  # -23
    "..WW......W............WW",  # -22
    "..WW......W............WW",  # -21
    "..WW......v............WW",  # -20
    "..WW...................WW",  # -19
    "..WW..#################WW",  # -18
    "..WW..W################WW",  # -17
    "..WW..W################WW",  # -16
    "..WW..W################WW",  # -15
    "..WW..W################WW",  # -14
    "......W################WW",  # -13
    "......W################WW",  # -12
    "......W################WW",  # -11
    "######W################WW",  # -10
    "######W################WW",  # -9
    "######W################WW",  # -8
    "######W################WW",  # -7
    "######W################WW",  # -6
]
SHAFT_COLUMN = 50

STRETCHES = [("start", START), ("igloo", IGLOO), ("cave", CAVE), ("sky", SKY), ("camp", CAMP),
             ("mound", MOUND), ("calm", CALM)]
MAP_LEFT = SHAFT_COLUMN - sum(len(rows[0]) for _, rows in STRETCHES)
STARTS, _ = starts(MAP_LEFT, STRETCHES)  # first column of each stretch

MAP = join(*(rows for _, rows in STRETCHES), SHAFT_AND_ARENA)

ENEMIES = {
    "i": ("frostlob", "floor"),
    "l": ("lepron", "floor"),
    "s": ("duskflap", "ceiling"),
    "k": ("crusher", "ceiling"),
    "f": ("buzzlet", "air"),
    "b": ("cleavor", "floor"),
    "r": ("rondak", "floor"),
}

MOUNTAINS = "sprites/backgrounds/ice/iceMountains.png"
CAVE_PICTURE = "sprites/backgrounds/ice/iceCave.png"
FLOOR = -9 * 64  # the top of the ground the stretches are walked on
VIEW_LEFT = px(MAP_LEFT) + 496  # the view's centre: a cell and a half of the wall behind the start shows


def stretch(name, end, texture=None, floor=FLOOR):
    """The section that opens as the hero walks into a stretch: the view may follow
    it up to `end` (a column); it still reaches back along all that went before."""
    t = {"box": {"gX": px(STARTS[name])}, "jump": (px(STARTS[name]) + 64, floor - 64), "min": (VIEW_LEFT, -1100),
         "max": (px(end), -780)}
    if texture:
        t["texturePath"] = texture
    return t


# Camera sections. Bounds are the positions the view's centre may take (the
# view is 800 x 600 world pixels). Section 0 is the snowfield; each trigger
# opens the next one when the hero walks into its box.
CAMERA = {
    "minX": VIEW_LEFT, "maxX": px(STARTS["igloo"]), "minY": -1100, "maxY": -716,
    "triggers": [
        stretch("igloo", STARTS["cave"]),
        stretch("cave", STARTS["sky"], CAVE_PICTURE),
        stretch("sky", STARTS["camp"], MOUNTAINS),
        stretch("camp", STARTS["mound"]),
        stretch("mound", STARTS["calm"]),
        stretch("calm", 53, floor=FLOOR - 64),
        # Into the shaft, under its hanging wall: the cave begins.
        {"box": {"gX": px(54)}, "jump": (3520, -720), "min": (VIEW_LEFT, -1400), "max": (3648, -780),
         "texturePath": CAVE_PICTURE},
        # Out of the top of the shaft onto the ledge that leads to the arena; the view
        # still reaches down the shaft and back along the run, should the hero fall back.
        {"box": {"gX": px(57), "lY": px(-18)}, "jump": (3700, -1250), "min": (VIEW_LEFT, -1301),
         "max": (4288, -780)},
        # Inside the arena: the view locks onto it.
        {"box": {"gX": px(61) + 40, "lY": px(-18)}, "jump": (4000, -1250), "min": (4288, -1301),
         "max": (4288, -1301)},
    ],
    # The arena's entrance, where the view locks onto it: the boss rises as the hero walks in.
    "bossTrigger": px(61) + 40,
    "bossSpawn": (4480, -1250),
    "bossCenter": (4288, -1301),
    "bossName": "glaciorIA",
}

LEVEL = {
    "name": "levels/frostling",
    "map": MAP, "left": MAP_LEFT, "top": MAP_TOP,
    "tiles": "sprites/terrain/ice/",
    "background": {"texturePath": MOUNTAINS, "speed": 0.3},
    "camera": CAMERA,
    "enemies": ENEMIES,
    "hud": ["hudLifeBar", "hudWeaponBar"],
    # Stage music, and the check that the level holds the hero and its camera.
    "manager": "GlaciorManager",
}

if __name__ == "__main__":
    main(LEVEL, __doc__.splitlines()[0])
