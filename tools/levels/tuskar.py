#!/usr/bin/env python3
"""Builds resources/scenes/levels/tuskar.scene, the first stretch of the fire
stage, from the map and settings below (map legend and terrain rules: levelgen.py).

    python3 tools/levels/tuskar.py            # rewrite the scene
    python3 tools/levels/tuskar.py --out F    # write elsewhere

Outside under the volcanoes: a run, two rises and a long descent, a pit with
nothing under it, a one-way ledge; then a shaft to kick up between two walls
into the cavern, over a ridge, down a slope and a drop into the boss arena.
"""
from levelgen import main, px

MAP_LEFT = -3
MAP_TOP = -25

MAP = [
    "..................................................WW################################",  # -25
    "..................................................WW..............................WW",  # -24
    "..................................................WW..............................WW",  # -23
    "..................................................WW..............................WW",  # -22
    "..................................................WW..............................WW",  # -21
    "WWW...............................................WW..............................WW",  # -20
    "WWW...............................................WW......//\\\\....................WW",  # -19
    "WWW...............................................WW...#########\\\\\\\\..............WW",  # -18
    "WWW...............................................WW...W########\\\\\\\\..............WW",  # -17
    "WWW...............................................WW...W##############............WW",  # -16
    "WWW...............................................WW...W##############............WW",  # -15
    "WWW...............................................WW...W##########################WW",  # -14
    "WWW.........................................==.........W##########################WW",  # -13
    "WWW..................////######\\\\\\\\....................W##########################WW",  # -12
    "WWW..................////######\\\\\\\\....................W##########################WW",  # -11
    "WWW...R...A....//######################...#############W##########################WW",  # -10
    "WWW####################################...#############W##########################WW",  # -9
    "WWW####################################...#############W##########################WW",  # -8
    "WWW####################################...#############W##########################WW",  # -7
    "WWW####################################...#############W##########################WW",  # -6
]

# Camera sections. Bounds are the positions the view's centre may take (the
# view is 800 x 600 world pixels). Section 0 is the run outside; each trigger
# opens the next one when the hero walks into its box.
CAMERA = {
    "minX": 304, "maxX": 3232, "minY": -1100, "maxY": -716,
    "triggers": [
        # Into the shaft, under its hanging wall: the cavern begins.
        {"box": {"gX": px(49)}, "jump": (3200, -720), "min": (304, -1400), "max": (3232, -780),
         "texturePath": "sprites/backgrounds/fire/fireCavern.png"},
        # Out of the top of the shaft onto the ledge: the view rises with the hero and
        # still reaches down the shaft and back along the run, should it fall back.
        {"box": {"gX": px(52), "lY": px(-18)}, "jump": (3400, -1250), "min": (304, -1236), "max": (4700, -780)},
        # Down in the arena: the view locks onto it.
        {"box": {"gX": px(67) + 40}, "jump": (4500, -1000), "min": (4700, -1036), "max": (4700, -1036)},
    ],
    # Beyond the arena's right wall: out of reach until the fire boss exists.
    "bossTrigger": px(82) + 52,
    "bossSpawn": (4800, -1000),
    "bossCenter": (4700, -1036),
    "bossName": "pyrodonIA",
}

LEVEL = {
    "name": "levels/tuskar",
    "map": MAP, "left": MAP_LEFT, "top": MAP_TOP,
    "tiles": "sprites/terrain/fire/",
    "background": {"texturePath": "sprites/backgrounds/fire/fireVolcano.png", "speed": 0.3},
    "camera": CAMERA,
    "hud": ["hudLifeBar", "hudWeaponBar"],
}

if __name__ == "__main__":
    main(LEVEL, __doc__.splitlines()[0])
