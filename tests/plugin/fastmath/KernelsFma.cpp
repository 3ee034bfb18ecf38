// The vector kernels built for one instruction set, applied to arrays, for FastMathTest.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__FMA__) && defined(__AVX2__)
#define MORVANE_LANES_ISA kernels_fma
#define MORVANE_KERNEL_SUFFIX Fma

#include "tests/plugin/fastmath/KernelArraysBody.inc"
#endif
