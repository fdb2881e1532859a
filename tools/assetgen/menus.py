"""Menu art: title screen, stage select and boss intro.

Full-screen pictures are 400x300 (drawn as UI at size 2 to fill the 800x600
view). Stage-select cells are 48x48 pictures meant for the cursor scale 2.66;
the centre pictures are 132x132 for size 2 (264 pixels, the 2x2 centre cells).
"""
import math

import bosses
import effects
import fonts
import pixel

NAVY = (12, 18, 48, 255)
INK = (16, 20, 40, 255)
STEEL = (176, 188, 216, 255)


def big_text(text, scale, ramp, outline_col, shadow_col, art="font"):
    """Letters from a glyph art file, each ink cell a scaled block with a lit top row."""
    _, parts = pixel.load_art(art)
    gw = len(parts[text[0].upper()][0]) + 1
    gh = len(parts[text[0].upper()])
    w = len(text) * gw * scale
    h = gh * scale
    img = pixel.new(w + 4, h + 4)
    for i, ch in enumerate(text):
        rows = parts[ch.upper()]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c != "X":
                    continue
                x0, y0 = 2 + (i * gw + gx) * scale, 2 + gy * scale
                for yy in range(scale):
                    col = pixel.lerp(pixel.hexcolor(ramp[0]), pixel.hexcolor(ramp[1]),
                                     (gy * scale + yy) / float(h - 1))
                    pixel.rect(img, x0, y0 + yy, x0 + scale - 1, y0 + yy, col)
                if gy == 0 or rows[gy - 1][gx] != "X":
                    pixel.rect(img, x0, y0, x0 + scale - 1, y0, (255, 255, 240, 255))
    shadow = pixel.tint_all(img, shadow_col)
    out = pixel.new(img.width + 4, img.height + 4)
    pixel.paste(out, shadow, 3, 3)
    pixel.paste(out, img, 0, 0)
    return pixel.outline(out, outline_col)


def starfield(w, h, seed, top, bottom, stars=90):
    img = bosses.gradient(w, h, top, bottom)
    rng = pixel.Rng(seed)
    for _ in range(stars):
        x, y = rng.randint(0, w - 1), rng.randint(0, h * 2 // 3)
        b = rng.randint(120, 255)
        pixel.rect(img, x, y, x, y, (b, b, min(255, b + 30), 255))
    return img


def skyline(img, base_y, seed, col, min_h, max_h):
    rng = pixel.Rng(seed)
    x = 0
    while x < img.width:
        bw = rng.randint(10, 26)
        bh = rng.randint(min_h, max_h)
        pixel.rect(img, x, base_y - bh, x + bw - 1, img.height - 1, col)
        for wy in range(base_y - bh + 3, base_y - 2, 5):
            for wx in range(x + 2, x + bw - 2, 4):
                if rng.random() < 0.35:
                    pixel.rect(img, wx, wy, wx + 1, wy + 1, (80, 160, 220, 255))
        x += bw + rng.randint(0, 3)


def title_screen(anims):
    img = starfield(400, 300, 5, "060a1c", "1c3a94", 120)
    skyline(img, 300, 17, (20, 28, 68, 255), 30, 90)
    skyline(img, 300, 23, (12, 16, 40, 255), 15, 50)
    # floor line the hero stands on
    pixel.rect(img, 0, 262, 399, 299, (10, 14, 34, 255))
    pixel.rect(img, 0, 262, 399, 262, (48, 216, 240, 255))
    logo = big_text("ROVAN", 6, ("fffbd0", "e08818"), (40, 16, 4, 255), (28, 58, 148, 255), art="logo")
    pixel.paste(img, logo, (400 - logo.width) // 2, 30)
    # underline bar under the logo
    pixel.rect(img, 110, 30 + logo.height + 4, 290, 30 + logo.height + 5, (48, 216, 240, 255))
    hero = anims["idleShooting"][1]
    big = hero.resize((hero.width * 3, hero.height * 3), 0)
    # right-aligned so the menu entries (view x 240 to 576) stay clear of him
    pixel.paste(img, big, 400 - big.width, 262 - 44 * 3)
    return img


def crop_cursor(frame):
    return frame.crop((10, 6, 46, 44))


def title_shot(anims_charge, medium):
    w, h = medium[0].size
    charge = []
    for f in range(2):
        img = pixel.new(w, h)
        r = 3 + f
        pixel.disc(img, w - 8, h / 2, r + 1.5, (48, 216, 240, 160))
        pixel.disc(img, w - 8, h / 2, r, (255, 255, 255, 255))
        charge.append(img)
    shoot = []
    for f in range(2):
        img = pixel.new(w, h)
        effects.blob(img, w - 8, h / 2, 4 + 2 * f, 3.5 + 1.5 * f,
                     [(1.0, effects.AMBER), (0.7, effects.YELLOW), (0.4, effects.WHITE)])
        shoot.append(img)
    return charge, shoot, medium


# ---------------------------------------------------------------- stage select

CELL_X = [76, 140, 204, 268]      # native top-left of the 4x4 cells (view / 2)
CELL_Y = [27, 90, 153, 216]


def select_background():
    img = starfield(400, 300, 9, "060a1c", "14286a", 60)
    px = img.load()
    for y in range(0, 300, 8):
        for x in range(400):
            if px[x, y][3]:
                c = px[x, y]
                px[x, y] = (c[0], c[1] + 6, c[2] + 14, 255)
    # the centre box first: the cells overlap its rim, and the empty corner
    # cell (3,3) must not show a piece of it
    x0, y0 = 142 - 2, 90 - 2
    pixel.rect(img, x0, y0, x0 + 136, y0 + 136, INK)
    pixel.frame_box(img, x0 + 1, y0 + 1, x0 + 135, y0 + 135, (48, 216, 240, 255))
    cells = [(r, c) for r in range(4) for c in range(4) if not (r in (1, 2) and c in (1, 2))]
    for r, c in cells:
        x, y = CELL_X[c], CELL_Y[r]
        pixel.rect(img, x - 2, y - 2, x + 65, y + 64, INK)
        pixel.frame_box(img, x - 1, y - 1, x + 64, y + 63, STEEL)
    return img


def empty_cell():
    """The stage select's unused corner cell; it covers the rim of the centre picture."""
    img = pixel.new(48, 48, INK)
    for y in range(48):
        for x in range(48):
            if (x + y) % 6 == 0:
                img.putpixel((x, y), (24, 30, 58, 255))
    return img


def tab(label, icon, on):
    img = pixel.new(48, 48)
    bg = (24, 40, 96, 255) if on else (28, 30, 44, 255)
    pixel.rect(img, 0, 0, 47, 47, INK)
    pixel.rect(img, 2, 2, 45, 45, bg)
    pixel.frame_box(img, 1, 1, 46, 46, (255, 240, 128, 255) if on else (88, 92, 112, 255))
    icon(img, on)
    style = "sprites/letters/goldTitle" if on else "sprites/letters/lettersUnselected"
    text = fonts.text_image(label, style)
    pixel.paste(img, text, (48 - text.width) // 2 + 1, 36)
    return img


def icon_stage(img, on):
    col = (120, 200, 255, 255) if on else (96, 104, 128, 255)
    dark = (40, 80, 160, 255) if on else (56, 60, 76, 255)
    pixel.paste(img, pixel.outline(_mountain(col, dark), INK), 8, 6)


def _mountain(col, dark):
    m = pixel.new(32, 24)
    for y in range(24):
        for x in range(32):
            if abs(x - 12) < y * 0.9 or abs(x - 23) < (y - 8) * 0.9:
                m.putpixel((x, y), col if x < 12 + y * 0.3 else dark)
    for x in range(9, 16):
        for y in range(0, 6):
            if abs(x - 12) < y * 0.9:
                m.putpixel((x, y), (255, 255, 255, 255))
    return m


def icon_map(img, on):
    sea = (40, 120, 200, 255) if on else (60, 66, 86, 255)
    land = (96, 200, 96, 255) if on else (100, 106, 120, 255)
    pixel.rect(img, 8, 6, 39, 31, sea)
    pixel.disc(img, 16, 16, 6, land)
    pixel.disc(img, 30, 22, 5, land)
    pixel.disc(img, 28, 12, 3, land)
    pixel.frame_box(img, 7, 5, 40, 32, INK)
    if on:
        pixel.disc(img, 30, 21, 1.6, (255, 64, 64, 255))


def icon_spec(img, on):
    panel = (200, 210, 230, 255) if on else (100, 106, 120, 255)
    pixel.rect(img, 12, 5, 35, 32, panel)
    pixel.frame_box(img, 11, 4, 36, 33, INK)
    for i, length in enumerate((18, 12, 15, 8)):
        col = (48, 216, 240, 255) if on else (70, 76, 96, 255)
        pixel.rect(img, 15, 9 + i * 6, 15 + length, 11 + i * 6, col)


def selector_frames():
    frames = []
    for f in range(2):
        img = pixel.new(48, 48)
        col = (255, 255, 255, 255) if f == 0 else (255, 232, 72, 255)
        for (x, y, dx, dy) in ((0, 0, 1, 1), (47, 0, -1, 1), (0, 47, 1, -1), (47, 47, -1, -1)):
            for i in range(12):
                for t in range(3):
                    pixel.rect(img, x + dx * i, y + dy * t, x + dx * i, y + dy * t, col)
                    pixel.rect(img, x + dx * t, y + dy * i, x + dx * t, y + dy * i, col)
            pixel.rect(img, x + dx * 3, y + dy * 3, x + dx * 3, y + dy * 3, INK)
        frames.append(img)
    return frames


def map_point_frames():
    frames = []
    for f, r in enumerate((1.5, 2.5, 3.5, 2.5)):
        img = pixel.new(8, 8)
        pixel.disc(img, 4, 4, r + 0.6, (255, 255, 255, 200))
        pixel.disc(img, 4, 4, r, (240, 48, 48, 255))
        pixel.disc(img, 3.5, 3.5, max(0.6, r * 0.4), (255, 200, 200, 255))
        frames.append(img)
    return frames


# where the stage select puts the map point for each boss, in map pixels
MAP_SITES = [(10, 37), (66, 13), (94, 22), (18, 82), (102, 85), (102, 40), (70, 85), (46, 28)]


def world_map():
    img = pixel.new(132, 132, (24, 72, 160, 255))
    px = img.load()
    blobs = [(x, y, 13) for x, y in MAP_SITES] + [(60, 55, 22), (40, 70, 14), (85, 60, 16)]
    for y in range(132):
        for x in range(132):
            v = sum(r * r / ((x - cx) ** 2 + (y - cy) ** 2 + 1.0) for cx, cy, r in blobs)
            v += 0.15 * math.sin(x * 0.7) * math.cos(y * 0.5)
            if v > 1.5:
                col = (96, 184, 88, 255) if v > 2.2 else (216, 200, 120, 255)
                if v > 5:
                    col = (56, 136, 64, 255)
                ice = (x - 66) ** 2 + (y - 13) ** 2
                lava = (x - 18) ** 2 + (y - 82) ** 2
                if ice < 260:
                    col = (232, 244, 255, 255) if ice < 140 else (168, 216, 240, 255)
                elif lava < 260:
                    col = (200, 64, 24, 255) if lava < 100 else (120, 64, 32, 255)
                px[x, y] = col
            elif v > 1.15:
                px[x, y] = (48, 112, 200, 255)
    for i in range(0, 132, 22):
        for j in range(132):
            for (x, y) in ((i, j), (j, i)):
                c = px[x, y]
                px[x, y] = (min(255, c[0] + 24), min(255, c[1] + 24), min(255, c[2] + 24), 255)
    pixel.frame_box(img, 0, 0, 131, 131, INK)
    return img


FEATURES = ["sea", "ice", "fort", "fire", "sky", "bells", "storm", "marsh"]


def stage_picture(index):
    top, bottom = bosses.THEMES[index]
    img = bosses.gradient(132, 132, top, bottom)
    kind = FEATURES[index]
    rng = pixel.Rng(100 + index)
    t = pixel.hexcolor(top)
    dark = (t[0] // 2, t[1] // 2, t[2] // 2, 255)
    if kind == "ice":
        for x0, h, col in ((-10, 70, (232, 244, 255, 255)), (50, 90, (200, 224, 248, 255)), (95, 60, (232, 244, 255, 255))):
            _peak(img, x0, 132, 60, h, col, (28, 44, 92, 255))
        pixel.rect(img, 0, 112, 131, 131, (240, 248, 255, 255))
    elif kind == "fire":
        _peak(img, 30, 132, 80, 80, (74, 36, 16, 255), (40, 16, 8, 255))
        pixel.disc(img, 70, 55, 7, (255, 208, 64, 255))
        for i in range(30):
            x = 70 + rng.randint(-10, 10)
            y = 55 - rng.randint(0, 40)
            pixel.disc(img, x, y, rng.uniform(1, 3), (248, 120, 40, 255))
        pixel.rect(img, 0, 118, 131, 131, (240, 96, 24, 255))
        pixel.rect(img, 0, 116, 131, 117, (255, 208, 64, 255))
    elif kind == "sea":
        for y in range(80, 132, 6):
            for x in range(132):
                if (x + y) % 12 < 6:
                    pixel.rect(img, x, y, x, y + 1, (144, 240, 224, 255))
        pixel.rect(img, 20, 50, 40, 80, dark)
        pixel.rect(img, 26, 40, 34, 50, dark)
    elif kind == "fort":
        for x in range(0, 132, 24):
            pixel.rect(img, x, 60, x + 18, 131, (90, 68, 40, 255))
            pixel.rect(img, x, 54, x + 4, 60, (90, 68, 40, 255))
            pixel.rect(img, x + 14, 54, x + 18, 60, (90, 68, 40, 255))
            pixel.rect(img, x + 7, 80, x + 11, 90, (240, 128, 32, 255))
    elif kind == "sky":
        for i in range(7):
            cx, cy = rng.randint(0, 131), rng.randint(20, 120)
            for k in range(4):
                pixel.disc(img, cx + k * 6, cy - (k % 2) * 3, 6, (232, 220, 255, 255))
    elif kind == "bells":
        for x in (20, 66, 104):
            pixel.rect(img, x, 40, x + 12, 131, (106, 84, 16, 255))
            pixel.disc(img, x + 6, 40, 8, (200, 160, 32, 255))
            pixel.disc(img, x + 6, 40, 4, (48, 40, 8, 255))
    elif kind == "storm":
        for x in (30, 90):
            pixel.rect(img, x, 50, x + 3, 131, (48, 32, 120, 255))
            pixel.rect(img, x - 10, 56, x + 13, 58, (48, 32, 120, 255))
        pts = [(60, 0), (52, 40), (64, 42), (50, 90)]
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            effects.line(img, x0, y0, x1, y1, (255, 248, 160, 255))
            effects.line(img, x0 + 1, y0, x1 + 1, y1, (255, 255, 255, 255))
    else:
        for i in range(9):
            x = rng.randint(0, 131)
            pixel.rect(img, x, 50, x + 3, 131, (12, 32, 20, 255))
            pixel.disc(img, x + 1, 50, rng.randint(8, 14), (16, 48, 28, 255))
        pixel.rect(img, 0, 118, 131, 131, (24, 64, 40, 255))
    pixel.frame_box(img, 0, 0, 131, 131, INK)
    return img


def _peak(img, x0, base, width, height, col, shade):
    px = img.load()
    for y in range(base - height, base):
        half = (y - (base - height)) * width / 2.0 / height
        for x in range(int(x0 + width / 2 - half), int(x0 + width / 2 + half) + 1):
            if 0 <= x < img.width and 0 <= y < img.height:
                px[x, y] = col if x < x0 + width / 2 else shade


def spec_picture(index):
    top, bottom = bosses.THEMES[index]
    img = pixel.new(132, 132, (20, 26, 52, 255))
    pixel.rect(img, 4, 4, 127, 127, (200, 210, 230, 255))
    pixel.rect(img, 6, 6, 125, 125, (28, 36, 72, 255))
    face = bosses.gradient(56, 56, top, bottom)
    pixel.paste(face, bosses.head(index, 52), 2, 4)
    pixel.frame_box(face, 0, 0, 55, 55, STEEL)
    pixel.paste(img, face, 10, 10)
    name = fonts.text_image(bosses.NAMES[index], "sprites/letters/goldTitle")
    pixel.paste(img, name, 70, 14)
    rng = pixel.Rng(300 + index)
    for i in range(4):
        y = 32 + i * 9
        pixel.rect(img, 70, y, 120, y + 4, (12, 16, 32, 255))
        length = rng.randint(12, 50)
        pixel.rect(img, 70, y, 70 + length, y + 4, (48, 216, 240, 255))
        pixel.rect(img, 70, y, 70 + length, y, (220, 250, 255, 255))
    for i in range(6):
        y = 74 + i * 8
        length = rng.randint(40, 108)
        pixel.rect(img, 12, y, 12 + length, y + 2, (96, 110, 150, 255))
    pixel.frame_box(img, 0, 0, 131, 131, INK)
    return img


# ---------------------------------------------------------------- boss intro

def intro_frames(index):
    frames = []
    for f in range(4):
        img = pixel.new(96, 96)
        pixel.paste(img, bosses.head(index, 96, f), 0, 0)
        frames.append(img)
    return frames


def intro_background():
    img = bosses.gradient(400, 300, "04060f", "14286a")
    rng = pixel.Rng(77)
    for _ in range(40):
        y = rng.randint(0, 299)
        x = rng.randint(0, 399)
        length = rng.randint(20, 90)
        pixel.rect(img, x, y, min(399, x + length), y, (48, 96, 200, 255))
    pixel.rect(img, 0, 205, 399, 208, (48, 216, 240, 255))
    pixel.rect(img, 0, 209, 399, 260, (8, 12, 30, 255))
    return img


def options_background():
    """Dark sky behind the options text, lines under the title and between the key and setting rows."""
    img = starfield(400, 300, 41, "03050d", "0e1c50", 50)
    pixel.rect(img, 80, 41, 320, 41, (48, 216, 240, 255))
    pixel.rect(img, 90, 205, 310, 205, (36, 110, 160, 255))
    return img


def build(root, anims):
    pixel.save(title_screen(anims), root, "sprites/menu/title/titleBg.png")
    pixel.save_frames([crop_cursor(f) for f in anims["idle"][:2]], root, "sprites/menu/title/cursorIdle")
    pixel.save_frames([crop_cursor(f) for f in anims["idleShooting"]], root, "sprites/menu/title/cursorShoot")
    charge, shoot, fly = title_shot(None, effects.trail_shot(28, 18, 6.5, 14, 5, 21))
    pixel.save_frames(charge, root, "sprites/menu/title/shotCharge")
    pixel.save_frames(shoot, root, "sprites/menu/title/shotShoot")
    pixel.save_frames(fly, root, "sprites/menu/title/shotFly")
    pixel.save(options_background(), root, "sprites/menu/options/optionsBg.png")

    pixel.save(select_background(), root, "sprites/menu/selectBg/selectBg.png")
    for name, label, icon in (("menuStage", "STAGE", icon_stage), ("menuMap", "MAP", icon_map),
                              ("menuSpec", "SPEC", icon_spec)):
        for on in (0, 1):
            pixel.save(tab(label, icon, on), root, "sprites/menu/%s/%s_%d.png" % (name, name, on))
    for i in range(8):
        pixel.save(bosses.portrait(i), root, "sprites/menu/bossPortraits/portrait_%d.png" % i)
        pixel.save(stage_picture(i), root, "sprites/menu/menuStageBg/menuStageBg_%d.png" % i)
        pixel.save(spec_picture(i), root, "sprites/menu/menuSpecBg/menuSpecBg_%d.png" % i)
    pixel.save(world_map(), root, "sprites/menu/menuMapBg/menuMapBg_0.png")
    pixel.save(empty_cell(), root, "sprites/menu/emptyCell/emptyCell.png")
    pixel.save_frames(selector_frames(), root, "sprites/menu/selector")
    pixel.save_frames(map_point_frames(), root, "sprites/menu/mapPoint")

    pixel.save(intro_background(), root, "sprites/menu/bossIntro/introBg.png")
    pixel.save_frames(intro_frames(1), root, "sprites/menu/bossIntro/glacior")
    pixel.save_frames(intro_frames(3), root, "sprites/menu/bossIntro/pyrodon")
