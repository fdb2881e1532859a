"""Contact sheet of generated images for a quick look (not part of the game).

usage: python3 preview.py OUT.png SCALE FOLDER [FOLDER ...]
Each folder becomes one row of its PNG files, scaled with nearest neighbour.
"""
import os
import sys

from PIL import Image


def main():
    out, scale, folders = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    rows = []
    for folder in folders:
        files = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
        imgs = [Image.open(os.path.join(folder, f)).convert("RGBA") for f in files]
        rows.append(imgs)
    width = max(sum(i.width * scale + 4 for i in r) for r in rows) + 4
    height = sum(max(i.height for i in r) * scale + 4 for r in rows) + 4
    sheet = Image.new("RGBA", (width, height), (90, 90, 110, 255))
    y = 4
    for r in rows:
        x = 4
        for img in r:
            big = img.resize((img.width * scale, img.height * scale), Image.NEAREST)
            bg = Image.new("RGBA", big.size, (60, 60, 80, 255))
            bg.alpha_composite(big)
            sheet.paste(bg, (x, y))
            x += big.width + 4
        y += max(i.height for i in r) * scale + 4
    sheet.save(out)


if __name__ == "__main__":
    main()
