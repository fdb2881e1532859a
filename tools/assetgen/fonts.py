"""The three 7x7 bitmap fonts: one PNG per character, named after the character.

A glyph is its 5x6 letter form drawn with a vertical colour ramp plus a drop
shadow one pixel right and down, so glyphs placed side by side keep a one-pixel
gap. Letters exist under both cases (a.png and A.png hold the same picture),
because texts mix cases ("Lurkane", key names). "/" cannot be a file name and a
space needs no glyph (the text renderer leaves a gap for it).
"""
import pixel

FONTS = {
    "sprites/letters/lettersSelected": {
        "ramp": ["ffffff", "ffffff", "e8fcff", "b8f4ff", "7ce8ff", "48d0f8"],
        "shadow": "0c2a6c",
    },
    "sprites/letters/lettersUnselected": {
        "ramp": ["a8b8d8", "a0b0d0", "90a0c4", "8090b8", "7080a8", "607098"],
        "shadow": "1a1f38",
    },
    "sprites/letters/goldTitle": {
        "ramp": ["fffbd0", "ffe870", "ffd038", "f8b020", "e08818", "b86010"],
        "shadow": "3a1c08",
    },
}


def file_names(ch):
    """File names that carry the glyph of one character."""
    if ch.isalpha():
        return [ch.lower() + ".png", ch.upper() + ".png"]
    return [ch + ".png"]


def glyph(rows, ramp, shadow):
    img = pixel.new(7, 7)
    px = img.load()
    sh = pixel.hexcolor(shadow)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "X":
                px[x + 1, y + 1] = sh
    for y, row in enumerate(rows):
        col = pixel.hexcolor(ramp[y])
        for x, ch in enumerate(row):
            if ch == "X":
                px[x, y] = col
    return img


def build(root):
    _, parts = pixel.load_art("font")
    for folder, style in FONTS.items():
        for ch, rows in parts.items():
            img = glyph(rows, style["ramp"], style["shadow"])
            for name in file_names(ch):
                pixel.save(img, root, "%s/%s" % (folder, name))


def text_image(text, folder_style, scale=1):
    """Render a string with one of the fonts (used for labels inside other art)."""
    _, parts = pixel.load_art("font")
    style = FONTS[folder_style] if folder_style in FONTS else folder_style
    img = pixel.new(7 * len(text), 7)
    for i, ch in enumerate(text):
        key = ch.upper() if ch.isalpha() else ch
        if key in parts:
            pixel.paste(img, glyph(parts[key], style["ramp"], style["shadow"]), 7 * i, 0)
    if scale != 1:
        img = img.resize((img.width * scale, img.height * scale), 0)
    return img
