#pragma once

#include "plugin/EngineParams.h"
#include "tests/reference/LevelDetector.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

namespace comp::reference::character
{

/** Maps a 0..100 position onto base * factor^fraction (the base alone below 0). */
inline float timeOnRange (float base, float factor, float position) noexcept
{
    const float fraction = position * 0.01f;
    if (fraction < 0.0f)
        return base;
    return base * std::pow (factor, std::min (1.0f, fraction));
}

/** The ballistics of the current character for one sub-block. */
inline LevelDetector::BallisticsSpec ballisticsFor (const EngineParams& p) noexcept
{
    LevelDetector::BallisticsSpec spec;
    spec.mode = p.mode;
    spec.autoRelease = p.autoRelease;

    switch (p.mode)
    {
        case mode::fet:
            spec.attackSeconds = timeOnRange (0.00002f, 40.0f, p.attack);
            spec.releaseSeconds = timeOnRange (0.05f, 22.0f, p.release);
            if (p.fetRatio == fetRatioAll)
            {
                spec.attackSeconds *= 0.7f;
                spec.releaseSeconds *= 0.6f;
            }
            break;
        case mode::opto:
            spec.attackSeconds = 0.01f;
            spec.releaseSeconds = 0.06f;
            break;
        case mode::tube:
            spec.attackSeconds = timeOnRange (0.0005f, 600.0f, p.attack);
            spec.releaseSeconds = timeOnRange (0.005f, 2000.0f, p.release);
            break;
        case mode::clean:
            spec.attackSeconds = timeOnRange (0.00002f, 15000.001f, p.attack);
            spec.releaseSeconds = timeOnRange (0.005f, 800.0f, p.release);
            break;
        default:
            spec.attackSeconds = 0.01f;
            spec.releaseSeconds = 0.2f;
            break;
    }

    return spec;
}

/** Soft-knee static curve: reduction in dB (0 or negative) for an overshoot o,
    knee width w and slope s = 1 - 1/R. */
inline float kneeCurve (float o, float w, float s) noexcept
{
    if (2.0f * o < -w)
        return 0.0f;
    if (2.0f * o > w)
        return -s * o;
    const float t = o + w * 0.5f;
    return -s * t * t / (2.0f * w);
}

inline float fetRatioValue (int fetRatio) noexcept
{
    switch (fetRatio)
    {
        case 1:
            return 8.0f;
        case 2:
            return 12.0f;
        case 3:
            return 20.0f;
        case 4:
            return 16.0f;
        default:
            return 4.0f;
    }
}

/** Automatic makeup gain in dB for Tube and Clean; 0 elsewhere or when off. */
inline float makeupDb (const EngineParams& p) noexcept
{
    if (!p.autoGain || (p.mode != mode::tube && p.mode != mode::clean))
        return 0.0f;

    float r = p.ratio;
    if (p.mode == mode::tube && !p.legacyTubeMakeup)
        r = std::clamp (r, 1.5f, 10.0f);
    r = std::max (1.0001f, r);
    return std::clamp (-0.5f * p.threshold * (1.0f - 1.0f / r), 0.0f, 24.0f);
}

//==============================================================================
/** One character's settings resolved once per sub-block, so that the sample
    loop neither switches on the character nor divides by a setting. Mode is a
    compile-time character (-1 for an unknown one: no reduction, no colour).
    gainComputer and colour below apply it to a single sample. */
template <int Mode>
struct Kernel
{
    explicit Kernel (const EngineParams& p) noexcept
    {
        switch (Mode)
        {
            case mode::fet:
                offset = 20.0f;
                knee = p.fetRatio == fetRatioAll ? 10.0f : 3.0f;
                slope = 1.0f - 1.0f / fetRatioValue (p.fetRatio);
                driveBase = 0.25f + 0.02f * std::max (0.0f, p.input);
                drivePerDb = 0.015f;
                driveScale = p.fetRatio == fetRatioAll ? 2.5f : 1.0f;
                break;
            case mode::opto:
                offset = 10.0f;
                knee = 12.0f;
                driveBase = 0.12f;
                drivePerDb = 0.008f;
                break;
            case mode::tube:
                offset = -p.threshold;
                knee = 10.0f;
                slope = 1.0f - 1.0f / std::max (1.0001f, std::clamp (p.ratio, 1.5f, 10.0f));
                driveBase = 0.2f;
                drivePerDb = 0.012f;
                break;
            case mode::clean:
                offset = -p.threshold;
                knee = p.knee;
                slope = 1.0f - 1.0f / std::max (1.0001f, p.ratio);
                hardKnee = p.knee < 0.01f;
                break;
            default:
                break;
        }
    }

    /** Reduction in dB (0 or negative) for a detector output in dB. */
    float reduction (float detectorDb) const noexcept
    {
        if constexpr (Mode < 0 || Mode > 3)
        {
            return 0.0f;
        }
        else
        {
            const float o = detectorDb + offset;
            float s = slope;
            if constexpr (Mode == mode::opto)
            {
                const float pos = std::max (0.0f, o);
                s = 1.0f - 1.0f / std::max (1.0001f, 2.0f + 3.0f * pos / (pos + 15.0f));
            }
            if constexpr (Mode == mode::clean)
            {
                if (hardKnee)
                    return o > 0.0f ? -s * o : 0.0f;
            }
            return kneeCurve (o, knee, s);
        }
    }

    /** The colour stage for a gain-reduced sample y reduced by reductionDb. */
    float shape (float y, float reductionDb) const noexcept
    {
        if constexpr (Mode < 0 || Mode >= mode::clean)
        {
            juce::ignoreUnused (reductionDb);
            return y;
        }
        else
        {
            const float d = std::min (3.0f, (driveBase + drivePerDb * reductionDb) * driveScale);
            if (d <= 0.0f)
                return y;
            const float yc = std::clamp (y, -8.0f, 8.0f);
            if constexpr (Mode == mode::fet)
            {
                // The squared term tilts the curve: even harmonics that grow with drive.
                const float k = std::max (0.05f, 0.5f * d);
                return std::tanh (k * (yc + 0.08f * d * yc * yc)) / k;
            }
            else
            {
                // A biased curve for the valve-like characters; subtracting the
                // bias's own image keeps silence at zero.
                const float k = std::max (0.05f, d * (Mode == mode::opto ? 0.3f : 0.45f));
                return (std::tanh (k * (yc + 0.15f)) - std::tanh (0.15f * k)) / k;
            }
        }
    }

    float offset = 0.0f, knee = 0.0f, slope = 0.0f;
    bool hardKnee = false;
    float driveBase = 0.0f, drivePerDb = 0.0f, driveScale = 1.0f;
};

/** The character's gain computer: detector output in dB -> reduction in dB
    (0 or negative). One sample's worth of the per-sub-block kernel. */
inline float gainComputer (const EngineParams& p, float detectorDb) noexcept
{
    switch (p.mode)
    {
        case mode::fet:
            return Kernel<mode::fet> (p).reduction (detectorDb);
        case mode::opto:
            return Kernel<mode::opto> (p).reduction (detectorDb);
        case mode::tube:
            return Kernel<mode::tube> (p).reduction (detectorDb);
        case mode::clean:
            return Kernel<mode::clean> (p).reduction (detectorDb);
        default:
            return 0.0f;
    }
}

/** The colour stage: shapes a gain-reduced sample y that is being reduced by
    reductionDb (>= 0). Silence stays silence in every character; Clean passes
    the sample through untouched. */
inline float colour (const EngineParams& p, float y, float reductionDb) noexcept
{
    switch (p.mode)
    {
        case mode::fet:
            return Kernel<mode::fet> (p).shape (y, reductionDb);
        case mode::opto:
            return Kernel<mode::opto> (p).shape (y, reductionDb);
        case mode::tube:
            return Kernel<mode::tube> (p).shape (y, reductionDb);
        default:
            return y;
    }
}

} // namespace comp::reference::character
