#pragma once

// The engine's vector kernels (plugin/FastMath.h) over arrays whose length is
// a multiple of 4, one set of functions per instruction set the test builds.
namespace kerneltest
{
#define MORVANE_KERNEL_SET(isa)                                                                              \
    void decibels##isa (const float* in, float* out, int n);                                                 \
    void gain##isa (const float* in, float* out, int n);                                                     \
    void tanh##isa (const float* in, float* out, int n);                                                     \
    void tanhSmall##isa (const float* in, float* out, int n);                                                \
    /* which: 0 20 log10 (tanh (u) / u), 1 20 log10 (sinh (v) / v), 2 20 log10 cosh, 3 20 log10 (1 + w), */  \
    /* 4 and 5 the short sinh and cosh terms */                                                              \
    void levelTerms##isa (const float* in, float* out, int n, int which);
MORVANE_KERNEL_SET (Portable)
MORVANE_KERNEL_SET (Sse2)
MORVANE_KERNEL_SET (Fma)
#undef MORVANE_KERNEL_SET
} // namespace kerneltest
