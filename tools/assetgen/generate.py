#!/usr/bin/env python3
"""Regenerate every image, glyph, sound and music file under resources/.

usage: python3 tools/assetgen/generate.py [--only images|sounds|music] [--out DIR]

Everything is made from the sources in this folder; the same sources always
give byte-identical files. Needs Pillow (Debian: python3-pil) and lame.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def ensure_pillow():
    """Fall back to the system interpreter when the one on PATH lacks Pillow."""
    try:
        import PIL  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
            os.execv(system, [system] + sys.argv)
        sys.exit("Pillow is missing: install the Debian package python3-pil")


def main():
    ensure_pillow()
    sys.path.insert(0, HERE)
    import armor
    import effects
    import enemies
    import fonts
    import glacior
    import hero
    import hud
    import menus
    import music
    import pixel
    import pyrodon
    import sounds
    import terrain

    args = sys.argv[1:]
    root = os.path.normpath(os.path.join(HERE, "..", "..", "resources"))
    only = None
    if "--out" in args:
        root = args[args.index("--out") + 1]
    if "--only" in args:
        only = args[args.index("--only") + 1]

    if only in (None, "images"):
        fonts.build(root)
        puppet, anims = hero.animations()
        hero.build(root, anims)
        effects.build(root, puppet.part("head"))
        enemies.build(root)
        armor.build(root)
        hud.build(root)
        menus.build(root, anims)
        terrain.build(root)
        glacior.build(root)
        pyrodon.build(root)
        print("images: %d files" % len(pixel.WRITTEN))
    if only in (None, "sounds"):
        print("sounds: %d files" % sounds.build(root))
    if only in (None, "music"):
        print("music: %d files" % music.build(root))


if __name__ == "__main__":
    main()
