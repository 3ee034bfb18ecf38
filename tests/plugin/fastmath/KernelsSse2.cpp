// The vector kernels built for one instruction set, applied to arrays, for FastMathTest.
#if defined(__x86_64__) || defined(_M_X64)
#define MORVANE_LANES_ISA kernels_sse2
#define MORVANE_KERNEL_SUFFIX Sse2

#include "tests/plugin/fastmath/KernelArraysBody.inc"
#endif
