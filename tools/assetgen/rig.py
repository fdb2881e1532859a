"""A small 2D puppet: text-grid body parts plus capsule limbs posed by two-bone IK.

A character is an art file (palette and parts) and a list of poses per animation.
Every layer is outlined on its own, so a front arm reads over the torso.
"""
import math

from PIL import Image

import pixel


def ik(root, end, l1, l2, bend):
    """Middle joint of a two-bone limb from root to end; bend +1 puts it toward +x."""
    dx, dy = end[0] - root[0], end[1] - root[1]
    d = math.hypot(dx, dy)
    if d < 1e-6:
        return (root[0] + bend * l1, root[1])
    if d > l1 + l2 - 0.01:
        scale = (l1 + l2 - 0.01) / d
        dx, dy, d = dx * scale, dy * scale, l1 + l2 - 0.01
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    mx, my = root[0] + a * dx / d, root[1] + a * dy / d
    px, py = dy / d, -dx / d
    if px == 0 and py == 0:
        px = 1
    # Choose the side so that bend +1 always means "toward +x" (knees forward).
    if px < 0 or (px == 0 and py > 0):
        px, py = -px, -py
    return (mx + bend * h * px, my + bend * h * py)


class Puppet:
    """Draws poses of one character from its art file.

    layout keys: size (w, h), outline colour char, limb colours, part names, and
    the body measurements used by the rig.
    """

    def __init__(self, art_name, layout):
        self.palette, self.parts = pixel.load_art(art_name)
        self.layout = layout
        self.c = self.palette
        dark = layout.get("back_shade", {})
        self.back_map = {self.c[k]: self.c[v] if v in self.c else pixel.hexcolor(v)
                         for k, v in dark.items()}
        self.cache = {}

    def part(self, name, flip=False):
        key = (name, flip)
        if key not in self.cache:
            self.cache[key] = pixel.grid_image(self.parts[name], self.palette, flip)
        return self.cache[key]

    def layer(self):
        w, h = self.layout["size"]
        return Image.new("RGBA", (w, h), (0, 0, 0, 0))

    def finish(self, layer, back=False):
        if back:
            layer = pixel.recolor(layer, self.back_map)
        return pixel.outline(layer, self.c["K"])

    def limb(self, layer, root, end, l1, l2, bend, r1, r2, cols1, cols2):
        mid = ik(root, end, l1, l2, bend)
        base, shade, light = cols1
        pixel.capsule(layer, root[0], root[1], mid[0], mid[1], r1,
                      self.c[base], self.c[shade], self.c[light])
        base, shade, light = cols2
        pixel.capsule(layer, mid[0], mid[1], end[0], end[1], r2,
                      self.c[base], self.c[shade], self.c[light])
        return mid
