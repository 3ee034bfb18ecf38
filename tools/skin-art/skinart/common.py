"""Shared helpers for the offline skin renderer: sample grids, colour
conversion, supersampled reduction and deterministic PNG output."""

import os

import numpy as np
from PIL import Image

# Every layer is rendered on a grid this many times finer than its output
# density and box-filtered down, so edges are clean at @1x and @2x alike.
RENDER_SCALE = 4


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def sample_grid(frame_w, frame_h, density, y0=0, rows=None):
    """Sample positions in frame units for a frame rendered at `density`
    output pixels per frame unit, RENDER_SCALE samples per output pixel.
    `y0`/`rows` select a band of sample rows so large frames can be
    processed in slices."""
    n = density * RENDER_SCALE
    w = frame_w * n
    h = frame_h * n
    if rows is None:
        rows = h - y0
    xs = (np.arange(w, dtype=np.float64) + 0.5) / n
    ys = (np.arange(y0, y0 + rows, dtype=np.float64) + 0.5) / n
    return np.meshgrid(xs, ys)


def render_sliced(frame_w, frame_h, density, fn, channels, slice_px=16):
    """Runs `fn(X, Y)` over the supersampled grid in horizontal bands of
    `slice_px` output rows and returns the box-filtered result, shape
    (frame_h*density, frame_w*density, channels). `fn` returns an array of
    shape (rows, cols, channels) of values that average linearly
    (premultiplied linear light, coverage, emitted intensity)."""
    ss = RENDER_SCALE
    out_h = frame_h * density
    out_w = frame_w * density
    out = np.zeros((out_h, out_w, channels), dtype=np.float64)
    for oy in range(0, out_h, slice_px):
        rows_out = min(slice_px, out_h - oy)
        X, Y = sample_grid(frame_w, frame_h, density, oy * ss, rows_out * ss)
        v = fn(X, Y)
        v = v.reshape(rows_out, ss, out_w, ss, channels).mean(axis=(1, 3))
        out[oy:oy + rows_out] = v
    return out


def linear_to_srgb(c):
    c = np.clip(c, 0.0, 1.0)
    return np.where(c <= 0.0031308, c * 12.92, 1.055 * np.power(c, 1.0 / 2.4) - 0.055)


def srgb_to_linear(c):
    c = np.asarray(c, dtype=np.float64)
    return np.where(c <= 0.04045, c / 12.92, np.power((c + 0.055) / 1.055, 2.4))


def hex_linear(rgb_hex):
    """0xRRGGBB -> linear RGB triple."""
    r = (rgb_hex >> 16) & 255
    g = (rgb_hex >> 8) & 255
    b = rgb_hex & 255
    return srgb_to_linear(np.array([r, g, b], dtype=np.float64) / 255.0)


def to_u8(x):
    return np.clip(np.rint(np.asarray(x) * 255.0), 0, 255).astype(np.uint8)


def rgba_from_premultiplied_linear(premul_rgb, alpha):
    """Premultiplied linear colour + coverage -> straight sRGB RGBA bytes."""
    a = np.clip(alpha, 0.0, 1.0)
    safe = np.where(a > 1e-6, a, 1.0)[..., None]
    straight = premul_rgb / safe
    rgb = linear_to_srgb(straight)
    out = np.zeros(alpha.shape + (4,), dtype=np.uint8)
    out[..., :3] = to_u8(rgb)
    out[..., 3] = to_u8(a)
    out[out[..., 3] == 0] = 0
    return out


def rgba_emitter(intensity):
    """An emitted-light layer. The runtime adds these as light: it reads the
    colour channels as intensity and uses alpha only to skip empty pixels.
    Storing intensity in the colour channels under an opaque alpha makes the
    premultiplied and the straight reading of a pixel the same number, so the
    light comes out right whichever way a reader looks at it."""
    v = to_u8(np.clip(intensity, 0.0, 1.0))
    out = np.zeros(v.shape + (4,), dtype=np.uint8)
    out[..., 0] = v
    out[..., 1] = v
    out[..., 2] = v
    out[..., 3] = np.where(v > 0, 255, 0).astype(np.uint8)
    return out


def save_png(path, rgba):
    """Writes 8-bit RGBA (PNG colour type 6) with no timestamps or text
    chunks, so the same pixels always give the same bytes."""
    img = Image.fromarray(np.ascontiguousarray(rgba), mode="RGBA")
    tmp = path + ".tmp"
    img.save(tmp, format="PNG", optimize=True)
    os.replace(tmp, path)
