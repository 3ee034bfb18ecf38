#!/usr/bin/env python3
"""Regenerates the skin art: the contract r2.json, the 46 layer images at
@1x and @2x, and the maker's logo.

Usage: render_skin.py [--out DIR] [--only NAME_SUBSTRING]

Output is deterministic: the same sources give the same bytes."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from skinart import common, contract, logo  # noqa: E402
from skinart.dial import DialRenderer  # noqa: E402
from skinart.knob import KnobRenderer  # noqa: E402


def layer_jobs():
    """(file stem, callable(density) -> RGBA array) for every layer."""
    jobs = []
    for seed, (name, frame, centre, cap, _skirt, px, cap_r, knurl) in enumerate(contract.KNOBS):
        k = KnobRenderer(frame, centre, cap, px, cap_r, knurl, seed=1009 + 17 * seed)
        layers = {
            "body": k.body,
            "env": k.env,
            "light": k.light,
            "ptr_dark": lambda d, k=k: k.pointer(d, dark=True),
            "ptr_idle": lambda d, k=k: k.pointer(d, dark=False),
        }
        for layer in contract.KNOB_LAYERS:
            jobs.append(("%s_%s_%s" % (contract.LOOK, name, layer), frame, layers[layer]))
    for name, frame, centre, px, rb, marks in contract.DIALS:
        dl = DialRenderer(frame, centre, px, rb, marks, contract.TRAVEL)
        layers = {"base": dl.base, "hi": dl.hi, "light": dl.light, "shade": dl.shade}
        for layer in contract.DIAL_LAYERS:
            jobs.append(("%s_%s_%s" % (contract.LOOK, name, layer), frame, layers[layer]))
    return jobs


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                  "..", "..", "skin", "art"))
    ap.add_argument("--only", default="", help="render only layers whose name contains this")
    args = ap.parse_args()
    out = os.path.normpath(args.out)
    os.makedirs(out, exist_ok=True)

    if not args.only:
        contract.write_contract(out)
        logo.write_logo(os.path.join(out, "halvex_logo.png"))
    for stem, frame, fn in layer_jobs():
        if args.only and args.only not in stem:
            continue
        for density in (1, 2):
            t0 = time.time()
            rgba = fn(density)
            expect = (frame[1] * density, frame[0] * density, 4)
            if rgba.shape != expect:
                raise RuntimeError("%s@%dx has shape %s, expected %s" % (stem, density, rgba.shape, expect))
            path = os.path.join(out, "%s@%dx.png" % (stem, density))
            common.save_png(path, rgba)
            print("%-34s @%dx  %5.1fs" % (stem, density, time.time() - t0), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
