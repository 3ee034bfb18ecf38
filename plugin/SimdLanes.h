// Four float lanes with the few operations the engine's sample loop needs.
//
// This header is compiled once per instruction set, each time inside its own
// namespace (comp::lanes::MORVANE_LANES_ISA, set by the including source
// file), so that the copies built with different compiler flags never meet in
// the linker. It therefore includes nothing but the intrinsics headers and
// defines no function outside that namespace.
//
// Back ends, chosen by the including file's compiler flags:
//   - SSE2 (every x86-64 processor), with FMA when the file is built for it;
//   - a portable one of plain float arrays for every other processor, also
//     forced with MORVANE_LANES_PORTABLE so that tests run it here.

#ifndef MORVANE_LANES_ISA
#error "Define MORVANE_LANES_ISA (the namespace of this copy) before including SimdLanes.h"
#endif

#if defined(__SSE2__) && !defined(MORVANE_LANES_PORTABLE)
#define MORVANE_LANES_SSE 1
#include <immintrin.h>
#else
#define MORVANE_LANES_SSE 0
#endif

#include <cstdint>
#include <cstring>

namespace comp::lanes::MORVANE_LANES_ISA
{

#if MORVANE_LANES_SSE

struct F4
{
    __m128 v;
};
struct I4
{
    __m128i v;
};

inline F4 set1 (float a) noexcept
{
    return { _mm_set1_ps (a) };
}
inline F4 set (float a, float b, float c, float d) noexcept
{
    return { _mm_setr_ps (a, b, c, d) };
}
inline F4 zero() noexcept
{
    return { _mm_setzero_ps() };
}
/** All-ones in lanes 0 and 1 (only 0 when one is false), zeros above. */
inline F4 channelMask (bool stereo) noexcept
{
    return { _mm_castsi128_ps (_mm_setr_epi32 (-1, stereo ? -1 : 0, 0, 0)) };
}
inline F4 load (const float* p) noexcept
{
    return { _mm_loadu_ps (p) };
}
inline void store (float* p, F4 a) noexcept
{
    _mm_storeu_ps (p, a.v);
}
/** Two samples into lanes 0 and 1, zeros above. */
inline F4 pair (float a, float b) noexcept
{
    return { _mm_unpacklo_ps (_mm_set_ss (a), _mm_set_ss (b)) };
}
inline float lane0 (F4 a) noexcept
{
    return _mm_cvtss_f32 (a.v);
}
inline float lane1 (F4 a) noexcept
{
    return _mm_cvtss_f32 (_mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (1, 1, 1, 1)));
}

inline F4 operator+ (F4 a, F4 b) noexcept
{
    return { _mm_add_ps (a.v, b.v) };
}
inline F4 operator- (F4 a, F4 b) noexcept
{
    return { _mm_sub_ps (a.v, b.v) };
}
inline F4 operator* (F4 a, F4 b) noexcept
{
    return { _mm_mul_ps (a.v, b.v) };
}
inline F4 operator/ (F4 a, F4 b) noexcept
{
    return { _mm_div_ps (a.v, b.v) };
}
inline F4 min (F4 a, F4 b) noexcept
{
    return { _mm_min_ps (a.v, b.v) };
}
inline F4 max (F4 a, F4 b) noexcept
{
    return { _mm_max_ps (a.v, b.v) };
}
inline F4 abs (F4 a) noexcept
{
    return { _mm_and_ps (a.v, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) };
}

/** a * b + c, fused where the processor has it. */
inline F4 mulAdd (F4 a, F4 b, F4 c) noexcept
{
#if defined(__FMA__)
    return { _mm_fmadd_ps (a.v, b.v, c.v) };
#else
    return { _mm_add_ps (_mm_mul_ps (a.v, b.v), c.v) };
#endif
}

// Comparisons give all-ones lanes where true.
inline F4 lessThan (F4 a, F4 b) noexcept
{
    return { _mm_cmplt_ps (a.v, b.v) };
}
inline F4 lessEqual (F4 a, F4 b) noexcept
{
    return { _mm_cmple_ps (a.v, b.v) };
}
inline F4 greaterThan (F4 a, F4 b) noexcept
{
    return { _mm_cmpgt_ps (a.v, b.v) };
}
inline F4 greaterEqual (F4 a, F4 b) noexcept
{
    return { _mm_cmpge_ps (a.v, b.v) };
}
inline F4 notEqual (F4 a, F4 b) noexcept
{
    return { _mm_cmpneq_ps (a.v, b.v) };
}
/** All-ones where a is finite (a - a is 0 only for finite a). */
inline F4 isFinite (F4 a) noexcept
{
    return { _mm_cmpeq_ps (_mm_sub_ps (a.v, a.v), _mm_setzero_ps()) };
}
inline F4 bitAnd (F4 m, F4 a) noexcept
{
    return { _mm_and_ps (m.v, a.v) };
}
/** Lanes of a where m is set, of b elsewhere. */
inline F4 select (F4 m, F4 a, F4 b) noexcept
{
#if defined(__SSE4_1__)
    return { _mm_blendv_ps (b.v, a.v, m.v) };
#else
    return { _mm_or_ps (_mm_and_ps (m.v, a.v), _mm_andnot_ps (m.v, b.v)) };
#endif
}

/** True when the mask is set in lane 0 or lane 1. */
inline bool anyOfPair (F4 m) noexcept
{
    return (_mm_movemask_ps (m.v) & 3) != 0;
}

/** Lane 2 of every lane. */
inline F4 broadcast2 (F4 a) noexcept
{
    return { _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 2, 2, 2)) };
}
/** Lanes 0 and 1 kept, lane 2 = max (lane 0, lane 1). */
inline F4 withLinkMax (F4 a) noexcept
{
    const __m128 b = _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 1, 1, 0));
    const __m128 c = _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 0, 1, 0));
    return { _mm_max_ps (b, c) };
}
/** Lanes 0 and 1 kept, lane 2 = lane 0. */
inline F4 withLinkLeft (F4 a) noexcept
{
    return { _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (3, 0, 1, 0)) };
}
/** Lanes 0, 1 of a, then lanes 0, 1 of b. */
inline F4 lowHalves (F4 a, F4 b) noexcept
{
    return { _mm_movelh_ps (a.v, b.v) };
}
/** Lanes 2, 3 of a moved to lanes 0, 1 (and kept in 2, 3). */
inline F4 highHalf (F4 a) noexcept
{
    return { _mm_movehl_ps (a.v, a.v) };
}

inline I4 asInt (F4 a) noexcept
{
    return { _mm_castps_si128 (a.v) };
}
inline F4 asFloat (I4 a) noexcept
{
    return { _mm_castsi128_ps (a.v) };
}
inline I4 set1i (std::int32_t a) noexcept
{
    return { _mm_set1_epi32 (a) };
}
inline I4 operator+ (I4 a, I4 b) noexcept
{
    return { _mm_add_epi32 (a.v, b.v) };
}
inline I4 operator- (I4 a, I4 b) noexcept
{
    return { _mm_sub_epi32 (a.v, b.v) };
}
inline I4 operator& (I4 a, I4 b) noexcept
{
    return { _mm_and_si128 (a.v, b.v) };
}
template <int bits>
inline I4 shiftRightArithmetic (I4 a) noexcept
{
    return { _mm_srai_epi32 (a.v, bits) };
}
template <int bits>
inline I4 shiftLeft (I4 a) noexcept
{
    return { _mm_slli_epi32 (a.v, bits) };
}
inline F4 toFloat (I4 a) noexcept
{
    return { _mm_cvtepi32_ps (a.v) };
}
/** Rounds to the nearest integer (the default rounding mode). */
inline I4 toIntRounded (F4 a) noexcept
{
    return { _mm_cvtps_epi32 (a.v) };
}

/** Lanes 0 and 1 added in double, for the meters. */
inline double sumOfPair (F4 a) noexcept
{
    const __m128d d = _mm_cvtps_pd (a.v);
    return _mm_cvtsd_f64 (_mm_add_sd (d, _mm_unpackhi_pd (d, d)));
}

/** Sum of lanes 0 and 1 in double, for the meters. */
inline double squaresOfPair (F4 a) noexcept
{
    const __m128d d = _mm_cvtps_pd (a.v);
    const __m128d sq = _mm_mul_pd (d, d);
    return _mm_cvtsd_f64 (_mm_add_sd (sq, _mm_unpackhi_pd (sq, sq)));
}

#else // portable lanes

struct F4
{
    float v[4];
};
struct I4
{
    std::int32_t v[4];
};

#define MORVANE_LANES_MAP(expr)                                                                              \
    F4 r;                                                                                                    \
    for (int i = 0; i < 4; ++i)                                                                              \
        r.v[i] = (expr);                                                                                     \
    return r
#define MORVANE_LANES_MAPI(expr)                                                                             \
    I4 r;                                                                                                    \
    for (int i = 0; i < 4; ++i)                                                                              \
        r.v[i] = (expr);                                                                                     \
    return r

inline float maskFor (bool b) noexcept
{
    const std::uint32_t bits = b ? 0xffffffffu : 0u;
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}
inline bool isSet (float m) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &m, sizeof bits);
    return bits != 0;
}

inline F4 set1 (float a) noexcept
{
    return { { a, a, a, a } };
}
inline F4 set (float a, float b, float c, float d) noexcept
{
    return { { a, b, c, d } };
}
inline F4 zero() noexcept
{
    return set1 (0.0f);
}
inline F4 channelMask (bool stereo) noexcept
{
    return { { maskFor (true), maskFor (stereo), 0.0f, 0.0f } };
}
inline F4 load (const float* p) noexcept
{
    return { { p[0], p[1], p[2], p[3] } };
}
inline void store (float* p, F4 a) noexcept
{
    for (int i = 0; i < 4; ++i)
        p[i] = a.v[i];
}
inline F4 pair (float a, float b) noexcept
{
    return { { a, b, 0.0f, 0.0f } };
}
inline float lane0 (F4 a) noexcept
{
    return a.v[0];
}
inline float lane1 (F4 a) noexcept
{
    return a.v[1];
}

inline F4 operator+ (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] + b.v[i]);
}
inline F4 operator- (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] - b.v[i]);
}
inline F4 operator* (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] * b.v[i]);
}
inline F4 operator/ (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] / b.v[i]);
}
// Same operand order as the SSE instructions: the second operand when either is NaN.
inline F4 min (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] < b.v[i] ? a.v[i] : b.v[i]);
}
inline F4 max (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (a.v[i] > b.v[i] ? a.v[i] : b.v[i]);
}
inline F4 abs (F4 a) noexcept
{
    MORVANE_LANES_MAP (a.v[i] < 0.0f ? -a.v[i] : (a.v[i] == 0.0f ? 0.0f : a.v[i]));
}
inline F4 mulAdd (F4 a, F4 b, F4 c) noexcept
{
    MORVANE_LANES_MAP (a.v[i] * b.v[i] + c.v[i]);
}

inline F4 lessThan (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] < b.v[i]));
}
inline F4 lessEqual (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] <= b.v[i]));
}
inline F4 greaterThan (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] > b.v[i]));
}
inline F4 greaterEqual (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] >= b.v[i]));
}
inline F4 notEqual (F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] != b.v[i]));
}
inline F4 isFinite (F4 a) noexcept
{
    MORVANE_LANES_MAP (maskFor (a.v[i] - a.v[i] == 0.0f));
}
inline F4 bitAnd (F4 m, F4 a) noexcept
{
    MORVANE_LANES_MAP (isSet (m.v[i]) ? a.v[i] : 0.0f);
}
inline F4 select (F4 m, F4 a, F4 b) noexcept
{
    MORVANE_LANES_MAP (isSet (m.v[i]) ? a.v[i] : b.v[i]);
}

inline bool anyOfPair (F4 m) noexcept
{
    return isSet (m.v[0]) || isSet (m.v[1]);
}
inline F4 broadcast2 (F4 a) noexcept
{
    return set1 (a.v[2]);
}
inline F4 withLinkMax (F4 a) noexcept
{
    return { { a.v[0], a.v[1], a.v[0] > a.v[1] ? a.v[0] : a.v[1], a.v[3] } };
}
inline F4 withLinkLeft (F4 a) noexcept
{
    return { { a.v[0], a.v[1], a.v[0], a.v[3] } };
}
inline F4 lowHalves (F4 a, F4 b) noexcept
{
    return { { a.v[0], a.v[1], b.v[0], b.v[1] } };
}
inline F4 highHalf (F4 a) noexcept
{
    return { { a.v[2], a.v[3], a.v[2], a.v[3] } };
}

inline I4 asInt (F4 a) noexcept
{
    I4 r;
    std::memcpy (r.v, a.v, sizeof r.v);
    return r;
}
inline F4 asFloat (I4 a) noexcept
{
    F4 r;
    std::memcpy (r.v, a.v, sizeof r.v);
    return r;
}
inline I4 set1i (std::int32_t a) noexcept
{
    return { { a, a, a, a } };
}
inline I4 operator+ (I4 a, I4 b) noexcept
{
    MORVANE_LANES_MAPI (static_cast<std::int32_t> (static_cast<std::uint32_t> (a.v[i]) +
                                                   static_cast<std::uint32_t> (b.v[i])));
}
inline I4 operator- (I4 a, I4 b) noexcept
{
    MORVANE_LANES_MAPI (static_cast<std::int32_t> (static_cast<std::uint32_t> (a.v[i]) -
                                                   static_cast<std::uint32_t> (b.v[i])));
}
inline I4 operator& (I4 a, I4 b) noexcept
{
    MORVANE_LANES_MAPI (a.v[i] & b.v[i]);
}
template <int bits>
inline I4 shiftRightArithmetic (I4 a) noexcept
{
    // Floor division by a power of two is the arithmetic shift, with no
    // implementation-defined shift of a negative number.
    MORVANE_LANES_MAPI (static_cast<std::int32_t> (
        a.v[i] >= 0 ? a.v[i] / (1 << bits)
                    : -((-(static_cast<std::int64_t> (a.v[i])) + (1 << bits) - 1) / (1 << bits))));
}
template <int bits>
inline I4 shiftLeft (I4 a) noexcept
{
    MORVANE_LANES_MAPI (static_cast<std::int32_t> (static_cast<std::uint32_t> (a.v[i]) << bits));
}
inline F4 toFloat (I4 a) noexcept
{
    MORVANE_LANES_MAP (static_cast<float> (a.v[i]));
}
inline I4 toIntRounded (F4 a) noexcept
{
    // Nearest, ties to even, like the SSE conversion in the default mode.
    MORVANE_LANES_MAPI (static_cast<std::int32_t> (__builtin_rintf (a.v[i])));
}

inline double squaresOfPair (F4 a) noexcept
{
    const double l = a.v[0], r = a.v[1];
    return l * l + r * r;
}
inline double sumOfPair (F4 a) noexcept
{
    return static_cast<double> (a.v[0]) + static_cast<double> (a.v[1]);
}

#undef MORVANE_LANES_MAP
#undef MORVANE_LANES_MAPI

#endif

inline F4 operator- (F4 a) noexcept
{
    return zero() - a;
}

} // namespace comp::lanes::MORVANE_LANES_ISA
