#pragma once

// The data the engine's vector sample loop works on, independent of the
// instruction set it is compiled for. CompressorEngine fills a SubBlockJob for
// every sub-block, hands it with the lane state to the loop of the best
// instruction set this processor has (EngineLoop.h), and reads the state back.

namespace comp::lanes
{

/** Three detectors side by side: lane 0 left, lane 1 right, lane 2 the
    linked (loudest-channel) level; lane 3 is unused. The members are those of
    LevelDetector, plus each detector's previous gain reduction. */
struct DetectorLanes
{
    alignas (16) float envelopeDb[4];
    alignas (16) float fastDb[4];
    alignas (16) float slowDb[4];
    alignas (16) float density[4];
    alignas (16) float memoryDb[4];
    alignas (16) float attackCoeff[4];
    alignas (16) float releaseCoeff[4];
    alignas (16) float fastReleaseCoeff[4];
    alignas (16) float slowReleaseCoeff[4];
    alignas (16) float densityRiseCoeff[4];
    alignas (16) float densityFallCoeff[4];
    alignas (16) float memoryRiseCoeff[4];
    alignas (16) float memoryFallCoeff[4];
    alignas (16) float lastGr[4];
};

/** The detector high-pass (a topology-preserving-transform state-variable
    filter, the same equations as juce::dsp::StateVariableTPTFilter's high-pass
    output), one state pair per channel in lanes 0 and 1. */
struct FilterLanes
{
    float g = 0.0f, h = 0.0f, r2 = 0.0f;
    alignas (16) float s1[4] = {};
    alignas (16) float s2[4] = {};
};

/** The character's settings for one sub-block (see character::Kernel). */
struct CharacterSettings
{
    int mode = 3;
    float offset = 0.0f, knee = 0.0f, slope = 0.0f;
    bool hardKnee = false;
    float driveBase = 0.0f, drivePerDb = 0.0f, driveScale = 1.0f;
};

/** One sub-block's inputs and outputs. */
struct SubBlockJob
{
    int n = 0;
    bool stereo = true;
    // The channels, processed in place: each sample is read (and sanitised)
    // before its output is written.
    float* outL = nullptr;
    float* outR = nullptr;
    const float* scLeft = nullptr; // non-null when the external sidechain is active
    const float* scRight = nullptr;
    bool filterOn = false;
    bool listen = false;
    float optoOffset = 0.0f;
    float linkAmount = 1.0f;
    /** The largest |dry sample| times the largest input gain of the sub-block. */
    float inputBound = 0.0f;
    /** True when, by that bound, every argument of the colour stage's tanh is
        within +-4 (and every sample within +-8): the loop then leaves the
        limits out and uses the shorter tanh kernel. */
    bool smallColourArgument = false;
    /** True when no detector level of the sub-block can exceed the +40 dB
        ceiling: a feedback character without sidechain or filter whose output
        is bounded (|tanh (a) - tanh (b)| <= |a - b|) well below it. */
    bool belowCeiling = false;
    /** True when, by the bounds of the sub-block's input, detector state and
        drive, every argument of the colour stage stays within +-1 (see
        EngineLoop.h): the feedback characters may then take the level of the
        colour stage's output term by term. */
    bool levelBySeries = false;
    /** With levelBySeries in Opto and Tube: the arguments stay within +-0.5,
        where shorter polynomials serve. */
    bool shortSeries = false;

    // Smoothed values: per-sample arrays while any of them ramps, else the
    // constants (the arrays are then null).
    const float* gainIn = nullptr;
    const float* gainOut = nullptr;
    const float* mix = nullptr;
    const float* wet = nullptr;
    float gainInConst = 1.0f, gainOutConst = 1.0f, mixConst = 1.0f, wetConst = 1.0f;

    CharacterSettings character;
};

/** Carried from sub-block to sub-block besides the detectors. */
struct ChannelState
{
    alignas (16) float feedback[4] = {}; // lanes 0, 1: the colour stage's last output
};

/** Accumulated over one process call for the meters. */
struct MeterSums
{
    double inputSquares = 0.0, outputSquares = 0.0;
    float inputPeak = 0.0f, outputPeak = 0.0f;
    float largestReduction = 0.0f; // the largest applied reduction, positive dB
};

using SubBlockFunction = void (*) (DetectorLanes&, FilterLanes&, ChannelState&, const SubBlockJob&,
                                   MeterSums&);

/** The instruction sets the loop is built for. */
enum class Isa
{
    portable,
    sse2,
    fma,
    avx512
};

/** The loop for an instruction set, or null when this build or processor lacks it. */
SubBlockFunction subBlockFunctionFor (Isa isa) noexcept;

/** The fastest loop this processor runs. */
Isa bestIsa() noexcept;

} // namespace comp::lanes
