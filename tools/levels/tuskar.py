#!/usr/bin/env python3
"""Builds resources/scenes/levels/tuskar.scene, the first stretch of the fire
stage, from the map and settings below (map legend and terrain rules: levelgen.py).

    python3 tools/levels/tuskar.py            # rewrite the scene
    python3 tools/levels/tuskar.py --out F    # write elsewhere

Outside under the volcanoes: a run, two rises and a long descent, a pit with
nothing under it, a one-way ledge; then a shaft to kick up between two walls
into the cavern, over a ridge and down two slopes to the boss arena, entered
under a lip the hero passes and the taller fire boss cannot.
"""
from levelgen import main, px

MAP_LEFT = -3
MAP_TOP = -25

MAP = [
    "..................................................WW##################################WW",  # -25
    "..................................................WW.....................W............WW",  # -24
    "..................................................WW.....................W............WW",  # -23
    "..................................................WW.....................W............WW",  # -22
    "..................................................WW.....................W............WW",  # -21
    "WWW...............................................WW.....................W............WW",  # -20
    "WWW...............................................WW......//\\\\...........W............WW",  # -19
    "WWW...............................................WW...#########\\\\\\\\.....W............WW",  # -18
    "WWW...............................................WW...W########\\\\\\\\.....W............WW",  # -17
    "WWW...............................................WW...W############\\\\\\\\.v............WW",  # -16
    "WWW...............................................WW...W############\\\\\\\\..............WW",  # -15
    "WWW...............................................WW...W##############################WW",  # -14
    "WWW.........................................==.........W##############################WW",  # -13
    "WWW..................////######\\\\\\\\....................W##############################WW",  # -12
    "WWW..................////######\\\\\\\\....................W##############################WW",  # -11
    "WWW...R...A....//######################...#############W##############################WW",  # -10
    "WWW####################################...#############W##############################WW",  # -9
    "WWW####################################...#############W##############################WW",  # -8
    "WWW####################################...#############W##############################WW",  # -7
    "WWW####################################...#############W##############################WW",  # -6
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
        # Under the lip into the arena: the view locks onto it.
        {"box": {"gX": px(70) + 40}, "jump": (4600, -1000), "min": (4928, -1036), "max": (4928, -1036)},
    ],
    # The arena's entrance, where the view locks onto it: the boss rises as the hero walks in.
    "bossTrigger": px(70) + 40,
    "bossSpawn": (5000, -1000),
    "bossCenter": (4928, -1036),
    "bossName": "pyrodonIA",
}

LEVEL = {
    "name": "levels/tuskar",
    "map": MAP, "left": MAP_LEFT, "top": MAP_TOP,
    "tiles": "sprites/terrain/fire/",
    "background": {"texturePath": "sprites/backgrounds/fire/fireVolcano.png", "speed": 0.3},
    "camera": CAMERA,
    "hud": ["hudLifeBar", "hudWeaponBar"],
    # Stage music, and the check that the level holds the hero and its camera.
    "manager": "PyrodonManager",
}

if __name__ == "__main__":
    main(LEVEL, __doc__.splitlines()[0])
