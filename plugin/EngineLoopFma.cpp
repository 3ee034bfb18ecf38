// The sample loop with fused multiply-add (and AVX2 encodings), built with
// those instructions enabled for this file alone and run only on processors
// that report them.
#if (defined(__x86_64__) || defined(_M_X64)) && defined(__FMA__) && defined(__AVX2__)

#define MORVANE_LANES_ISA fma

#include "plugin/EngineKernel.h"
#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "plugin/EngineLoop.h"

namespace comp::lanes
{
void runSubBlockFma (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                     MeterSums& sums) noexcept
{
    fma::runSubBlock (det, flt, state, job, sums);
}
} // namespace comp::lanes

#endif
