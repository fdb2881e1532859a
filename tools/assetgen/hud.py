"""HUD and pause-screen bars and weapon icons.

Every bar is a numbered series: picture n shows n filled segments, from 0
(empty) to the step count (full). Vertical bars fill from the bottom up,
horizontal ones from left to right. Sizes are native; the scenes draw them as
UI elements at sizeX = sizeY = 2.
"""
import pixel

FRAME = (16, 20, 40, 255)
FRAME_HI = (176, 188, 216, 255)
SLOT = (40, 44, 64, 255)
SLOT_DIM = (28, 30, 44, 255)

LIFE = ((255, 252, 216, 255), (248, 200, 64, 255))     # light row, dark row
WEAPON_COLOURS = {
    1: ((255, 224, 160, 255), (240, 128, 40, 255)),
    4: ((200, 255, 200, 255), (64, 200, 96, 255)),
    7: ((240, 208, 255, 255), (168, 96, 240, 255)),
    8: ((255, 200, 200, 255), (224, 56, 72, 255)),
}
ENERGY = ((220, 250, 255, 255), (56, 200, 240, 255))
ENERGY_OFF = ((160, 168, 184, 255), (96, 104, 128, 255))


def vertical_bar(steps, seg_h, fill_rows, colours, emblem):
    w = 10
    body = steps * seg_h + 1
    h = 2 + body + 9
    frames = []
    for n in range(steps + 1):
        img = pixel.new(w, h)
        pixel.rect(img, 0, 0, w - 1, h - 1, FRAME)
        pixel.rect(img, 1, 1, w - 2, 1, FRAME_HI)
        pixel.rect(img, 2, 2, w - 3, 1 + body, SLOT_DIM)
        for i in range(steps):
            y = 1 + body - (i + 1) * seg_h + 1   # top row of segment i, from the bottom
            if i < n and fill_rows > 1:
                pixel.rect(img, 2, y, w - 3, y, colours[0])
                pixel.rect(img, 2, y + 1, w - 3, y + fill_rows - 1, colours[1])
            elif i < n:
                pixel.rect(img, 2, y, w - 3, y, colours[1])
                pixel.rect(img, 3, y, 4, y, colours[0])
            else:
                pixel.rect(img, 3, y, w - 4, y + fill_rows - 1, SLOT)
        # emblem cap at the bottom
        cap_y = 2 + body
        pixel.rect(img, 1, cap_y, w - 2, h - 2, (32, 40, 72, 255))
        emblem(img, w // 2, cap_y + 4)
        frames.append(img)
    return frames


def life_emblem(img, cx, cy):
    pixel.rect(img, cx - 1, cy - 3, cx, cy + 2, (232, 56, 88, 255))
    pixel.rect(img, cx - 3, cy - 1, cx + 2, cy, (232, 56, 88, 255))
    pixel.rect(img, cx - 1, cy - 1, cx, cy, (255, 200, 210, 255))


def weapon_emblem(colours):
    def draw(img, cx, cy):
        pixel.disc(img, cx, cy, 2.8, colours[1])
        pixel.disc(img, cx - 0.6, cy - 0.6, 1.3, colours[0])
    return draw


def horizontal_bar(steps, seg_w, height, colours):
    w = 2 + steps * seg_w + 1 + 1
    frames = []
    for n in range(steps + 1):
        img = pixel.new(w, height)
        pixel.rect(img, 0, 0, w - 1, height - 1, FRAME)
        pixel.rect(img, 1, 1, w - 2, height - 2, SLOT_DIM)
        for i in range(steps):
            x = 2 + i * seg_w
            if i < n:
                pixel.rect(img, x, 1, x + seg_w - 2, 1, colours[0])
                pixel.rect(img, x, 2, x + seg_w - 2, height - 2, colours[1])
                pixel.rect(img, x, 2, x, height - 3, colours[0])
            else:
                pixel.rect(img, x, 2, x + seg_w - 2, height - 3, SLOT)
        frames.append(img)
    return frames


SLOT_COLOURS = [
    ("6fa8ff", "2f62e0"),   # 0 arm cannon
    ("d8f4ff", "70c8f0"),   # 1 ice
    ("ffd060", "f06818"),   # 2 fire
    ("90f0e0", "20a0a0"),   # 3 wave
    ("e0c8a0", "8c6838"),   # 4 shield
    ("e0c0ff", "9058d8"),   # 5 wind
    ("fff090", "c8a020"),   # 6 gear
    ("fff8a0", "e8c020"),   # 7 bolt
    ("c8a0e8", "583888"),   # 8 shade
    ("b8f0a0", "40a040"),   # 9 armour
]


def slot_icon(index, parts, active):
    light, dark = SLOT_COLOURS[index]
    lc, dc = pixel.hexcolor(light), pixel.hexcolor(dark)
    if not active:
        def grey(c):
            g = (c[0] * 3 + c[1] * 6 + c[2]) // 10
            return (g // 2 + 24, g // 2 + 24, g // 2 + 40, 255)
        lc, dc = grey(lc), grey(dc)
    img = pixel.new(20, 20)
    border = (255, 255, 255, 255) if active else (88, 92, 112, 255)
    pixel.rect(img, 1, 1, 18, 18, FRAME)
    pixel.frame_box(img, 1, 1, 18, 18, border)
    pixel.rect(img, 2, 2, 17, 17, (24, 40, 96, 255) if active else (32, 34, 48, 255))
    pal = {"X": lc, "x": dc, "W": (255, 255, 255, 255) if active else lc}
    emblem = pixel.outline(pixel.grid_image(parts["slot%d" % index], pal), FRAME)
    pixel.paste(img, emblem, 10 - emblem.width // 2, 10 - emblem.height // 2)
    if active:
        for (x, y) in ((0, 0), (19, 0), (0, 19), (19, 19)):
            pixel.rect(img, x, y, x, y, (255, 240, 128, 255))
    return img


def pause_background():
    """400x300 backdrop of the pause screen (size 2): slot columns and a status box."""
    img = pixel.new(400, 300, (8, 12, 32, 255))
    for y in range(0, 300, 4):
        pixel.rect(img, 0, y, 399, y, (12, 18, 44, 255))
    # the status box holds the mini life bar and the big number drawn at
    # (0.72, 0.78) of the view in 7x glyphs, which reach down to row 259
    pixel.rect(img, 50, 40, 349, 277, FRAME)
    pixel.frame_box(img, 51, 41, 348, 276, FRAME_HI)
    pixel.rect(img, 52, 42, 347, 275, (20, 32, 80, 255))
    for x0 in (66, 203):
        pixel.rect(img, x0, 48, x0 + 128, 166, (12, 20, 52, 255))
        pixel.frame_box(img, x0, 48, x0 + 128, 166, (48, 216, 240, 255))
    pixel.rect(img, 66, 176, 333, 268, (12, 20, 52, 255))
    pixel.frame_box(img, 66, 176, 333, 268, (48, 216, 240, 255))
    return img


def build(root):
    pixel.save(pause_background(), root, "sprites/pauseMenu/pauseBg/pauseBg.png")
    for n, img in enumerate(vertical_bar(16, 3, 2, LIFE, life_emblem)):
        pixel.save(img, root, "sprites/barlife/barlife_%d.png" % n)
    for weapon, colours in WEAPON_COLOURS.items():
        for n, img in enumerate(vertical_bar(28, 2, 1, colours, weapon_emblem(colours))):
            pixel.save(img, root, "sprites/powerUpsbar/powerUp%d/powerUp%d_%d.png" % (weapon, weapon, n))
    for n, img in enumerate(horizontal_bar(28, 3, 7, ENERGY)):
        pixel.save(img, root, "sprites/pauseMenu/fullBar/fullBar_%d.png" % n)
    for n, img in enumerate(horizontal_bar(28, 3, 7, ENERGY_OFF)):
        pixel.save(img, root, "sprites/pauseMenu/fullBarDisable/fullBarDisable_%d.png" % n)
    for n, img in enumerate(horizontal_bar(16, 3, 7, LIFE)):
        pixel.save(img, root, "sprites/pauseMenu/miniBar/miniBar_%d.png" % n)
    _, parts = pixel.load_art("icons")
    for i in range(10):
        pixel.save(slot_icon(i, parts, True), root,
                   "sprites/pauseMenu/powerUpsActivated/powerUpsActivated_%d.png" % i)
        pixel.save(slot_icon(i, parts, False), root,
                   "sprites/pauseMenu/powerUpsDisabled/powerUpsDisabled_%d.png" % i)
