// The vector kernels built for one instruction set, applied to arrays, for FastMathTest.
#if defined(__x86_64__) || defined(_M_X64)
#define MORVANE_LANES_ISA kernels_sse2

#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "tests/plugin/fastmath/KernelArrays.h"

namespace kerneltest
{
template <typename Kernel>
static void overArray (const float* in, float* out, int n, Kernel kernel)
{
    using namespace comp::lanes::kernels_sse2;
    for (int i = 0; i + 4 <= n; i += 4)
        store (out + i, kernel (load (in + i)));
}

void decibelsSse2 (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_sse2;
    overArray (in, out, n, [] (F4 x) { return fastmath::decibelsOf (x); });
}
void gainSse2 (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_sse2;
    overArray (in, out, n, [] (F4 x) { return fastmath::gainOf (x); });
}
void tanhSse2 (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_sse2;
    overArray (in, out, n,
               [] (F4 x)
               {
                   const auto t = fastmath::tanhFraction (x);
                   return t.num / t.den;
               });
}
void tanhSmallSse2 (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_sse2;
    overArray (in, out, n,
               [] (F4 x)
               {
                   const auto t = fastmath::tanhFractionSmall (x);
                   return t.num / t.den;
               });
}
void levelTermsSse2 (const float* in, float* out, int n, int which)
{
    using namespace comp::lanes::kernels_sse2;
    switch (which)
    {
        case 0:
            overArray (in, out, n, [] (F4 s) { return fastmath::levelOfTanhRatio (s); });
            break;
        case 1:
            overArray (in, out, n, [] (F4 s) { return fastmath::levelOfSinhRatio (s, zero()); });
            break;
        case 2:
            overArray (in, out, n, [] (F4 s) { return fastmath::levelOfCosh (s); });
            break;
        case 3:
            overArray (in, out, n, [] (F4 w) { return fastmath::decibelsOfOnePlus (w); });
            break;
        case 4:
            overArray (in, out, n, [] (F4 s) { return fastmath::levelOfSinhRatioShort (s, zero()); });
            break;
        default:
            overArray (in, out, n, [] (F4 s) { return fastmath::levelOfCoshShort (s); });
            break;
    }
}
} // namespace kerneltest
#endif
