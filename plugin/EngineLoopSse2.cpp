// The sample loop with SSE2, which every x86-64 processor has.
#if defined(__x86_64__) || defined(_M_X64)

#define MORVANE_LANES_ISA sse2

#include "plugin/EngineKernel.h"
#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "plugin/EngineLoop.h"

namespace comp::lanes
{
void runSubBlockSse2 (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                      MeterSums& sums) noexcept
{
    sse2::runSubBlock (det, flt, state, job, sums);
}
} // namespace comp::lanes

#endif
