#pragma once

namespace comp::ids
{

// The eighteen parameter IDs: the only keys that the engine record, factory
// programs, plug-in state, user presets and the editor use for parameters.
inline constexpr const char* mode = "mode";
inline constexpr const char* input = "input";
inline constexpr const char* threshold = "threshold";
inline constexpr const char* fetRatio = "fetRatio";
inline constexpr const char* ratio = "ratio";
inline constexpr const char* peakReduction = "peakReduction";
inline constexpr const char* attack = "attack";
inline constexpr const char* release = "release";
inline constexpr const char* autoRelease = "autoRelease";
inline constexpr const char* knee = "knee";
inline constexpr const char* mix = "mix";
inline constexpr const char* output = "output";
inline constexpr const char* autoGain = "autoGain";
inline constexpr const char* scHpf = "scHpf";
inline constexpr const char* extSc = "extSc";
inline constexpr const char* scListen = "scListen";
inline constexpr const char* link = "link";
inline constexpr const char* bypass = "bypass";

/** All IDs in host parameter order. */
inline constexpr const char* all[] = { mode,     input,   threshold,   fetRatio, ratio, peakReduction,
                                       attack,   release, autoRelease, knee,     mix,   output,
                                       autoGain, scHpf,   extSc,       scListen, link,  bypass };

inline constexpr int count = 18;

} // namespace comp::ids
