#!/usr/bin/env python3
"""Fits the polynomial and rational kernels of plugin/FastMath.h (mpmath only).

    python3 tools/kernel-fit/fit.py [log] [exp] [tanh] [terms] [short]

Prints each kernel's coefficients (as float literals) and the largest error of
the fit in exact arithmetic over its interval. The C++ test measures the
errors again in float over the whole input range the engine feeds the kernels.
"""
import mpmath as mp

mp.mp.dps = 40


def lawson_poly(f, a, b, degree, weight=lambda x: 1, points=600, rounds=60):
    """Near-minimax polynomial by Lawson's iteratively reweighted least squares."""
    xs = [a + (b - a) * (1 - mp.cos(mp.pi * (j + 0.5) / points)) / 2 for j in range(points)]
    ys = [f(x) for x in xs]
    ws = [mp.mpf(1)] * points
    for _ in range(rounds):
        A = mp.matrix(points, degree + 1)
        rhs = mp.matrix(points, 1)
        for j, x in enumerate(xs):
            s = mp.sqrt(ws[j]) * weight(x)
            for k in range(degree + 1):
                A[j, k] = s * x ** k
            rhs[j] = s * ys[j]
        c, _ = mp.qr_solve(A, rhs)
        errs = [abs(sum(c[k] * x ** k for k in range(degree + 1)) - y) * weight(x) for x, y in zip(xs, ys)]
        total = sum(w * e for w, e in zip(ws, errs))
        ws = [w * e / total for w, e in zip(ws, errs)]
    coeffs = [c[k] for k in range(degree + 1)]
    return coeffs, max(errs)


def lawson_rational(g, a, b, pdeg, qdeg, points=500, rounds=40):
    """Near-minimax rational P/Q (Q(0) = 1) for relative error, by linearised
    least squares with Lawson weights."""
    xs = [a + (b - a) * (1 - mp.cos(mp.pi * (j + 0.5) / points)) / 2 for j in range(points)]
    ys = [g(x) for x in xs]
    ws = [mp.mpf(1)] * points
    qprev = [mp.mpf(1)] * points
    n = pdeg + 1 + qdeg
    for _ in range(rounds):
        A = mp.matrix(points, n)
        rhs = mp.matrix(points, 1)
        for j, x in enumerate(xs):
            s = mp.sqrt(ws[j]) / (ys[j] * qprev[j])
            for k in range(pdeg + 1):
                A[j, k] = s * x ** k
            for k in range(1, qdeg + 1):
                A[j, pdeg + k] = -s * ys[j] * x ** k
            rhs[j] = s * ys[j]
        c, _ = mp.qr_solve(A, rhs)
        p = [c[k] for k in range(pdeg + 1)]
        q = [mp.mpf(1)] + [c[pdeg + k] for k in range(1, qdeg + 1)]
        qprev = [sum(q[k] * x ** k for k in range(qdeg + 1)) for x in xs]
        errs = [abs(sum(p[k] * x ** k for k in range(pdeg + 1)) / qx / y - 1) for x, y, qx in zip(xs, ys, qprev)]
        total = sum(w * e for w, e in zip(ws, errs))
        ws = [w * e / total for w, e in zip(ws, errs)]
    return p, q, max(errs)


def show(name, coeffs, err):
    print(f"{name}: max error {mp.nstr(err, 3)}")
    print("    " + ", ".join(f"{float(c):.9e}f" for c in coeffs))


def fit_short_terms():
    """The degree-3 kernels used where the engine's bounds allow: tanh as P3/Q3
    for |u| <= 4, and the Opto/Tube level terms for squared arguments up to 0.25."""
    g = lambda s: mp.tanh(mp.sqrt(s)) / mp.sqrt(s) if s != 0 else mp.mpf(1)
    p, q, e = lawson_rational(g, mp.mpf(0), mp.mpf(16), 3, 3)
    show("tanh P degree 3 (in u^2) for |u| <= 4", p, e)
    show("tanh Q degree 3 (in u^2) for |u| <= 4", q, e)
    db = 20 / mp.log(10)
    sinh_term = lambda s: db * mp.log(mp.sinh(mp.sqrt(s)) / mp.sqrt(s)) if s != 0 else mp.mpf(0)
    cosh_term = lambda s: db * mp.log(mp.cosh(mp.sqrt(s)))
    for name, f in (("sinhOverV", sinh_term), ("coshOfA", cosh_term)):
        c, e = lawson_poly(f, mp.mpf(0), mp.mpf(0.25), 3, points=200, rounds=25)
        show(f"{name} degree 3 on [0, 0.25]", c, e)


def fit_level_terms(top=1):
    """The colour stage's output level as polynomials in the square of its
    argument, for arguments up to sqrt(top): 20 log10 (tanh (u) / u),
    20 log10 (sinh (v) / v) and 20 log10 (cosh (a))."""
    db = 20 / mp.log(10)
    terms = {
        "tanhOverU": lambda s: db * mp.log(mp.tanh(mp.sqrt(s)) / mp.sqrt(s)) if s != 0 else mp.mpf(0),
        "sinhOverV": lambda s: db * mp.log(mp.sinh(mp.sqrt(s)) / mp.sqrt(s)) if s != 0 else mp.mpf(0),
        "coshOfA": lambda s: db * mp.log(mp.cosh(mp.sqrt(s))),
    }
    for name, f in terms.items():
        for degree in (5, 6, 7):
            c, e = lawson_poly(f, mp.mpf(0), mp.mpf(top), degree, points=300, rounds=30)
            show(f"{name} degree {degree} on [0, {top}]", c, e)


def fit_log1p_db(half=0.16):
    """20 log10 (1 + w) for |w| <= half, as w * P (w)."""
    db = 20 / mp.log(10)
    f = lambda w: db * mp.log(1 + w) / w if w != 0 else db
    for degree in (5, 6, 7):
        c, e = lawson_poly(f, -mp.mpf(half), mp.mpf(half), degree, weight=lambda w: abs(w), points=300, rounds=30)
        show(f"log1pDb degree {degree} on [-{half}, {half}] (w * P (w))", c, e)


if __name__ == "__main__":
    import sys
    which = sys.argv[1:] or ["log", "exp", "tanh", "terms", "short"]
    if "terms" in which:
        fit_level_terms(1)
        fit_log1p_db(0.16)
    if "short" in which:
        fit_short_terms()
    lo, hi = mp.sqrt(0.5) - 1, mp.sqrt(2) - 1
    if "log" in which:
        # log2 (1 + r) = r * P (r) on the reduced mantissa range; error of r * P.
        for degree in (6, 7):
            f = lambda r: mp.log(1 + r, 2) / r if r != 0 else 1 / mp.log(2)
            c, e = lawson_poly(f, lo, hi, degree, weight=lambda r: abs(r))
            show(f"log2 degree {degree}", c, e)
    if "exp" in which:
        for degree in (5, 6):
            c, e = lawson_poly(lambda x: 2 ** x, mp.mpf(-0.5), mp.mpf(0.5), degree, weight=lambda x: 1 / 2 ** x)
            show(f"exp2 degree {degree} (relative)", c, e)
    if "tanh" in which:
        g = lambda s: mp.tanh(mp.sqrt(s)) / mp.sqrt(s) if s != 0 else mp.mpf(1)
        for pdeg, qdeg in ((5, 3), (6, 3), (5, 4)):
            p, q, e = lawson_rational(g, mp.mpf(0), mp.mpf(81), pdeg, qdeg)
            show(f"tanh P degree {pdeg} (in u^2)", p, e)
            show(f"tanh Q degree {qdeg} (in u^2)", q, e)
