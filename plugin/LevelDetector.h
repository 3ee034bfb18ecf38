#pragma once

#include <algorithm>

namespace comp
{

/** Smooths a level in dB with attack and release ballistics and remembers how
    hard it has been compressing, which makes the release program-dependent.

    Coefficients are set once per sub-block by startBlock; step runs per sample
    and is inline because the engine calls it three times per stereo frame.
*/
class LevelDetector
{
public:
    struct BallisticsSpec
    {
        int mode = 3;
        float attackSeconds = 0.01f;
        float releaseSeconds = 0.2f;
        bool autoRelease = false;
    };

    /** Sets the sample rate, clears levels and program memory and sets the
        fixed-rate program-memory coefficients. */
    void prepare (double newSampleRate);

    /** Installs the given character's ballistics coefficients for the next sub-block. */
    void startBlock (const BallisticsSpec& spec);

    /** Advances one sample with the input level and this detector's previous
        gain reduction (0 or negative dB); returns the detector output in dB. */
    float step (float levelDb, float previousGainReductionDb) noexcept
    {
        const float level = std::clamp (levelDb, -100.0f, 40.0f);

        if (mode == 1)
        {
            fastDb = level + (fastDb - level) * (fastDb < level ? attackCoeff : fastReleaseCoeff);
            slowDb = level + (slowDb - level) * (slowDb < level ? attackCoeff : slowReleaseCoeff);
            const float out = 0.55f * fastDb + 0.45f * slowDb;

            const float target = previousGainReductionDb <= 0.0f ? -previousGainReductionDb : 0.0f;
            memoryDb = target + (memoryDb - target) * (target > memoryDb ? memoryRiseCoeff : memoryFallCoeff);
            return out;
        }

        envelopeDb = level + (envelopeDb - level) * (envelopeDb < level ? attackCoeff : releaseCoeff);

        const float target = previousGainReductionDb < -0.5f ? 1.0f : 0.0f;
        density = target + (density - target) * (target > density ? densityRiseCoeff : densityFallCoeff);
        return envelopeDb;
    }

    double sampleRate = 44100.0;
    int mode = 3;
    float envelopeDb = -100.0f;
    float fastDb = -100.0f;
    float slowDb = -100.0f;
    float density = 0.0f;
    float memoryDb = 0.0f;
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    float fastReleaseCoeff = 0.0f;
    float slowReleaseCoeff = 0.0f;
    float densityRiseCoeff = 0.0f;
    float densityFallCoeff = 0.0f;
    float memoryRiseCoeff = 0.0f;
    float memoryFallCoeff = 0.0f;

    /** The one-pole coefficient exp(-1 / (t * sampleRate)), or 0 for t <= 0. */
    float coefficientFor (double seconds) const noexcept;
};

} // namespace comp
