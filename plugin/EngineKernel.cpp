/*
 * Picks the compiled sample loop for a sub-block: each instruction set maps to its loop function,
 * or to null when the build left it out or the processor lacks its features. bestIsa tries
 * AVX-512, FMA, then SSE2, and takes the first that maps to a loop; portable always has one.
 */
#include "plugin/EngineKernel.h"

namespace comp::lanes
{

void runSubBlockPortable (DetectorLanes&, FilterLanes&, ChannelState&, const SubBlockJob&,
                          MeterSums&) noexcept;

#if defined(__x86_64__) || defined(_M_X64)
#define MORVANE_HAS_X86_LOOPS 1
void runSubBlockSse2 (DetectorLanes&, FilterLanes&, ChannelState&, const SubBlockJob&, MeterSums&) noexcept;
#if defined(MORVANE_BUILD_FMA_LOOP)
void runSubBlockFma (DetectorLanes&, FilterLanes&, ChannelState&, const SubBlockJob&, MeterSums&) noexcept;
void runSubBlockAvx512 (DetectorLanes&, FilterLanes&, ChannelState&, const SubBlockJob&, MeterSums&) noexcept;
#endif
#else
#define MORVANE_HAS_X86_LOOPS 0
#endif

namespace
{
// True only when the FMA loop is built and the processor reports both FMA and AVX2, the
// instructions that loop's file is compiled with.
bool processorHasFma() noexcept
{
#if MORVANE_HAS_X86_LOOPS && defined(MORVANE_BUILD_FMA_LOOP) && (defined(__GNUC__) || defined(__clang__))
    // __builtin_cpu_init must run before __builtin_cpu_supports is relied on.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}

bool processorHasAvx512() noexcept
{
#if MORVANE_HAS_X86_LOOPS && defined(MORVANE_BUILD_FMA_LOOP) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    // Also requires FMA and AVX2, since the AVX-512 loop's file is built with FMA as well.
    return processorHasFma() && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl");
#else
    return false;
#endif
}
} // namespace

SubBlockFunction subBlockFunctionFor (Isa isa) noexcept
{
    switch (isa)
    {
        case Isa::portable:
            return &runSubBlockPortable;
        case Isa::sse2:
#if MORVANE_HAS_X86_LOOPS
            return &runSubBlockSse2;
#else
            return nullptr;
#endif
        case Isa::fma:
#if MORVANE_HAS_X86_LOOPS && defined(MORVANE_BUILD_FMA_LOOP)
            return processorHasFma() ? &runSubBlockFma : nullptr;
#else
            return nullptr;
#endif
        case Isa::avx512:
#if MORVANE_HAS_X86_LOOPS && defined(MORVANE_BUILD_FMA_LOOP)
            return processorHasAvx512() ? &runSubBlockAvx512 : nullptr;
#else
            return nullptr;
#endif
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return nullptr;
}

Isa bestIsa() noexcept
{
    if (subBlockFunctionFor (Isa::avx512) != nullptr)
        return Isa::avx512;
    if (subBlockFunctionFor (Isa::fma) != nullptr)
        return Isa::fma;
    if (subBlockFunctionFor (Isa::sse2) != nullptr)
        return Isa::sse2;
    return Isa::portable;
}

} // namespace comp::lanes
