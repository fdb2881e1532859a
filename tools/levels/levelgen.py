"""Builds a level scene from a compact character map and its camera settings.
Each level script (frostling.py, tuskar.py) holds one map and calls main().

The map is a grid of 64-pixel cells (32-pixel tiles drawn at size 2); its first
character is column `left`, its first line row `top`, and a cell's world box is
(col * 64, row * 64, 64, 64) with y growing downward. Legend:

    .  empty
    #  ground: a capped tile where nothing solid lies above, fill below
    W  wall (solid, drawn with the wall tile)
    /  slope rising to the right; a rectangle of these is one slope piece, twice
       as wide as it is high (long tiles) or as wide as high (short tiles)
    \\  slope falling to the right, likewise
    =  thin platform on the top half of the cell; two cells per platform
    v  lip hanging from the solid cell above over the top LIP pixels of the cell:
       with the floor two cells down it leaves an opening of 128 - LIP = 88 px,
       which the hero (80 px tall) walks through and a boss (96 px) cannot
    R  where the hero starts (feet on the bottom of the cell)
    A  an armour suit standing empty (feet on the bottom of the cell)
    I  an igloo that sends out Glissers (its base on the bottom of the cell)

A level may add letters of its own for enemies and hazards (its "enemies"
legend, below); such a cell is empty terrain-wise and places one prefab there.

Solid cells are merged into as few rectangles as a row-first greedy pass finds;
each rectangle, slope piece and platform run becomes one terrain entity
(Transform + Collider tagged "Terrain" + kinematic Rigidbody) whose box is
exactly the tiles drawn for it. Tiles are plain sprite entities; the stone fill
is drawn in blocks of 4x4 and 2x2 cells, surface caps in rows and walls in
columns of 4 and 2 where they fit inside one piece (the same picture as the
single tiles, in far fewer sprites). A slope piece
keeps only the two side triangles below its diagonal (bottom and right for "/",
bottom and left for "\\"), which is how the engine makes a slanted surface.

A level is a dict:

    name        scene name ("levels/...")
    map, left, top
    tiles       folder of the terrain tiles ("sprites/terrain/ice/")
    background  {"texturePath", "speed"} of the one parallax layer
    camera      {"minX", "maxX", "minY", "maxY", "triggers", "bossTrigger",
                 "bossSpawn", "bossCenter", "bossName"}; each trigger has
                 "box" (its gX/gY/lX/lY sides), "jump" (the F1 point), "min"
                 and "max" (the section's view-centre bounds) and may have
                 "texturePath" (the new background)
    enemies     letter -> (prefab, where) (optional): "floor" puts the feet of the
                prefab's collider on the bottom of the cell (walkers, rollers),
                "air" its centre on the cell's centre (flyers), "ceiling" its top
                on the top of the cell (hanging things: the crusher, the bat)
    hud         prefab names of the HUD bars (optional)
    manager     key of the stage manager component, on an entity of its own (optional)
"""
import argparse
import json
import os
import sys

CELL = 64
LIP = 40
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLACES = ("floor", "air", "ceiling")


def px(cells):
    return cells * CELL


def parse(level):
    rows = level["map"]
    letters = set(level.get("enemies", {}))
    clash = letters & set(".#W/\\=RvAI")
    if clash:
        raise SystemExit(f"enemy letters {sorted(clash)} are map legend letters")
    width = len(rows[0])
    for i, row in enumerate(rows):
        if len(row) != width:
            raise SystemExit(f"map row {level['top'] + i} has {len(row)} cells, expected {width}")
        bad = set(row) - set(".#W/\\=RvAI") - letters
        if bad:
            raise SystemExit(f"map row {level['top'] + i}: unknown cells {sorted(bad)}")
    return {(level["left"] + c, level["top"] + r): ch for r, row in enumerate(rows) for c, ch in enumerate(row)}


def chunk(above, floor, ground, rows):
    """A stretch of a map `rows` rows high: the rows `above` from the top down, then
    `ground` rows of `floor`, the same in every row, so a gap in it is a pit with
    nothing under it."""
    out = list(above) + [floor] * ground
    if len(out) != rows or len({len(r) for r in out}) != 1:
        raise SystemExit(f"a stretch is {rows} rows of one width: {len(above)} + {ground} rows, "
                         f"widths {sorted({len(r) for r in out})}")
    return out


def join(*stretches):
    """Stretches side by side, left to right."""
    return ["".join(parts) for parts in zip(*stretches)]


def starts(first, stretches):
    """The first column of each named stretch laid side by side from column
    `first`, and the column just past the last."""
    columns, col = {}, first
    for name, rows in stretches:
        columns[name] = col
        col += len(rows[0])
    return columns, col


def cell(grid, c, r):
    return grid.get((c, r), ".")


def is_solid(ch):
    return ch in "#W"


def rectangles(grid, accept):
    """Row-first greedy cover of the cells `accept` takes: (c, r, w, h) in cells."""
    taken = set()
    out = []
    for (c, r) in sorted(grid, key=lambda k: (k[1], k[0])):
        if (c, r) in taken or not accept(cell(grid, c, r)):
            continue
        w = 1
        while accept(cell(grid, c + w, r)) and (c + w, r) not in taken:
            w += 1
        h = 1
        while all(accept(cell(grid, c + i, r + h)) and (c + i, r + h) not in taken for i in range(w)):
            h += 1
        for i in range(w):
            for j in range(h):
                taken.add((c + i, r + j))
        out.append((c, r, w, h))
    return out


def terrain(x, y, w, h, sides=(True, True, True, True)):
    top, left, right, bottom = sides
    return {"components": {
        "Transform": {"posX": x, "posY": y, "rotZ": 0, "sizeX": 1, "sizeY": 1, "anchor": "TOP_LEFT"},
        "Rigidbody": {"velocityX": 0, "velocityY": 0, "mass": 1, "gravity": 0, "drag": 0, "bounceFactor": 0,
                      "kinematic": True},
        "Collider": {"scaleX": w, "scaleY": h, "isTrigger": False, "tag": "Terrain",
                     "checkTop": top, "checkLeft": left, "checkRight": right, "checkBottom": bottom},
    }}


def tile(folder, name, x, y):
    return {"components": {
        "Transform": {"posX": x, "posY": y, "rotZ": 0, "sizeX": 2, "sizeY": 2, "anchor": "TOP_LEFT"},
        "Sprite": {"texturePath": folder + name + ".png", "anchor": "TOP_LEFT"},
    }}


# Runs of one tile drawn as one sprite, largest first: (tile, columns, rows, picture).
MERGED = (
    ("groundFill", 4, 4, "groundFill4"), ("groundFill", 2, 2, "groundFill2"),
    ("ground", 4, 1, "ground4"), ("ground", 2, 1, "ground2"),
    ("wall", 1, 4, "wall4"), ("wall", 1, 2, "wall2"),
)


def merge_tiles(folder, tiles, owners):
    """Stone fill in blocks, surface caps in rows and walls in columns, where a
    row-first greedy pass finds them inside one terrain piece (`owners`: the
    pieces' cell rectangles): the same picture in far fewer sprites."""
    def cells_of(name):
        path = folder + name + ".png"
        return {(t["components"]["Transform"]["posX"] // CELL, t["components"]["Transform"]["posY"] // CELL)
                for t in tiles if t["components"]["Sprite"]["texturePath"] == path}

    names = {name for name, _, _, _ in MERGED}
    cells = {name: cells_of(name) for name in names}
    owner = {(x, y): k for k, (c, r, w, h) in enumerate(owners) for x in range(c, c + w) for y in range(r, r + h)}
    merged = {folder + name + ".png" for name in names}
    out = [t for t in tiles if t["components"]["Sprite"]["texturePath"] not in merged]
    for name, w, h, picture in MERGED:
        free = cells[name]
        for c, r in sorted(free, key=lambda cr: (cr[1], cr[0])):
            block = {(c + i, r + j) for i in range(w) for j in range(h)}
            if block <= free and len({owner.get(b) for b in block}) == 1:
                free -= block
                out.append(tile(folder, picture, px(c), px(r)))
    for name in sorted(names):
        out.extend(tile(folder, name, px(c), px(r)) for c, r in sorted(cells[name], key=lambda cr: (cr[1], cr[0])))
    return out


def slope_tiles(folder, c, r, w, h, rising):
    """Tiles of one slope piece: the slanted surface band by band, fill under it."""
    ratio = w // h
    if ratio not in (1, 2) or ratio * h != w:
        raise SystemExit(f"slope at ({c}, {r}) is {w}x{h} cells: it must be as wide or twice as wide as high")
    name = ("slopeUp" if rising else "slopeDown") + ("Long" if ratio == 2 else "")
    out = []
    for i in range(h):  # i = 0 is the top band
        start = c + ratio * (h - 1 - i) if rising else c + ratio * i
        out.append(tile(folder, name, px(start), px(r + i)))
        under = range(start + ratio, c + w) if rising else range(c, start)
        out.extend(tile(folder, "groundFill", px(k), px(r + i)) for k in under)
    return out


def collider_height(prefab):
    """Height of a prefab's collider in world pixels (its scale times the entity's size)."""
    path = os.path.join(ROOT, "resources/prefabs", prefab + ".prefab")
    if not os.path.exists(path):
        raise SystemExit(f"no prefab {prefab}")
    with open(path) as f:
        components = json.load(f)["components"]
    return components["Collider"].get("scaleY", 1) * components["Transform"].get("sizeY", 1)


def placements(grid, legend):
    """One prefab entity per enemy letter in the map, placed as its legend entry says."""
    out = []
    for (c, r), ch in sorted(grid.items(), key=lambda kv: (kv[0][1], kv[0][0])):
        if ch not in legend:
            continue
        prefab, where = legend[ch]
        if where not in PLACES:
            raise SystemExit(f"{prefab}: place it on the {' / '.join(PLACES)}, not '{where}'")
        half = collider_height(prefab) / 2
        y = {"floor": px(r + 1) - half, "air": px(r) + CELL // 2, "ceiling": px(r) + half}[where]
        out.append({"prefab": prefab, "posX": px(c) + CELL // 2, "posY": int(y) if y == int(y) else y})
    return out


def build(level):
    grid = parse(level)
    folder = level["tiles"]
    spawns = [k for k, ch in grid.items() if ch == "R"]
    if len(spawns) != 1:
        raise SystemExit("the map needs exactly one R")

    pieces, tiles, owners = [], [], []
    lips = rectangles(grid, lambda x: x == "v")
    for c, r, w, h in rectangles(grid, is_solid):
        owners.append((c, r, w, h))
        # A lip right under this piece's whole width is part of it: a seam
        # between the two would catch a body sliding along their side.
        lip = LIP if any(lc == c and lw == w and lr == r + h for lc, lr, lw, _ in lips) else 0
        pieces.append(terrain(px(c), px(r), px(w), px(h) + lip))
    for ch, rising in (("/", True), ("\\", False)):
        for c, r, w, h in rectangles(grid, lambda x, ch=ch: x == ch):
            sides = (False, not rising, rising, True)
            pieces.append(terrain(px(c), px(r), px(w), px(h), sides))
            owners.append((c, r, w, h))
            tiles.extend(slope_tiles(folder, c, r, w, h, rising))
    for c, r, w, h in rectangles(grid, lambda x: x == "="):
        if w % 2 or h != 1:
            raise SystemExit(f"platform run at ({c}, {r}) must be one row of an even number of cells")
        pieces.append(terrain(px(c), px(r), px(w), CELL // 2))
        tiles.extend(tile(folder, "platform", px(c + i), px(r)) for i in range(0, w, 2))

    for c, r, w, h in lips:
        if h != 1 or not all(is_solid(cell(grid, c + i, r - 1)) for i in range(w)):
            raise SystemExit(f"lip at ({c}, {r}) must be one row hanging under solid cells")
        if not any(p["components"]["Collider"]["scaleY"] % CELL == LIP and
                   p["components"]["Transform"]["posX"] == px(c) and
                   p["components"]["Transform"]["posY"] + p["components"]["Collider"]["scaleY"] == px(r) + LIP
                   for p in pieces):
            pieces.append(terrain(px(c), px(r), px(w), LIP))
        tiles.extend(tile(folder, "lip", px(c + i), px(r)) for i in range(w))

    for (c, r), ch in sorted(grid.items(), key=lambda kv: (kv[0][1], kv[0][0])):
        if ch == "W":
            tiles.append(tile(folder, "wall", px(c), px(r)))
        elif ch == "#":
            capped = not is_solid(cell(grid, c, r - 1)) and cell(grid, c, r - 1) not in "/\\"
            tiles.append(tile(folder, "ground" if capped else "groundFill", px(c), px(r)))
    tiles = merge_tiles(folder, tiles, owners)

    cam = level["camera"]
    triggers = []
    for t in cam["triggers"]:
        entry = dict(t["box"])
        entry["x"], entry["y"] = t["jump"]
        if "texturePath" in t:
            entry["texturePath"] = t["texturePath"]
        triggers.append(entry)
    camera = {"components": {
        "Transform": {"posX": px(spawns[0][0]) + CELL // 2, "posY": cam["maxY"], "rotZ": 0, "sizeX": 1, "sizeY": 1},
        "Camera": {"windowWidth": 800, "windowHeight": 600, "zoom": 1},
        "RovanCamera": {
            "followSpeed": 0.1, "verticalThreshold": 100,
            "minX": cam["minX"], "minY": cam["minY"], "maxX": cam["maxX"], "maxY": cam["maxY"],
            "bossTrigger": cam["bossTrigger"], "bossName": cam["bossName"],
            "bossSpawnX": cam["bossSpawn"][0], "bossSpawnY": cam["bossSpawn"][1],
            "bossCenterX": cam["bossCenter"][0], "bossCenterY": cam["bossCenter"][1],
            "cameraTriggers": triggers,
            "cameraMinBounds": [{"x": t["min"][0], "y": t["min"][1]} for t in cam["triggers"]],
            "cameraMaxBounds": [{"x": t["max"][0], "y": t["max"][1]} for t in cam["triggers"]],
        },
    }}
    background = {"components": {
        "Transform": {"posX": 0, "posY": 0, "rotZ": 0, "sizeX": 1, "sizeY": 1},
        "Sprite": {"texturePath": level["background"]["texturePath"]},
        "ParallaxLayer": {"x": 0, "speed": level["background"]["speed"]},
    }}
    sx, sy = spawns[0]
    # Hero last: sprites are drawn in entity order, so it stands in front of the tiles.
    hero = {"prefab": "rovan", "posX": px(sx) + CELL // 2, "posY": px(sy + 1) - 64}
    # Things standing on the floor of their cell, by how far their centre is above
    # it: the suit's feet are 56 pixels below its centre and it settles onto the
    # floor; the igloo does not fall, so it stands exactly on it.
    standing = {"A": ("rovanArmor", 60), "I": ("igloo", 47)}
    placed = [{"prefab": standing[ch][0], "posX": px(c) + CELL // 2, "posY": px(r + 1) - standing[ch][1]}
              for (c, r), ch in sorted(grid.items()) if ch in standing]
    # HUD life and weapon bars: UI elements, drawn over every sprite whatever their place.
    hud = [{"prefab": name} for name in level.get("hud", [])]
    manager = [{"components": {level["manager"]: {}}}] if "manager" in level else []
    enemies = placements(grid, level.get("enemies", {}))
    return [camera, background] + pieces + tiles + placed + enemies + hud + manager + [hero]


def write(entities, name, path):
    lines = ["{", f'  "name": "{name}",', '  "entities": [']
    for i, e in enumerate(entities):
        lines.append("    " + json.dumps(e, separators=(", ", ": ")) + ("," if i + 1 < len(entities) else ""))
    lines += ["  ]", "}", ""]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + ".tmp"
    with open(temp, "w") as f:
        f.write("\n".join(lines))
        f.flush()
        os.fsync(f.fileno())
    os.replace(temp, path)


def main(level, description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=os.path.join(ROOT, "resources/scenes", level["name"] + ".scene"))
    args = parser.parse_args()
    entities = build(level)
    write(entities, level["name"], args.out)
    print(f"wrote {args.out}: {len(entities)} entities", file=sys.stderr)
