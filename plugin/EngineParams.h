#pragma once

namespace comp
{

/** One block's worth of parameter values, filled by the processor from the raw
    parameter values and read by the engine. Plain data, so tests and
    benchmarks drive the engine without a processor. */
struct EngineParams
{
    int mode = 3;                // 0 FET, 1 Opto, 2 Tube, 3 Clean
    int fetRatio = 0;            // 0 4:1, 1 8:1, 2 12:1, 3 20:1, 4 ALL
    float input = 0.0f;          // dB
    float threshold = -18.0f;    // dB (Tube, Clean)
    float ratio = 4.0f;          // x:1 (Tube, Clean)
    float peakReduction = 40.0f; // 0..100 (Opto)
    float attack = 35.0f;        // 0..100 position on the character's range
    float release = 50.0f;       // 0..100 position on the character's range
    bool autoRelease = false;    // program-dependent release (Clean)
    float knee = 6.0f;           // dB (Clean)
    float mix = 100.0f;          // 0..100 %
    float output = 0.0f;         // dB
    bool autoGain = false;       // automatic makeup (Tube, Clean)
    float scHpf = 20.0f;         // Hz
    bool extSc = false;
    bool scListen = false;
    float link = 100.0f; // 0..100 %
    bool bypass = false;
    bool legacyTubeMakeup = false; // state predates version 2
};

namespace mode
{
inline constexpr int fet = 0;
inline constexpr int opto = 1;
inline constexpr int tube = 2;
inline constexpr int clean = 3;
} // namespace mode

inline constexpr int fetRatioAll = 4;

} // namespace comp
