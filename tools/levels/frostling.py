#!/usr/bin/env python3
"""Builds resources/scenes/levels/frostling.scene, the ice stage, from the map,
camera sections and enemy legend below (map legend and terrain rules: levelgen.py).

    python3 tools/levels/frostling.py            # rewrite the scene
    python3 tools/levels/frostling.py --out F    # write elsewhere
"""
from levelgen import main, px

MAP_LEFT = -3
MAP_TOP = -25

MAP = [
    ".......................................................WW#####################",  # -25
    ".......................................................WW......W............WW",  # -24
    ".......................................................WW......W............WW",  # -23
    ".......................................................WW......W............WW",  # -22
    ".......................................................WW......W............WW",  # -21
    "WWW....................................................WW......v............WW",  # -20
    "WWW....................................................WW...................WW",  # -19
    "WWW....................................................WW..#################WW",  # -18
    "WWW....................................................WW..W################WW",  # -17
    "WWW....................................................WW..W################WW",  # -16
    "WWW....................................................WW..W################WW",  # -15
    "WWW....................................................WW..W################WW",  # -14
    "WWW........................I............................s..W################WW",  # -13
    "WWW.................////######\\\\\\\\.........................W################WW",  # -12
    "WWW.............##..////######\\\\\\\\..i........==.......b....W################WW",  # -11
    "WWW...R...A..##########################..==......==..######W################WW",  # -10
    "WWW####################################..............######W################WW",  # -9
    "WWW####################################..............######W################WW",  # -8
    "WWW####################################..............######W################WW",  # -7
    "WWW####################################..............######W################WW",  # -6
]


# Camera sections. Bounds are the positions the view's centre may take (the
# view is 800 x 600 world pixels). Section 0 is the open run to the shaft; each
# trigger opens the next one when the hero walks into its box.
CAMERA = {
    "minX": 304, "maxX": 3400, "minY": -1100, "maxY": -716,
    "triggers": [
        # Into the shaft, under its hanging wall: the cave begins.
        {"box": {"gX": px(54)}, "jump": (3520, -720), "min": (304, -1400), "max": (3648, -780),
         "texturePath": "sprites/backgrounds/ice/iceCave.png"},
        # Out of the top of the shaft onto the ledge that leads to the arena; the view
        # still reaches down the shaft and back along the run, should the hero fall back.
        {"box": {"gX": px(57), "lY": px(-18)}, "jump": (3700, -1250), "min": (304, -1301), "max": (4288, -780)},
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

# Beside the igloo on the mound: the ice thrower alone before the pit, the block
# builder beyond it with the swooping bat under the wall before the shaft.
ENEMIES = {
    "i": ("frostlob", "floor"),
    "b": ("cleavor", "floor"),
    "s": ("duskflap", "ceiling"),
}

BACKGROUND = {"texturePath": "sprites/backgrounds/ice/iceMountains.png", "speed": 0.3}
TILES = "sprites/terrain/ice/"

LEVEL = {
    "name": "levels/frostling",
    "map": MAP, "left": MAP_LEFT, "top": MAP_TOP,
    "tiles": TILES, "background": BACKGROUND, "camera": CAMERA, "enemies": ENEMIES,
    "hud": ["hudLifeBar", "hudWeaponBar"],
    # Stage music, and the check that the level holds the hero and its camera.
    "manager": "GlaciorManager",
}

if __name__ == "__main__":
    main(LEVEL, __doc__.splitlines()[0])
