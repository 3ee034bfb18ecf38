// The sample loop on plain float arrays: the loop of every processor without
// a vector back end here, and a second implementation the tests compare.
#define MORVANE_LANES_ISA portable
#define MORVANE_LANES_PORTABLE 1

#include "plugin/EngineKernel.h"
#include "plugin/SimdLanes.h"
#include "plugin/FastMath.h"
#include "plugin/EngineLoop.h"

namespace comp::lanes
{
void runSubBlockPortable (DetectorLanes& det, FilterLanes& flt, ChannelState& state, const SubBlockJob& job,
                          MeterSums& sums) noexcept
{
    portable::runSubBlock (det, flt, state, job, sums);
}
} // namespace comp::lanes
