"""Renders the five layers of a machined knob seen 16 degrees off its axis.

The knob is a solid of revolution described by a height field over the panel
plane: a flat satin top face, a narrow chamfer, and a steep conical skirt cut
with straight knurl. Each output sample casts an orthographic ray through the
tilted view into that height field; the hit point is shaded with a small
studio environment (a near soft box up and to the left, a dim dome, a cool
rim light) using spherical-Gaussian lobes, so highlights widen with the
roughness of each finish.

Coordinates: x to the right, y towards the viewer's bottom edge of the
image, z out of the panel. A point (x, y, z) of the knob appears at image
position (x, y cos t - z sin t) relative to the footprint centre, t = 16 deg.
"""

import math

import numpy as np

from . import common
from .common import smoothstep

TILT_DEG = 16.0
SIN_T = math.sin(math.radians(TILT_DEG))
COS_T = math.cos(math.radians(TILT_DEG))
VIEW = np.array([0.0, SIN_T, COS_T])


class KnobGeometry:
    """Profile of a knob of skirt radius R (frame units). Proportions are fixed
    so that capR = 0.8 R and the top face stands 0.6 R above the panel, as
    the contract's cap centre implies."""

    def __init__(self, px, cap_r, knurl):
        self.R = px / 2.0
        R = self.R
        self.cap_r = cap_r
        self.top = 0.6 * R
        self.wall_top_r = 0.88 * R
        self.wall_top_z = 0.5 * R
        self.chamfer_slope = (self.top - self.wall_top_z) / (self.wall_top_r - cap_r)
        self.wall_slope = self.wall_top_z / (R - self.wall_top_r)
        self.knurl = knurl
        # Ridge spacing is about 7 frame units on every size, so the depth
        # of the cut is kept in frame units too.
        self.knurl_depth = 0.7 if R > 25 else 0.45
        self.k_edge = 0.03 * R
        self.k_shoulder = 0.035 * R

    @staticmethod
    def _smin(a, b, k):
        h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
        return b + (a - b) * h - k * h * (1.0 - h)

    def knurl_phase(self, phi):
        u = (phi * self.knurl / (2.0 * math.pi)) % 1.0
        # Flat-topped ridges with V-shaped valleys: 0 on a crest, 1 at the
        # bottom of a groove.
        tri = 1.0 - np.abs(2.0 * u - 1.0)
        return smoothstep(0.15, 0.95, tri)

    def knurl_mask(self, rho):
        zw = (self.R - rho) * self.wall_slope
        return 1.0 - smoothstep(0.40 * self.R, 0.47 * self.R, zw)

    def height(self, x, y):
        rho = np.hypot(x, y)
        phi = np.arctan2(x, -y)
        top = np.full_like(rho, self.top)
        chamfer = self.top - (rho - self.cap_r) * self.chamfer_slope
        g = self.knurl_phase(phi) * self.knurl_mask(rho)
        wall = (self.R - rho - g * self.knurl_depth) * self.wall_slope
        h = self._smin(top, chamfer, self.k_edge)
        h = self._smin(h, wall, self.k_shoulder)
        return h


def _ray_hit(geo, x, yimg):
    """First intersection of the view ray through image point (x, yimg)
    (relative to the footprint centre) with the knob. Returns (hit, z)."""
    zmax = geo.top + 0.02 * geo.R
    steps = 72
    hit = np.zeros(x.shape, dtype=bool)
    z_hit = np.zeros(x.shape)
    for i in range(1, steps + 1):
        z = zmax * (1.0 - i / steps)
        y = (yimg + z * SIN_T) / COS_T
        inside = (geo.height(x, y) >= z) & ~hit
        z_hit = np.where(inside, z, z_hit)
        hit |= inside
    # Refine by bisection between the last outside and first inside step.
    lo = z_hit.copy()
    hi = np.minimum(z_hit + zmax / steps, zmax)
    for _ in range(14):
        mid = 0.5 * (lo + hi)
        y = (yimg + mid * SIN_T) / COS_T
        inside = geo.height(x, y) >= mid
        lo = np.where(inside, mid, lo)
        hi = np.where(inside, hi, mid)
    z_hit = np.where(hit, lo, 0.0)
    hit &= z_hit > 1e-3
    return hit, z_hit


def _normal(geo, x, y):
    e = 0.02
    dx = (geo.height(x + e, y) - geo.height(x - e, y)) / (2 * e)
    dy = (geo.height(x, y + e) - geo.height(x, y - e)) / (2 * e)
    n = np.stack([-dx, -dy, np.ones_like(dx)], axis=-1)
    return n / np.linalg.norm(n, axis=-1, keepdims=True)


def _norm(v):
    return v / np.linalg.norm(v, axis=-1, keepdims=True)


def _sg(dirs, axis, sharpness):
    """Spherical Gaussian lobe around `axis` evaluated for unit `dirs`."""
    d = np.sum(dirs * axis, axis=-1)
    return np.exp(sharpness * (d - 1.0))


def _ring_noise(seed, n=4096):
    rng = np.random.default_rng(seed)
    return rng.standard_normal(n)


class KnobRenderer:
    def __init__(self, frame, centre, cap_centre, px, cap_r, knurl, seed):
        self.frame = frame
        self.cx, self.cy = centre
        self.capx, self.capy = cap_centre
        self.geo = KnobGeometry(px, cap_r, knurl)
        R = self.geo.R
        self.rings = _ring_noise(seed)
        self.grain = np.random.default_rng(seed + 1).standard_normal(8192)
        # Soft box: placed so that its mirror image on the top face lands on
        # the upper left of the cap, close enough that the reflection falls
        # off across the face like a studio light does.
        mirror = np.array([0.0, -SIN_T, COS_T])
        spot = np.array([-0.30 * R, -0.34 * R, self.geo.top])
        self.softbox = spot + mirror * (1.25 * R)
        self.eye = np.array([0.0, 0.0, self.geo.top]) + VIEW * (8.0 * R)
        self.rim_dir = _norm(np.array([0.85, -0.30, 0.42]))
        # A white card low in front of the camera, as product photographers
        # use to lift the front of dark objects.
        self.card_dir = _norm(np.array([-0.15, 0.85, 0.35]))

    # -- lighting ---------------------------------------------------------

    def _environment(self, p, r, sharp):
        """Radiance reflected along unit directions `r` from points `p`, for
        a glossy lobe of the given sharpness (higher = smoother finish)."""
        to_box = _norm(self.softbox - p)
        lam_box = 28.0
        lam = lam_box * sharp / (lam_box + sharp)
        box = 5.5 * _sg(r, to_box, lam) * (lam / lam_box) ** 0.6
        lam_rim = 6.0 * sharp / (6.0 + sharp)
        rim = 0.22 * _sg(r, self.rim_dir, lam_rim)
        lam_card = 5.0 * sharp / (5.0 + sharp)
        card = 0.30 * _sg(r, self.card_dir, lam_card)
        dome = 0.018 + 0.06 * smoothstep(-0.15, 1.0, r[..., 2])
        col = (box[..., None] * np.array([1.0, 0.97, 0.93])
               + rim[..., None] * np.array([0.80, 0.90, 1.0])
               + card[..., None] * np.array([1.0, 0.98, 0.95])
               + dome[..., None] * np.array([0.92, 0.95, 1.0]))
        return col

    def _irradiance(self, p, n):
        to_box = _norm(self.softbox - p)
        box = 0.9 * np.clip(np.sum(n * to_box, axis=-1), 0.0, None)
        dome = 0.10 + 0.10 * n[..., 2]
        rim = 0.10 * np.clip(np.sum(n * self.rim_dir, axis=-1), 0.0, None)
        return (box + dome + rim)[..., None]

    # -- the body and its environment layer -------------------------------

    def _shade_body(self, X, Y, want_env):
        geo = self.geo
        R = geo.R
        x = X - self.cx
        yimg = Y - self.cy
        n_out = X.shape + (4,)
        out = np.zeros(n_out)
        env_out = np.zeros(X.shape + (1,))

        cand = (np.abs(x) <= R + 0.5) & (yimg >= -(R * COS_T + geo.top * SIN_T) - 1) & (yimg <= R * COS_T + 1)
        # Contact shadow on the panel, for every sample (covered by the knob
        # where it hits).
        yp = yimg / COS_T
        rho_p = np.hypot(x, yp)
        rho_key = np.hypot(x - 0.04 * R, yp - 0.16 * R)
        key = 0.5 * (1.0 - np.tanh((rho_key - 1.0 * R) / (0.10 * R)))
        contact = np.exp(-np.clip(rho_p - R, 0.0, None) / (0.035 * R)) * (rho_p > R * 0.9)
        shadow = 1.0 - (1.0 - 0.55 * key) * (1.0 - 0.6 * contact)
        out[..., 3] = shadow

        idx = np.nonzero(cand)
        if idx[0].size == 0:
            return out, env_out
        xs = x[idx]
        ys_img = yimg[idx]
        hit, z = _ray_hit(geo, xs, ys_img)
        hidx = tuple(a[hit] for a in idx)
        xs = xs[hit]
        z = z[hit]
        ys = (ys_img[hit] + z * SIN_T) / COS_T
        p = np.stack([xs, ys, z], axis=-1)
        n = _normal(geo, xs, ys)
        v = _norm(self.eye - p)
        ndv = np.clip(np.sum(n * v, axis=-1), 0.0, 1.0)
        r = 2.0 * ndv[..., None] * n - v

        rho = np.hypot(xs, ys)
        phi = np.arctan2(xs, -ys)
        w_top = 1.0 - smoothstep(geo.cap_r - 1.2 * geo.k_edge, geo.cap_r - 0.4 * geo.k_edge, rho)
        w_wall = 1.0 - smoothstep(geo.wall_top_z - 0.6, geo.wall_top_z + 0.2, z)
        w_wall = w_wall * (1.0 - w_top)
        w_cham = np.clip(1.0 - w_top - w_wall, 0.0, 1.0)

        # Top face: dark satin with fine lathe rings.
        ring_i = np.clip((rho * 7.0).astype(int), 0, self.rings.size - 2)
        ring_f = rho * 7.0 - ring_i
        ring = self.rings[ring_i] * (1 - ring_f) + self.rings[ring_i + 1] * ring_f
        top_alb = np.array([0.020, 0.021, 0.023]) * (1.0 + 0.05 * ring)[..., None]
        top_spec = self._environment(p, r, 22.0)
        f_top = 0.05 + 0.95 * (1.0 - ndv) ** 5
        # Concentric turning marks: an anisotropic streak along the radius
        # that points at the light, the classic spun-metal bow tie.
        tang = np.stack([np.cos(phi), np.sin(phi), np.zeros_like(phi)], axis=-1)
        to_box = _norm(self.softbox - p)
        hvec = _norm(to_box + v)
        th = np.sum(tang * hvec, axis=-1)
        aniso = (np.clip(1.0 - th * th, 0.0, 1.0) ** 500.0) * (0.4 + 0.6 * smoothstep(0.05 * R, 0.55 * R, rho))
        aniso = aniso * (1.0 + 0.18 * ring)
        top_col = (top_alb * self._irradiance(p, n) + f_top[..., None] * top_spec * 0.75
                   + 0.035 * aniso[..., None] * np.array([0.95, 0.96, 1.0]))

        # Chamfer: a diamond-cut bevel through the anodising, bright metal.
        cham_f0 = np.array([0.50, 0.51, 0.53])
        cham_spec = self._environment(p, r, 70.0)
        f_ch = cham_f0 + (1.0 - cham_f0) * ((1.0 - ndv) ** 5)[..., None]
        # Fine turning rings, coarser than on the face.
        cham_ring = 1.0 + 0.10 * ring
        cham_col = (f_ch * (cham_spec * 1.3 + 0.012) + 0.003) * cham_ring[..., None]

        # Skirt: dark anodised aluminium cut with knurl; grooves are
        # occluded, the flat crests catch the light.
        groove = geo.knurl_phase(phi) * geo.knurl_mask(rho)
        g_i = np.clip(((phi + math.pi) * 900.0).astype(int), 0, self.grain.size - 1)
        grain = self.grain[g_i]
        ao = (0.50 + 0.50 * smoothstep(0.0, 0.30 * R, z)) * (1.0 - 0.45 * groove)
        wall_alb = np.array([0.012, 0.013, 0.015]) * (1.0 + 0.06 * grain)[..., None]
        wall_spec = self._environment(p, r, 55.0)
        f_w = 0.06 + 0.94 * (1.0 - ndv) ** 5
        wall_col = (wall_alb * self._irradiance(p, n) + f_w[..., None] * wall_spec * 2.4) * ao[..., None]

        col = w_top[..., None] * top_col + w_cham[..., None] * cham_col + w_wall[..., None] * wall_col
        out[hidx + (slice(0, 3),)] = col
        out[hidx + (3,)] = 1.0

        if want_env:
            # Coloured light in the room comes from the lit dial ring that
            # surrounds the knob on the panel: below the horizon and
            # outwards. The skirt faces it; the top face sees a faint wash.
            radial = np.stack([np.sin(phi), -np.cos(phi), np.zeros_like(phi)], axis=-1)
            out_ness = np.sum(r * radial, axis=-1)
            ring_refl = np.exp(-((r[..., 2] + 0.42) / 0.34) ** 2) * smoothstep(-0.25, 0.55, out_ness)
            front = smoothstep(-0.2, 1.0, ys / R)
            e = (w_wall * (0.08 + 0.92 * ring_refl) * (1.0 - 0.5 * groove) * (0.35 + 0.65 * smoothstep(0.0, 0.35 * R, z))
                 + w_cham * (0.14 + 0.36 * front)
                 + w_top * (0.04 + 0.10 * front))
            env_out[hidx + (0,)] = e
        return out, env_out

    def body(self, density):
        def fn(X, Y):
            rgba, _ = self._shade_body(X, Y, False)
            a = rgba[..., 3:4]
            # Premultiplied linear: the knob's colour where it covers,
            # black shadow elsewhere.
            return np.concatenate([rgba[..., :3] * (rgba[..., 3:4] >= 1.0), a], axis=-1)
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 4)
        return common.rgba_from_premultiplied_linear(self._tone(v[..., :3]), v[..., 3])

    def env(self, density):
        def fn(X, Y):
            _, e = self._shade_body(X, Y, True)
            return e
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 1)
        return common.rgba_emitter(v[..., 0])

    @staticmethod
    def _tone(premul):
        """Soft shoulder so the brightest glints roll off instead of
        clipping. Works on premultiplied values, which is exact wherever the
        knob is opaque and harmless at its anti-aliased rim."""
        knee = 0.7
        over = np.clip(premul - knee, 0.0, None)
        return np.where(premul > knee, knee + (1.0 - knee) * (1.0 - np.exp(-over / (1.0 - knee))), premul)

    # -- pointer layers ---------------------------------------------------

    def _pointer_field(self, X, Y):
        """Signed distance (frame units, in the plane of the top face) to
        the pointer inlay drawn at 12 o'clock, and the face radius."""
        u = X - self.capx
        v = (Y - self.capy) / COS_T
        cap_r = self.geo.cap_r
        r0 = 0.40 * cap_r
        r1 = 0.88 * cap_r
        half_w = max(0.036 * cap_r, 0.72)
        t = np.clip(-v, r0, r1)
        d = np.hypot(u, -v - t) - half_w
        return d, np.hypot(u, v)

    def pointer(self, density, dark):
        paint = common.hex_linear(0x2a2420 if dark else 0xe2dccf)

        def fn(X, Y):
            d, _ = self._pointer_field(X, Y)
            inside = (d <= 0.0).astype(float)
            # The inlay sits flush in an engraved groove whose edge reads
            # as a thin dark line around the paint.
            edge = smoothstep(-0.45, 0.0, d) * inside
            shade = 1.0 - (0.30 if not dark else 0.1) * edge
            rim_a = 0.5 * (1.0 - smoothstep(0.0, 0.55, d)) * (d > 0.0)
            alpha = inside + rim_a
            col = paint[None, None, :] * (shade * inside)[..., None]
            return np.concatenate([col, alpha[..., None]], axis=-1)
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 4)
        return common.rgba_from_premultiplied_linear(v[..., :3], v[..., 3])

    def light(self, density):
        cap_r = self.geo.cap_r

        def fn(X, Y):
            d, face_r = self._pointer_field(X, Y)
            core = (d <= 0.0) * (0.82 + 0.18 * smoothstep(-0.9, -0.1, -d))
            halo = 0.30 * np.exp(-np.clip(d, 0.0, None) / (0.55 + 0.025 * cap_r)) * (d > 0.0)
            halo = halo * (1.0 - smoothstep(cap_r - 1.2, cap_r - 0.3, face_r))
            return (core + halo)[..., None]
        v = common.render_sliced(self.frame[0], self.frame[1], density, fn, 1)
        return common.rgba_emitter(v[..., 0])
