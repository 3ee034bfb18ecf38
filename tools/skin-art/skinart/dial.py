"""Renders the four layers of the dial printed on the panel around a knob.

Everything lies in the panel plane, seen with the same 16 degree tilt as the
knobs: a point at radius r and angle a (0 at 12 o'clock, clockwise) appears at
(r sin a, -r cos a cos t) from the dial centre. The runtime lights the
'light' and 'base' layers along an arc by the angle of each pixel measured in
exactly this plane, so the marks and the ring must be drawn in it.

Layers:
  shade  a shallow recess for the scale and the groove of the base ring
  hi     the edges of the recess and the groove that face the light
  light  the scale marks, as emitted-light intensity
  base   the glow inside the groove, as emitted-light intensity
"""

import math

import numpy as np

from . import common
from .common import smoothstep

COS_T = math.cos(math.radians(16.0))

# Direction towards the studio light in the panel plane (back left).
LIGHT_XY = np.array([-0.32, -0.95]) / math.hypot(0.32, 0.95)


class DialRenderer:
    def __init__(self, frame, centre, px, rb, marks, travel):
        self.frame = frame
        self.cx, self.cy = centre
        self.knob_r = px / 2.0
        self.rb = rb
        self.marks = marks
        self.travel = travel
        hero = px >= 80
        # Scale mark dimensions in frame units.
        self.groove_half = 1.0 if hero else 0.8
        gap = self.groove_half + (1.0 if hero else 0.8)
        self.minor = dict(w=1.1, r0=rb - gap - (3.6 if hero else 3.0), r1=rb - gap, level=0.88)
        self.major = dict(w=1.4, r0=rb - gap - (4.8 if hero else 3.8), r1=rb - gap + 0.2, level=1.0)
        # Long marks at the ends, and every seventh mark on the hero dial
        # (50 marks make 49 steps of 7).
        self.major_every = 7 if (marks - 1) % 7 == 0 and hero else marks - 1
        r_mid = 0.5 * (self.minor["r0"] + self.minor["r1"])
        # Inset the outermost marks so that their far edges end on the
        # travel: lit over the whole travel, they light completely.
        self.span = travel - math.degrees(0.5 * self.major["w"] / r_mid)

    def _polar(self, X, Y):
        u = X - self.cx
        v = (Y - self.cy) / COS_T
        return u, v, np.hypot(u, v), np.degrees(np.arctan2(u, -v))

    def _marks(self, X, Y):
        u, v, rho, theta = self._polar(X, Y)
        step = 2.0 * self.span / (self.marks - 1)
        i = np.clip(np.rint((theta + self.span) / step), 0, self.marks - 1).astype(int)
        a = np.radians(-self.span + i * step)
        along = u * np.sin(a) - v * np.cos(a)
        perp = u * np.cos(a) + v * np.sin(a)
        major = (i % self.major_every) == 0
        w = np.where(major, self.major["w"], self.minor["w"])
        r0 = np.where(major, self.major["r0"], self.minor["r0"])
        r1 = np.where(major, self.major["r1"], self.minor["r1"])
        lvl = np.where(major, self.major["level"], self.minor["level"])
        inside = (np.abs(perp) <= 0.5 * w) & (along >= r0) & (along <= r1)
        return inside * lvl

    def light(self, density):
        v = common.render_sliced(self.frame[0], self.frame[1], density,
                                 lambda X, Y: self._marks(X, Y)[..., None], 1)
        return common.rgba_emitter(v[..., 0])

    def base(self, density):
        rb = self.rb
        gh = self.groove_half

        def fn(X, Y):
            _, _, rho, theta = self._polar(X, Y)
            d = np.abs(rho - rb)
            # A diffuser strip in the bottom of the groove: bright core,
            # falling off towards the groove walls, and a faint spill just
            # over the lip.
            core = 0.62 * (1.0 - smoothstep(0.35 * gh, gh, d))
            spill = 0.10 * np.exp(-np.clip(d - gh, 0.0, None) / 0.6) * (d > gh)
            ends = 1.0 - smoothstep(self.travel + 0.5, self.travel + 2.0, np.abs(theta))
            return ((core + spill) * ends)[..., None]
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 1)
        return common.rgba_emitter(v[..., 0])

    def _edges(self, u, v, rho):
        radial = np.stack([u, v], axis=-1) / np.maximum(rho, 1e-6)[..., None]
        facing = radial @ LIGHT_XY
        return facing

    def shade(self, density):
        rb = self.rb
        gh = self.groove_half
        inner = self.knob_r + 0.5
        outer = rb + gh + 2.2

        def fn(X, Y):
            u, v, rho, _ = self._polar(X, Y)
            facing = self._edges(u, v, rho)
            recess = 0.20 * smoothstep(inner - 1.0, inner + 1.5, rho) * (1.0 - smoothstep(outer - 0.4, outer + 0.4, rho))
            groove = 0.72 * (1.0 - smoothstep(gh - 0.25, gh + 0.25, np.abs(rho - rb)))
            # The wall of the groove that faces away from the light throws
            # a thin shadow across the groove floor.
            wall_side = np.where(rho > rb, np.clip(facing, 0, None), np.clip(-facing, 0, None))
            floor = 0.2 * wall_side * (1.0 - smoothstep(gh - 0.25, gh + 0.25, np.abs(rho - rb)))
            a = 1.0 - (1.0 - recess) * (1.0 - groove) * (1.0 - floor)
            return np.stack([np.zeros_like(a)] * 3 + [a], axis=-1)
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 4)
        return common.rgba_from_premultiplied_linear(v[..., :3], v[..., 3])

    def hi(self, density):
        rb = self.rb
        gh = self.groove_half
        outer = rb + gh + 2.2
        colour = common.hex_linear(0xc9ced6)

        def fn(X, Y):
            u, v, rho, _ = self._polar(X, Y)
            facing = self._edges(u, v, rho)

            def line(r, width):
                return 1.0 - smoothstep(0.5 * width - 0.2, 0.5 * width + 0.2, np.abs(rho - r))

            # A lip whose bevel leans outwards catches the light on the side
            # of the dial towards the light, and the reverse for a lip that
            # leans inwards.
            inner_lip = line(rb - gh - 0.2, 0.5) * np.clip(facing, 0, None) ** 1.5
            outer_lip = line(rb + gh + 0.2, 0.5) * np.clip(-facing, 0, None) ** 1.5
            recess_lip = line(outer + 0.2, 0.6) * np.clip(-facing, 0, None) ** 1.5
            a = np.clip(0.30 * inner_lip + 0.38 * outer_lip + 0.16 * recess_lip, 0.0, 1.0)
            col = colour[None, None, :] * a[..., None]
            return np.concatenate([col, a[..., None]], axis=-1)
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 4)
        return common.rgba_from_premultiplied_linear(v[..., :3], v[..., 3])
