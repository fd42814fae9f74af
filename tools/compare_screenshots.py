#!/usr/bin/env python3
"""Compares two folders of PNG screenshots pixel for pixel (tools/compare_screenshots.py BEFORE AFTER):
one line per picture, identical or how many pixels differ, by how much and where."""
import os, sys, zlib, struct

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            bpp = {2: 3, 6: 4}[ctype]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return w, h, bpp, rows

def main(before, after):
    total = same = 0
    for root, _, files in os.walk(before):
        for name in sorted(files):
            if not name.endswith(".png"): continue
            a = os.path.join(root, name); b = os.path.join(after, os.path.relpath(a, before))
            total += 1
            if not os.path.exists(b): print(f"missing {b}"); continue
            wa, ha, pa, ra = read_png(a); wb, hb, pb, rb = read_png(b)
            if (wa, ha) != (wb, hb): print(f"{a}: size {wa}x{ha} vs {wb}x{hb}"); continue
            diff, box, worst = 0, [wa, ha, -1, -1], 0
            for y in range(ha):
                if ra[y] == rb[y]: continue
                for x in range(wa):
                    pxa = ra[y][x * pa:x * pa + 3]; pxb = rb[y][x * pb:x * pb + 3]
                    if pxa != pxb:
                        diff += 1; worst = max(worst, max(abs(p - q) for p, q in zip(pxa, pxb)))
                        box = [min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)]
            rel = os.path.relpath(a, before)
            if diff == 0: same += 1; print(f"{rel}: identical")
            else: print(f"{rel}: {diff} pixels differ (largest channel difference {worst}), in x {box[0]}..{box[2]}, y {box[1]}..{box[3]}")
    print(f"{same} of {total} identical")

main(sys.argv[1], sys.argv[2])
