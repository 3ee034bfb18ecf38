#include "tests/reference/LevelDetector.h"

#include <cmath>

namespace comp::reference
{

void LevelDetector::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    envelopeDb = -100.0f;
    fastDb = -100.0f;
    slowDb = -100.0f;
    density = 0.0f;
    memoryDb = 0.0f;

    // Program memory moves at fixed rates, so these depend on the sample rate alone.
    densityRiseCoeff = coefficientFor (0.08);
    densityFallCoeff = coefficientFor (0.4);
    memoryRiseCoeff = coefficientFor (0.5);
    memoryFallCoeff = coefficientFor (6.0);
}

float LevelDetector::coefficientFor (double seconds) const noexcept
{
    if (seconds <= 0.0)
        return 0.0f;

    return static_cast<float> (std::exp (-1.0 / (seconds * sampleRate)));
}

void LevelDetector::startBlock (const BallisticsSpec& spec)
{
    mode = spec.mode;

    bool setsSingleStageRelease = true;
    float releaseTime = spec.releaseSeconds;

    switch (mode)
    {
        case 0:
            attackCoeff = coefficientFor (spec.attackSeconds);
            // FET release always follows the program: faster when idle, slower
            // while it keeps compressing.
            releaseTime = (density * 1.2f + 0.4f) * spec.releaseSeconds;
            break;

        case 1:
            // The optical cell has its own fixed times; the slow stage recovers
            // more slowly the more reduction it has been through.
            attackCoeff = coefficientFor (0.01);
            fastReleaseCoeff = coefficientFor (0.06);
            slowReleaseCoeff = coefficientFor (1.0 + 4.0 * std::clamp (memoryDb / 15.0f, 0.0f, 1.0f));
            setsSingleStageRelease = false;
            break;

        case 2:
            attackCoeff = coefficientFor (spec.attackSeconds);
            break;

        case 3:
            attackCoeff = coefficientFor (spec.attackSeconds);
            if (spec.autoRelease)
                releaseTime = (density * 1.2f + 0.3f) * 0.25f;
            break;

        default:
            setsSingleStageRelease = false;
            break;
    }

    if (setsSingleStageRelease)
        releaseCoeff = coefficientFor (releaseTime);
}

} // namespace comp::reference
