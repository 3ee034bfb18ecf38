// The sample loop with fused multiply-add and AVX-512 (whose 32 vector registers
// hold every constant of the loop), built with
// those instructions enabled for this file alone and run only on processors
// that report them.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__FMA__) && defined(__AVX512F__) &&                  \
    defined(__AVX512VL__)

#define MORVANE_LANES_ISA avx512

#include "plugin/EngineKernel.h"
#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "plugin/EngineLoop.h"

namespace comp::lanes
{
void runSubBlockAvx512 (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                        MeterSums& sums) noexcept
{
    avx512::runSubBlock (det, flt, state, job, sums);
}
} // namespace comp::lanes

#endif
