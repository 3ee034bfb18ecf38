// Vector kernels for the three transcendental functions of the engine's
// sample loop: the level in dB (a logarithm), the gain from dB (a power of
// ten) and the colour stage's hyperbolic tangent. Each is a polynomial or
// rational fit made by tools/kernel-fit/fit.py; the bounds below are the ones
// FastMathTest measures in float over every input the engine can give them.
//
// Like SimdLanes.h, this header is compiled inside the namespace of one
// instruction set (MORVANE_LANES_ISA); include SimdLanes.h first.

namespace comp::lanes::MORVANE_LANES_ISA::fastmath
{

/** 20 log10 (x) + addend for finite x >= 0. Zero and subnormals read as less
    than -700 dB, which every caller floors at -100 dB. The addend costs no
    step on the dependency chain (it joins the exponent's term).
    Error at most 1e-6 dB plus 2 ulp of the result for x in [1e-5, 100]. */
inline F4 decibelsOf (F4 x, F4 addend) noexcept
{
    // x = 2^e * z with z in [sqrt(1/2), sqrt(2)); log2 (x) = e + log2 (1 + r), r = z - 1.
    const I4 bits = asInt (x);
    const I4 offset = bits - set1i (0x3f3504f3);
    const I4 exponent = shiftRightArithmetic<23> (offset);
    const F4 z = asFloat (bits - (offset & set1i (static_cast<std::int32_t> (0xff800000u))));
    const F4 r = z - set1 (1.0f);

    // log2 (1 + r) = r * P (r), P of degree 7, with 20 log10 (2) folded into
    // the coefficients; evaluated in Estrin's scheme for a short dependency chain.
    constexpr double db = 6.0205999132796239; // 20 log10 (2)
    const F4 c0 = set1 (static_cast<float> (1.442694772e+00 * db));
    const F4 c1 = set1 (static_cast<float> (-7.213571493e-01 * db));
    const F4 c2 = set1 (static_cast<float> (4.809394412e-01 * db));
    const F4 c3 = set1 (static_cast<float> (-3.600872001e-01 * db));
    const F4 c4 = set1 (static_cast<float> (2.867075459e-01 * db));
    const F4 c5 = set1 (static_cast<float> (-2.500693045e-01 * db));
    const F4 c6 = set1 (static_cast<float> (2.368897859e-01 * db));
    const F4 c7 = set1 (static_cast<float> (-1.457429602e-01 * db));

    const F4 r2 = r * r;
    const F4 r4 = r2 * r2;
    const F4 p01 = mulAdd (c1, r, c0);
    const F4 p23 = mulAdd (c3, r, c2);
    const F4 p45 = mulAdd (c5, r, c4);
    const F4 p67 = mulAdd (c7, r, c6);
    const F4 p03 = mulAdd (p23, r2, p01);
    const F4 p47 = mulAdd (p67, r2, p45);
    const F4 p = mulAdd (p47, r4, p03);

    return mulAdd (r, p, mulAdd (toFloat (exponent), set1 (static_cast<float> (db)), addend));
}

inline F4 decibelsOf (F4 x) noexcept
{
    return decibelsOf (x, zero());
}

/** 2^x for x in [-125, 1]; outside it the result is undefined (callers mask it).
    Relative error of the polynomial at most 3e-7. */
inline F4 exp2 (F4 x) noexcept
{
    // Adding 1.5 * 2^23 rounds x to the nearest integer n and leaves n in the
    // low mantissa bits, from where the final scaling takes it.
    const F4 magic = set1 (12582912.0f);
    const F4 shifted = x + magic;
    const F4 f = x - (shifted - magic); // [-0.5, 0.5]

    const F4 c0 = set1 (1.000000072e+00f);
    const F4 c1 = set1 (6.931469671e-01f);
    const F4 c2 = set1 (2.402211972e-01f);
    const F4 c3 = set1 (5.550713290e-02f);
    const F4 c4 = set1 (9.675541293e-03f);
    const F4 c5 = set1 (1.327646680e-03f);

    const F4 f2 = f * f;
    const F4 p01 = mulAdd (c1, f, c0);
    const F4 p23 = mulAdd (c3, f, c2);
    const F4 p45 = mulAdd (c5, f, c4);
    const F4 p = mulAdd (mulAdd (p45, f2, p23), f2, p01);

    // Scale by 2^n through the exponent bits (the magic's own bits shift out).
    return asFloat (asInt (p) + shiftLeft<23> (asInt (shifted)));
}

/** 2^x split into a mantissa in [0.7, 1.42] and the power of two 2^round (x),
    for x in [-125, 1]: a caller that multiplies the result into something
    known early scales that instead, and the mantissa is ready one step
    sooner than exp2's result. */
struct PowerOfTwo
{
    F4 mantissa, scale;
};

inline PowerOfTwo exp2Split (F4 x) noexcept
{
    const F4 magic = set1 (12582912.0f);
    const F4 shifted = x + magic;
    const F4 f = x - (shifted - magic);

    const F4 f2 = f * f;
    const F4 p01 = mulAdd (set1 (6.931469671e-01f), f, set1 (1.000000072e+00f));
    const F4 p23 = mulAdd (set1 (5.550713290e-02f), f, set1 (2.402211972e-01f));
    const F4 p45 = mulAdd (set1 (1.327646680e-03f), f, set1 (9.675541293e-03f));
    const F4 p = mulAdd (mulAdd (p45, f2, p23), f2, p01);

    // (n + 127) << 23 is 2^n; the magic's own bits shift out.
    return { p, asFloat (shiftLeft<23> (asInt (shifted) + set1i (127))) };
}

// The level of the colour stage's output, term by term (see EngineLoop.h):
// polynomials in the square of an argument of at most 1, fitted by
// tools/kernel-fit/fit.py (fit_level_terms, fit_log1p_db); errors in dB.

/** 20 log10 (tanh (u) / u) for s = u^2 in [0, 1]; error at most 1e-6 dB in float. */
inline F4 levelOfTanhRatio (F4 s) noexcept
{
    const F4 s2 = s * s, s4 = s2 * s2;
    const F4 p01 = mulAdd (set1 (-2.895295764e+00f), s, set1 (-5.871069557e-09f));
    const F4 p23 = mulAdd (set1 (-1.898117909e-01f), s, set1 (6.755520461e-01f));
    const F4 p45 = mulAdd (set1 (-1.756541242e-02f), s, set1 (5.776168683e-02f));
    const F4 p67 = mulAdd (set1 (-6.475355786e-04f), s, set1 (4.478826719e-03f));
    return mulAdd (mulAdd (p67, s2, p45), s4, mulAdd (p23, s2, p01));
}

/** 20 log10 (sinh (v) / v) + addend for s = v^2 in [0, 1]; error at most
    1e-6 dB in float. The addend joins the constant term. */
inline F4 levelOfSinhRatio (F4 s, F4 addend) noexcept
{
    const F4 s2 = s * s, s4 = s2 * s2;
    const F4 p01 = mulAdd (set1 (1.447648231e+00f), s, addend + set1 (5.709700636e-10f));
    const F4 p23 = mulAdd (set1 (3.061657075e-03f), s, set1 (-4.825444856e-02f));
    const F4 p45 = mulAdd (set1 (1.455440604e-05f), s, set1 (-2.255163893e-04f));
    return mulAdd (p45, s4, mulAdd (p23, s2, p01));
}

/** 20 log10 (cosh (a)) for s = a^2 in [0, 1]; error at most 1e-6 dB in float. */
inline F4 levelOfCosh (F4 s) noexcept
{
    const F4 s2 = s * s, s4 = s2 * s2;
    const F4 p01 = mulAdd (set1 (4.342944036e+00f), s, set1 (5.871317962e-09f));
    const F4 p23 = mulAdd (set1 (1.928755912e-01f), s, set1 (-7.238069878e-01f));
    const F4 p45 = mulAdd (set1 (1.758393250e-02f), s, set1 (-5.799145010e-02f));
    const F4 p67 = mulAdd (set1 (6.476322682e-04f), s, set1 (-4.480333930e-03f));
    return mulAdd (mulAdd (p67, s2, p45), s4, mulAdd (p23, s2, p01));
}

/** 20 log10 (sinh (v) / v) + addend for s = v^2 in [0, 0.25], degree 3: one
    step shorter than levelOfSinhRatio. Error at most 1e-6 dB in float. */
inline F4 levelOfSinhRatioShort (F4 s, F4 addend) noexcept
{
    const F4 s2 = s * s;
    const F4 p01 = mulAdd (set1 (1.447647415e+00f), s, addend + set1 (6.670563614e-09f));
    const F4 p23 = mulAdd (set1 (2.952162947e-03f), s, set1 (-4.823767670e-02f));
    return mulAdd (p23, s2, p01);
}

/** 20 log10 (cosh (a)) for s = a^2 in [0, 0.25], degree 3: one step shorter
    than levelOfCosh. Error at most 2e-6 dB in float. */
inline F4 levelOfCoshShort (F4 s) noexcept
{
    const F4 s2 = s * s;
    const F4 p01 = mulAdd (set1 (4.342752736e+00f), s, set1 (1.471544435e-06f));
    const F4 p23 = mulAdd (set1 (1.668056229e-01f), s, set1 (-7.198907301e-01f));
    return mulAdd (p23, s2, p01);
}

/** 20 log10 (1 + w) for |w| <= 0.16, as w P (w); error at most 1e-6 dB in float. */
inline F4 decibelsOfOnePlus (F4 w) noexcept
{
    const F4 w2 = w * w, w4 = w2 * w2;
    const F4 p01 = mulAdd (set1 (-4.342950733e+00f), w, set1 (8.685891879e+00f));
    const F4 p23 = mulAdd (set1 (-2.170358006e+00f), w, set1 (2.894575487e+00f));
    const F4 p45 = mulAdd (set1 (-1.510530525e+00f), w, set1 (1.793799717e+00f));
    return w * mulAdd (p45, w4, mulAdd (p23, w2, p01));
}

/** log2 (10) / 20: 10^(dB / 20) = 2^(dB * this). */
inline constexpr float log2Of10Over20 = 0.16609640474436813f;

/** The gain of a level in dB: 10^(dB / 20) for dB > -100, else 0. Relative
    error at most 3e-7 + 7e-9 per dB below 0 (the scaling to an exponent of two
    rounds to half an ulp of up to 16.6). */
inline F4 gainOf (F4 decibels) noexcept
{
    const F4 audible = greaterThan (decibels, set1 (-100.0f));
    return bitAnd (audible, exp2 (max (decibels, set1 (-100.0f)) * set1 (log2Of10Over20)));
}

/** A value kept as a fraction, so that a caller can take its logarithm as
    the difference of two without dividing first. */
struct Fraction
{
    F4 num, den;
};

/** tanh (u) for |u| <= 9 as the fraction u * P (u^2) / Q (u^2), P of degree 5
    and Q of degree 4 (Q >= 1). Beyond 9, tanh rounds to +-1 in float; callers
    limit u first. */
inline Fraction tanhFraction (F4 u) noexcept
{
    const F4 s = u * u;
    const F4 s2 = s * s;
    const F4 s4 = s2 * s2;

    const F4 p01 = mulAdd (set1 (1.368087127e-01f), s, set1 (9.999999987e-01f));
    const F4 p23 = mulAdd (set1 (2.803163396e-05f), s, set1 (3.869525926e-03f));
    const F4 p45 = mulAdd (set1 (-1.224657822e-11f), s, set1 (3.064315417e-08f));
    const F4 p = mulAdd (p45, s4, mulAdd (p23, s2, p01));

    const F4 q01 = mulAdd (set1 (4.701420337e-01f), s, set1 (1.0f));
    const F4 q23 = mulAdd (set1 (3.940743606e-04f), s, set1 (2.725022393e-02f));
    const F4 q = mulAdd (set1 (1.289055641e-06f), s4, mulAdd (q23, s2, q01));

    return { u * p, q };
}

/** tanh (u) for |u| <= 4 as the fraction u * P (u^2) / Q (u^2), P and Q of
    degree 3: one multiplication less on the dependency chain than tanhFraction.
    Absolute and relative error of the quotient at most 4e-7. */
inline Fraction tanhFractionSmall (F4 u) noexcept
{
    const F4 s = u * u;
    const F4 s2 = s * s;
    const F4 p01 = mulAdd (set1 (1.264058634e-01f), s, set1 (9.999999929e-01f));
    const F4 p23 = mulAdd (set1 (5.810704012e-06f), s, set1 (2.603383042e-03f));
    const F4 q01 = mulAdd (set1 (4.597391093e-01f), s, set1 (1.0f));
    const F4 q23 = mulAdd (set1 (1.808921419e-04f), s, set1 (2.251659864e-02f));
    return { u * mulAdd (p23, s2, p01), mulAdd (q23, s2, q01) };
}

/** tanh (u) for |u| <= 0.25 by its Taylor series to u^11 (the next term is
    below 1e-9 of the result): no division. */
inline F4 tanhOfSmall (F4 u) noexcept
{
    const F4 s = u * u;
    const F4 s2 = s * s;
    const F4 c01 = mulAdd (set1 (static_cast<float> (2.0 / 15.0)), s, set1 (static_cast<float> (-1.0 / 3.0)));
    const F4 c23 =
        mulAdd (set1 (static_cast<float> (62.0 / 2835.0)), s, set1 (static_cast<float> (-17.0 / 315.0)));
    const F4 c4 = set1 (static_cast<float> (-1382.0 / 155925.0));
    const F4 series = mulAdd (mulAdd (c4, s2, c23), s2, c01); // -1/3 + 2/15 s - ...
    return mulAdd (u * s, series, u);
}

/** tanh (u) for |u| <= 9. Absolute and relative error at most 4e-7. */
inline F4 tanhLimited (F4 u) noexcept
{
    const Fraction t = tanhFraction (u);
    return t.num / t.den;
}

/** u limited to the range of tanhFraction. */
inline F4 tanhRange (F4 u) noexcept
{
    return min (max (u, set1 (-9.0f)), set1 (9.0f));
}

/** tanh (u) for any finite u. */
inline F4 tanh (F4 u) noexcept
{
    return tanhLimited (tanhRange (u));
}

} // namespace comp::lanes::MORVANE_LANES_ISA::fastmath
