"""The Halvex Audio word mark for the editor header: 394 x 96, light on
transparent.

The letters are our own geometric capitals built from straight strokes and
circular arcs (no font files involved), drawn at eight times the output size
and box-filtered down. The mark on the left is a disc split into two halves,
one solid and one drawn as a ring.

The header shows the logo only about 22 pixels tall, so strokes are heavy
enough to survive a reduction to about a quarter."""

import numpy as np
from PIL import Image, ImageDraw

from . import common

W, H = 394, 96
SS = 8

INK = (236, 231, 222)        # warm light grey, like the dial's engraving
INK_SOFT = (236, 231, 222)


class Canvas:
    """A coverage mask at SS times the output size with simple primitives
    in output-pixel coordinates."""

    def __init__(self):
        self.img = Image.new("L", (W * SS, H * SS), 0)
        self.d = ImageDraw.Draw(self.img)

    def poly(self, pts, fill=255):
        self.d.polygon([(x * SS, y * SS) for x, y in pts], fill=fill)

    def rect(self, x0, y0, x1, y1, fill=255):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill)

    def disc(self, cx, cy, r, fill=255):
        self.d.ellipse([(cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS], fill=fill)

    def mask(self):
        return np.asarray(self.img, dtype=np.float64) / 255.0


def _glyph(ch, x, base, cap, t):
    """Draws one capital into its own canvas and returns (mask, advance)."""
    c = Canvas()
    top = base - cap
    if ch == "H":
        w = 0.74 * cap
        c.rect(x, top, x + t, base)
        c.rect(x + w - t, top, x + w, base)
        c.rect(x, top + 0.5 * cap - 0.5 * t, x + w, top + 0.5 * cap + 0.5 * t)
    elif ch in "AV":
        w = 0.86 * cap
        tw = t * 1.12  # horizontal thickness of a slanted stroke
        cx = x + 0.5 * w
        if ch == "A":
            c.poly([(x, base), (x + tw, base), (cx + 0.5 * tw, top), (cx - 0.5 * tw, top)])
            c.poly([(x + w - tw, base), (x + w, base), (cx + 0.5 * tw, top), (cx - 0.5 * tw, top)])
            # Crossbar, clipped to the inside of the letter.
            bar = Canvas()
            yb = top + 0.64 * cap
            bar.rect(x, yb, x + w, yb + t * 0.9)
            outer = Canvas()
            outer.poly([(x, base), (cx - 0.5 * tw, top), (cx + 0.5 * tw, top), (x + w, base)])
            m = np.maximum(c.mask(), bar.mask() * outer.mask())
            return m, w
        c.poly([(x, top), (x + tw, top), (cx + 0.5 * tw, base), (cx - 0.5 * tw, base)])
        c.poly([(x + w - tw, top), (x + w, top), (cx + 0.5 * tw, base), (cx - 0.5 * tw, base)])
    elif ch == "L":
        w = 0.58 * cap
        c.rect(x, top, x + t, base)
        c.rect(x, base - t, x + w, base)
    elif ch == "E":
        w = 0.6 * cap
        c.rect(x, top, x + t, base)
        c.rect(x, top, x + w, top + t)
        c.rect(x, top + 0.5 * cap - 0.45 * t, x + 0.9 * w, top + 0.5 * cap + 0.45 * t)
        c.rect(x, base - t, x + w, base)
    elif ch == "X":
        w = 0.78 * cap
        tw = t * 1.18
        c.poly([(x, top), (x + tw, top), (x + w, base), (x + w - tw, base)])
        c.poly([(x + w - tw, top), (x + w, top), (x + tw, base), (x, base)])
    elif ch == "U":
        w = 0.76 * cap
        r = 0.5 * w
        cy = base - r
        c.rect(x, top, x + t, cy)
        c.rect(x + w - t, top, x + w, cy)
        ring = Canvas()
        ring.disc(x + r, cy, r)
        ring.disc(x + r, cy, r - t, fill=0)
        half = Canvas()
        half.rect(x - 1, cy, x + w + 1, base + 1)
        return np.maximum(c.mask(), ring.mask() * half.mask()), w
    elif ch == "D":
        r = 0.5 * cap
        w = 0.22 * cap + r
        cx = x + w - r
        c.rect(x, top, x + t, base)
        c.rect(x, top, cx, top + t)
        c.rect(x, base - t, cx, base)
        ring = Canvas()
        ring.disc(cx, top + r, r)
        ring.disc(cx, top + r, r - t, fill=0)
        half = Canvas()
        half.rect(cx, top - 1, x + w + 1, base + 1)
        return np.maximum(c.mask(), ring.mask() * half.mask()), w
    elif ch == "I":
        w = t
        c.rect(x, top, x + t, base)
    elif ch == "O":
        r = 0.5 * cap
        w = 2 * r
        c.disc(x + r, top + r, r)
        c.disc(x + r, top + r, r - t, fill=0)
    else:
        raise ValueError(ch)
    return c.mask(), w


def _word(text, x, base, cap, t, tracking):
    m = np.zeros((H * SS, W * SS))
    for ch in text:
        g, w = _glyph(ch, x, base, cap, t)
        m = np.maximum(m, g)
        x += w + tracking
    return m, x - tracking


def render():
    # The mark: a split disc.
    mark_r = 36.0
    mcx, mcy = 6.0 + mark_r, 49.0
    gap = 3.2
    ring_t = 7.6
    left = Canvas()
    left.disc(mcx - gap, mcy, mark_r)
    lclip = Canvas()
    lclip.rect(0, 0, mcx - gap, H)
    right = Canvas()
    right.disc(mcx + gap, mcy, mark_r)
    right.disc(mcx + gap, mcy, mark_r - ring_t, fill=0)
    rclip = Canvas()
    rclip.rect(mcx + gap, 0, W, H)
    mark = np.maximum(left.mask() * lclip.mask(), right.mask() * rclip.mask())

    text_x = mcx + mark_r + gap + 20.0
    # Track "HALVEX" out so the word ends a few pixels short of the right
    # edge: the header places the title just after the image's bounds.
    _, natural_end = _word("HALVEX", text_x, 60.0, 46.0, 8.6, 0.0)
    big_tracking = min(22.0, (W - 6.0 - natural_end) / 5.0)
    big, end = _word("HALVEX", text_x, 60.0, 46.0, 8.6, big_tracking)
    # "AUDIO" is set smaller and tracked out to the width of "HALVEX".
    probe, probe_end = _word("AUDIO", text_x, 86.0, 16.0, 4.0, 0.0)
    n_gaps = 4
    tracking = (end - probe_end) / n_gaps
    small, _ = _word("AUDIO", text_x, 86.0, 16.0, 4.0, tracking)

    def down(m):
        return m.reshape(H, SS, W, SS).mean(axis=(1, 3))

    a_main = down(np.maximum(mark, big))
    a_small = down(small) * 0.72
    alpha = 1.0 - (1.0 - a_main) * (1.0 - a_small)
    out = np.zeros((H, W, 4), dtype=np.uint8)
    out[..., 0] = INK[0]
    out[..., 1] = INK[1]
    out[..., 2] = INK[2]
    out[..., 3] = common.to_u8(alpha)
    out[out[..., 3] == 0] = 0
    return out


def write_logo(path):
    common.save_png(path, render())
