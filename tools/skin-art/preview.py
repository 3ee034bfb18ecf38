#!/usr/bin/env python3
"""Composes the rendered layers the way the editor does, for looking at.

Each knob is stacked as at run time: dial shade and highlights, the scale
marks lit over the whole travel in a dim warm white, the body, the pointer
turned about the cap centre in the tilted plane, its glow added in the light
colour, the environment layer added faintly, and the value arc lit on the
marks and the base ring. Rows show several values, hover states and light
colours.

Usage: preview.py [--art DIR] [--density 1|2] OUT.png"""

import argparse
import json
import math
import os

import numpy as np
from PIL import Image

LIGHTS = {"fet": 0xFF4A2B, "opto": 0xF2C14E, "tube": 0xFF9D45, "clean": 0x6BD9FF}
BACKGROUND = (0x0B, 0x0D, 0x11)


def load(art, name, density):
    path = os.path.join(art, "r2_%s@%dx.png" % (name, density))
    a = np.asarray(Image.open(path).convert("RGBA"), dtype=np.float64) / 255.0
    a[..., :3] *= a[..., 3:4]  # premultiplied, as the runtime holds images
    return a


def over(dst, src, opacity=1.0):
    s = src * opacity
    return s + dst * (1.0 - s[..., 3:4])


def rgb_of(c):
    return np.array([(c >> 16) & 255, (c >> 8) & 255, c & 255], dtype=np.float64)


def add_light(dst, light, colour, amount):
    col = rgb_of(colour & 0xF8F8F8) / 255.0
    out = dst.copy()
    m = light[..., 3] > 0
    add = np.rint(light[..., :3] * 255.0 * col * amount) / 255.0
    out[..., :3] = np.where(m[..., None], np.minimum(1.0, dst[..., :3] + add), dst[..., :3])
    out[..., 3] = np.where(m, np.maximum(dst[..., 3], out[..., :3].max(axis=-1)), dst[..., 3])
    return out


def dial_lit(src, asset, density, a0, a1, colour, gain):
    h, w = src.shape[:2]
    cx, cy = asset["centre"][0] * density, asset["centre"][1] * density
    c = math.cos(asset["tilt"] * 0.01745329238474369)
    ys, xs = np.mgrid[0:h, 0:w]
    theta = np.degrees(np.arctan2(xs + 0.5 - cx, -(ys + 0.5 - cy) / c))
    weight = np.clip(np.minimum(a1 - theta, theta - a0) / 0.75 + 0.5, 0.0, 1.0)
    col = rgb_of(colour & 0xF8F8F8) / 255.0 * gain
    rgb = np.minimum(1.0, np.rint(src[..., :3] * 255.0 * col * weight[..., None]) / 255.0)
    rgb = np.where((src[..., 3] > 0)[..., None], rgb, 0.0)
    return np.concatenate([rgb, rgb.max(axis=-1, keepdims=True)], axis=-1)


def pointer_transform(img, cap, tilt, angle):
    """Turns a layer about the cap centre in the plane foreshortened by the
    tilt: translate(-C), scale(1, 1/t), rotate, scale(1, t), translate(C)."""
    t = math.cos(math.radians(tilt))
    cs, sn = math.cos(-angle), math.sin(-angle)
    # Inverse mapping, output -> input, for PIL's affine transform.
    a, b = cs, -sn * (1.0 / t)
    d, e = sn * t, cs
    cx, cy = cap
    c0 = cx - a * cx - b * cy
    f0 = cy - d * cx - e * cy
    out = np.zeros_like(img)
    for ch in range(4):
        im = Image.fromarray(img[..., ch].astype(np.float32), mode="F")
        im = im.transform(im.size, Image.AFFINE, (a, b, c0, d, e, f0), resample=Image.BICUBIC)
        out[..., ch] = np.asarray(im)
    return np.clip(out, 0.0, 1.0)


def light_gain(colour):
    lin = []
    for v in rgb_of(colour) / 255.0:
        lin.append(v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4)
    lum = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    return min(1.3, max(0.7, 0.42 / max(lum, 0.05)))


def knob_tile(art, contract, size, density, position, hover, light, bipolar=False):
    K = contract["assets"]["knob_" + size]
    fw = K["frame"][0] * density
    tile = np.zeros((fw, fw, 4))
    tile[..., :3] = np.array(BACKGROUND) / 255.0
    tile[..., 3] = 1.0
    start, end = 2 * math.pi * 0.6, 2 * math.pi * 1.4
    a = start + position * (end - start)
    k = light_gain(light)
    dial = "dial_" + size
    D = contract["assets"].get(dial)
    if D is not None:
        tile = over(tile, load(art, dial + "_shade", density))
        tile = over(tile, load(art, dial + "_hi", density))
        marks = load(art, dial + "_light", density)
        q = lambda r: round(math.degrees(r) * 4) / 4 - 360  # noqa: E731
        tile = over(tile, dial_lit(marks, D, density, q(start), q(end), 0xE4DFD3, 0.3))
    cap = (K["capCentre"][0] * density, K["capCentre"][1] * density)
    comp = load(art, "knob_%s_body" % size, density).copy()
    if hover > 0:
        comp = over(comp, pointer_transform(load(art, "knob_%s_ptr_dark" % size, density), cap, K["tilt"], a))
    if hover < 1:
        comp = over(comp, pointer_transform(load(art, "knob_%s_ptr_idle" % size, density), cap, K["tilt"], a), 1 - hover)
    if hover > 0:
        lt = pointer_transform(load(art, "knob_%s_light" % size, density), cap, K["tilt"], a)
        comp = add_light(comp, lt, light, k * hover)
    comp = add_light(comp, load(art, "knob_%s_env" % size, density), light, 0.12)
    tile = over(tile, comp)
    if D is not None:
        o = (start + end) / 2 if bipolar else start
        lo, hi = min(a, o) - 0.022, max(a, o) + 0.022
        q = lambda r: round(math.degrees(r) * 4) / 4 - 360  # noqa: E731
        for layer in ("_light", "_base"):
            tile = over(tile, dial_lit(load(art, dial + layer, density), D, density, q(lo), q(hi), light, k * 1.6))
    return tile


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--art", default=os.path.join(here, "..", "..", "skin", "art"))
    ap.add_argument("--density", type=int, default=2)
    ap.add_argument("--sizes", default="hero,secondary,small")
    ap.add_argument("out")
    args = ap.parse_args()
    with open(os.path.join(args.art, "r2.json"), "rb") as f:
        contract = json.loads(f.read().decode("utf-8"))
    states = [
        (0.0, 0.0, "fet"), (0.3, 1.0, "fet"), (0.5, 0.0, "tube"),
        (0.72, 1.0, "tube"), (0.85, 1.0, "opto"), (1.0, 1.0, "clean"),
    ]
    rows = []
    for size in args.sizes.split(","):
        tiles = [knob_tile(args.art, contract, size, args.density, p, h, LIGHTS[l]) for p, h, l in states]
        rows.append(np.concatenate(tiles, axis=1))
    width = max(r.shape[1] for r in rows)
    rows = [np.pad(r, ((0, 0), (0, width - r.shape[1]), (0, 0))) for r in rows]
    img = np.concatenate(rows, axis=0)
    rgb = np.clip(np.rint(img[..., :3] * 255), 0, 255).astype(np.uint8)
    Image.fromarray(rgb, "RGB").save(args.out)


if __name__ == "__main__":
    main()
