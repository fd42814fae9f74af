#!/usr/bin/env python3
"""Writes the Cap Race track layouts (assets/caprace/track_N.json) from their hand-drawn centre
lines. Each centre line is a list of (x, y, width) points in world units, start first. The road is
cut into convex pieces the physics engine takes as they are (a rectangle per stretch, an octagon
per bend), checkpoints sit on the centre line about every 3 units (listed from the finish back to
the start), and the walls are the field's fence plus cushions on the outside of the sharper bends.

    python3 scripts/caprace_tracks.py        # rewrites the three files
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "caprace")

TRACKS = {
    1: {
        "name": "Serpentine",
        # S-bends up the field, a narrow chicane in the middle, a long sweep to the flag.
        "path": [(0, -1, 2.8), (0, 7, 2.8), (2, 11, 2.8), (7, 13, 2.6), (11, 16, 1.5), (12, 21, 1.5),
                 (9, 25, 2.6), (3, 26, 2.6), (-1, 29, 2.6), (-1, 35, 2.6), (3, 38, 2.8), (10, 38, 2.8)],
    },
    2: {
        "name": "Hairpin",
        # Up the left side, a hairpin whose inside invites a cut, down the middle, a narrow
        # bridge, and up the right side to the flag.
        "path": [(0, -1, 2.8), (0, 14, 2.8), (2, 18, 2.6), (6, 19, 2.6), (8, 16, 2.6), (8, 9, 1.4),
                 (9, 5, 1.4), (13, 3, 2.6), (17, 5, 2.6), (18, 10, 2.6), (18, 22, 2.8), (16, 27, 2.8)],
    },
    3: {
        "name": "Zigzag",
        # Three tight zigzags with grass inside every corner, then a narrow run-in to the flag.
        "path": [(0, -1, 2.8), (0, 6, 2.8), (7, 10, 2.6), (7, 15, 2.6), (0, 19, 2.6), (0, 24, 2.6),
                 (7, 28, 2.6), (8, 33, 1.5), (5, 37, 1.5), (0, 40, 2.8), (0, 45, 2.8)],
    },
}

CHECKPOINT_SPACING = 3.0
FENCE_MARGIN = 3.5
FENCE_THICKNESS = 0.6
CUSHION_THICKNESS = 0.35
CUSHION_GAP = 0.55      # grass between the road's edge and a cushion
CUSHION_MIN_TURN = 40.0  # degrees; gentler bends get no cushion
CUSHION_ARM = 2.6       # length of each plank of a cushion along the road


def r(v):
    return round(v, 3)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def mul(a, k):
    return (a[0] * k, a[1] * k)


def norm(a):
    length = math.hypot(a[0], a[1])
    return (a[0] / length, a[1] / length)


def box(p, q, thickness):
    d = norm(sub(q, p))
    n = (-d[1] * thickness / 2, d[0] * thickness / 2)
    return [add(p, n), add(q, n), sub(q, n), sub(p, n)]


def octagon(c, radius):
    # Circumscribed, so the flat sides reach the full half width.
    rr = radius / math.cos(math.pi / 8)
    return [(c[0] + rr * math.cos(math.pi / 8 + k * math.pi / 4), c[1] + rr * math.sin(math.pi / 8 + k * math.pi / 4))
            for k in range(8)]


def build(layout):
    path = layout["path"]
    pts = [(p[0], p[1]) for p in path]
    roads = []
    for i in range(len(path) - 1):
        w = min(path[i][2], path[i + 1][2])
        roads.append(box(pts[i], pts[i + 1], w))
    for i in range(1, len(path) - 1):
        roads.append(octagon(pts[i], min(path[i - 1][2], path[i][2], path[i + 1][2]) / 2))

    # Checkpoints along the centre line, start to finish, then reversed.
    along = []
    carry = CHECKPOINT_SPACING
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        seg = math.hypot(*sub(b, a))
        w = min(path[i][2], path[i + 1][2])
        t = carry
        while t < seg - 0.5:
            p = add(a, mul(sub(b, a), t / seg))
            along.append([r(p[0]), r(p[1]), r(w / 2)])
            t += CHECKPOINT_SPACING
        carry = t - seg
    end = pts[-1]
    d = norm(sub(end, pts[-2]))
    # The checkpoint nearest the finish lies in the finish area itself: a shot aimed at it crosses
    # the line, so a player (or the CPU) who aims at the next checkpoint can always finish.
    along = [c for c in along if math.hypot(c[0] - end[0], c[1] - end[1]) > 1.5]
    along.append([r(end[0] - d[0] * 0.4), r(end[1] - d[1] * 0.4), r(path[-1][2] / 2)])
    checkpoints = list(reversed(along))

    finish_centre = sub(end, mul(d, 0.6))
    finish = {"at": [r(finish_centre[0]), r(finish_centre[1])], "size": [r(path[-1][2] + 0.4), 1.2],
              "angle": r(math.degrees(math.atan2(d[1], d[0])) - 90.0)}

    walls = []
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    x0, x1 = min(xs) - FENCE_MARGIN, max(xs) + FENCE_MARGIN
    y0, y1 = min(ys) - FENCE_MARGIN, max(ys) + FENCE_MARGIN
    corners = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
    for k in range(4):
        walls.append(box(corners[k], corners[(k + 1) % 4], FENCE_THICKNESS))
    for i in range(1, len(path) - 1):
        d1 = norm(sub(pts[i], pts[i - 1]))
        d2 = norm(sub(pts[i + 1], pts[i]))
        turn = math.degrees(math.acos(max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1]))))
        if turn < CUSHION_MIN_TURN:
            continue
        cross = d1[0] * d2[1] - d1[1] * d2[0]
        side = 1.0 if cross > 0 else -1.0  # outside of the bend: right of a left turn
        n1 = (d1[1] * side, -d1[0] * side)
        n2 = (d2[1] * side, -d2[0] * side)
        off = path[i][2] / 2 + CUSHION_GAP + CUSHION_THICKNESS / 2
        bis = norm(add(n1, n2))
        a = add(sub(pts[i], mul(d1, CUSHION_ARM)), mul(n1, off))
        b = add(pts[i], mul(bis, off / max(0.5, (bis[0] * n1[0] + bis[1] * n1[1]))))
        c = add(add(pts[i], mul(d2, CUSHION_ARM)), mul(n2, off))
        walls.append(box(a, b, CUSHION_THICKNESS))
        walls.append(box(b, c, CUSHION_THICKNESS))

    def poly(ps):
        return [[r(p[0]), r(p[1])] for p in ps]

    return {
        "name": layout["name"],
        "start": [[r(pts[0][0] - 0.6), r(pts[0][1])], [r(pts[0][0] + 0.6), r(pts[0][1])]],
        "path": [[p[0], p[1], p[2]] for p in path],
        "roads": [poly(p) for p in roads],
        "walls": [poly(p) for p in walls],
        "checkpoints": checkpoints,
        "finish": finish,
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, layout in TRACKS.items():
        data = build(layout)
        with open(os.path.join(OUT, "track_%d.json" % k), "w") as f:
            f.write("{\n")
            keys = list(data.keys())
            for j, key in enumerate(keys):
                value = data[key]
                if isinstance(value, list) and key in ("roads", "walls", "checkpoints", "path"):
                    f.write('  "%s": [\n' % key)
                    for m, item in enumerate(value):
                        f.write("    " + json.dumps(item) + ("," if m + 1 < len(value) else "") + "\n")
                    f.write("  ]")
                else:
                    f.write('  "%s": %s' % (key, json.dumps(value)))
                f.write(",\n" if j + 1 < len(keys) else "\n")
            f.write("}\n")
        print("track_%d: %d roads, %d walls, %d checkpoints" % (k, len(data["roads"]), len(data["walls"]),
                                                                 len(data["checkpoints"])))


if __name__ == "__main__":
    main()
