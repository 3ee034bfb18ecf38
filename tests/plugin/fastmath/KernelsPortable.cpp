// The vector kernels built for one instruction set, applied to arrays, for FastMathTest.
#define MORVANE_LANES_ISA kernels_portable
#define MORVANE_LANES_PORTABLE 1
#define MORVANE_KERNEL_SUFFIX Portable

#include "tests/plugin/fastmath/KernelArraysBody.inc"
