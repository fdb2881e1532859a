"""Small pixel-art toolkit: text-grid parts, layers, outlines, deterministic PNG output."""
import math
import os

from PIL import Image

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")


def hexcolor(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def load_art(name):
    """Read art/<name>.txt: '@palette' lines 'X rrggbb [alpha]', '@part NAME' grids.

    Returns (palette, parts): palette maps a character to RGBA, parts maps a
    part name to its rows. '.' is always transparent; '#' starts a comment line.
    """
    palette = {".": (0, 0, 0, 0)}
    parts = {}
    current = None
    with open(os.path.join(ART_DIR, name + ".txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("#"):
                continue
            if line.startswith("@palette"):
                current = "palette"
                continue
            if line.startswith("@part"):
                current = line.split()[1]
                parts[current] = []
                continue
            if not line.strip():
                if current != "palette":
                    current = None
                continue
            if current == "palette":
                bits = line.split()
                alpha = int(bits[2]) if len(bits) > 2 and bits[2].isdigit() else 255
                palette[bits[0]] = hexcolor(bits[1], alpha)
            elif current is not None:
                parts[current].append(line)
    for pname, rows in parts.items():
        width = max(len(r) for r in rows)
        parts[pname] = [r.ljust(width, ".") for r in rows]
    return palette, parts


def grid_image(rows, palette, flip=False):
    h = len(rows)
    w = max(len(r) for r in rows)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = img.load()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "." or ch == " ":
                continue
            if ch not in palette:
                raise ValueError("colour %r not in palette" % ch)
            tx = w - 1 - x if flip else x
            px[tx, y] = palette[ch]
    return img


def new(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def paste(dst, src, x, y):
    """Alpha-composite src onto dst with its top-left corner at (x, y)."""
    layer = Image.new("RGBA", dst.size, (0, 0, 0, 0))
    layer.paste(src, (int(x), int(y)))
    dst.alpha_composite(layer)


def outline(img, color, diagonal=False):
    """Return img with a one-pixel outline around every opaque region."""
    w, h = img.size
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    src = img.load()
    dst = out.load()
    steps = [(1, 0), (-1, 0), (0, 1), (0, -1)]
    if diagonal:
        steps += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
    for y in range(h):
        for x in range(w):
            if src[x, y][3] > 0:
                continue
            for dx, dy in steps:
                nx, ny = x + dx, y + dy
                if 0 <= nx < w and 0 <= ny < h and src[nx, ny][3] > 100:
                    dst[x, y] = color
                    break
    out.alpha_composite(img)
    return out


def recolor(img, mapping):
    """Replace exact RGBA colours by others (used for shading and flashes)."""
    out = img.copy()
    px = out.load()
    w, h = out.size
    for y in range(h):
        for x in range(w):
            c = px[x, y]
            if c in mapping:
                px[x, y] = mapping[c]
    return out


def tint_all(img, color, keep=None):
    """Every opaque pixel becomes color (keeping alpha), except the keep colour."""
    out = img.copy()
    px = out.load()
    w, h = out.size
    for y in range(h):
        for x in range(w):
            a = px[x, y][3]
            if a and px[x, y] != keep:
                px[x, y] = (color[0], color[1], color[2], a)
    return out


def capsule(img, x0, y0, x1, y1, radius, base, shade=None, light=None):
    """Thick line with round ends; pixels on one side get the shade, the other the light."""
    px = img.load()
    w, h = img.size
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    minx = int(math.floor(min(x0, x1) - radius - 1))
    maxx = int(math.ceil(max(x0, x1) + radius + 1))
    miny = int(math.floor(min(y0, y1) - radius - 1))
    maxy = int(math.ceil(max(y0, y1) + radius + 1))
    for y in range(max(0, miny), min(h, maxy + 1)):
        for x in range(max(0, minx), min(w, maxx + 1)):
            cx, cy = x + 0.5, y + 0.5
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / length2))
            qx, qy = x0 + t * dx, y0 + t * dy
            ox, oy = cx - qx, cy - qy
            if ox * ox + oy * oy > radius * radius:
                continue
            color = base
            if length2:
                side = (ox * dy - oy * dx) / math.sqrt(length2)
                if shade is not None and side > radius - 1.3:
                    color = shade
                elif light is not None and side < -(radius - 1.3):
                    color = light
            px[x, y] = color


def disc(img, cx, cy, r, color):
    px = img.load()
    w, h = img.size
    for y in range(max(0, int(cy - r - 1)), min(h, int(cy + r + 2))):
        for x in range(max(0, int(cx - r - 1)), min(w, int(cx + r + 2))):
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                px[x, y] = color


def ring(img, cx, cy, r0, r1, color):
    px = img.load()
    w, h = img.size
    for y in range(max(0, int(cy - r1 - 1)), min(h, int(cy + r1 + 2))):
        for x in range(max(0, int(cx - r1 - 1)), min(w, int(cx + r1 + 2))):
            d2 = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
            if r0 * r0 <= d2 <= r1 * r1:
                px[x, y] = color


def rect(img, x0, y0, x1, y1, color):
    """Fill the inclusive rectangle (x0, y0)-(x1, y1), clipped."""
    px = img.load()
    w, h = img.size
    for y in range(max(0, y0), min(h, y1 + 1)):
        for x in range(max(0, x0), min(w, x1 + 1)):
            px[x, y] = color


def frame_box(img, x0, y0, x1, y1, color):
    rect(img, x0, y0, x1, y0, color)
    rect(img, x0, y1, x1, y1, color)
    rect(img, x0, y0, x0, y1, color)
    rect(img, x1, y0, x1, y1, color)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


class Rng:
    """Tiny deterministic generator (same output on every machine and Python)."""

    def __init__(self, seed):
        self.state = (seed * 2654435761 + 12345) & 0xFFFFFFFF or 1

    def next(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x & 0xFFFFFFFF
        return self.state

    def random(self):
        return self.next() / 4294967296.0

    def randint(self, a, b):
        return a + self.next() % (b - a + 1)

    def uniform(self, a, b):
        return a + (b - a) * self.random()


WRITTEN = []


def save(img, root, relpath):
    """Write a PNG without metadata; the same image always gives the same bytes."""
    path = os.path.join(root, relpath)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    img.save(tmp, format="PNG", optimize=False, compress_level=9)
    os.replace(tmp, path)
    WRITTEN.append(relpath)


def save_frames(frames, root, folder):
    """Write an animation as folder/00.png, 01.png, ... (zero-padded, so they sort)."""
    for i, img in enumerate(frames):
        save(img, root, "%s/%02d.png" % (folder, i))
