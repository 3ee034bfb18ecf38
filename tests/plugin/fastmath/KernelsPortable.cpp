// The vector kernels built for one instruction set, applied to arrays, for FastMathTest.

#define MORVANE_LANES_ISA kernels_portable
#define MORVANE_LANES_PORTABLE 1
#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "tests/plugin/fastmath/KernelArrays.h"

namespace kerneltest
{
template <typename Kernel>
static void overArray (const float* in, float* out, int n, Kernel kernel)
{
    using namespace comp::lanes::kernels_portable;
    for (int i = 0; i + 4 <= n; i += 4)
        store (out + i, kernel (load (in + i)));
}

void decibelsPortable (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_portable;
    overArray (in, out, n, [] (F4 x) { return fastmath::decibelsOf (x); });
}
void gainPortable (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_portable;
    overArray (in, out, n, [] (F4 x) { return fastmath::gainOf (x); });
}
void tanhPortable (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_portable;
    overArray (in, out, n,
               [] (F4 x)
               {
                   const auto t = fastmath::tanhFraction (x);
                   return t.num / t.den;
               });
}
void tanhSmallPortable (const float* in, float* out, int n)
{
    using namespace comp::lanes::kernels_portable;
    overArray (in, out, n,
               [] (F4 x)
               {
                   const auto t = fastmath::tanhFractionSmall (x);
                   return t.num / t.den;
               });
}
void levelTermsPortable (const float* in, float* out, int n, int which)
{
    using namespace comp::lanes::kernels_portable;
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
