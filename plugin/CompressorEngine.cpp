#include "plugin/CompressorEngine.h"

#include "plugin/CharacterModels.h"

#include <cmath>
#include <limits>

namespace comp
{

namespace
{
inline float sanitised (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

inline float toDbFloored (double magnitude) noexcept
{
    if (magnitude <= 0.0)
        return -100.0f;
    return std::max (-100.0f, static_cast<float> (20.0 * std::log10 (magnitude)));
}
template <int Mode>
lanes::CharacterSettings settingsOf (const EngineParams& p) noexcept
{
    const character::Kernel<Mode> k (p);
    lanes::CharacterSettings c;
    c.mode = Mode;
    c.offset = k.offset;
    c.knee = k.knee;
    c.slope = k.slope;
    c.hardKnee = k.hardKnee;
    c.driveBase = k.driveBase;
    c.drivePerDb = k.drivePerDb;
    c.driveScale = k.driveScale;
    return c;
}

lanes::CharacterSettings characterSettingsFor (const EngineParams& p) noexcept
{
    switch (p.mode)
    {
        case mode::fet:
            return settingsOf<mode::fet> (p);
        case mode::opto:
            return settingsOf<mode::opto> (p);
        case mode::tube:
            return settingsOf<mode::tube> (p);
        case mode::clean:
            return settingsOf<mode::clean> (p);
        default:
            return settingsOf<-1> (p);
    }
}

/** A bound on every argument of the colour stage in this sub-block (k xin gain
    and u in FET, v and a in Opto and Tube): the detector outputs cannot exceed the larger of their
    state and the loudest level they hear (feedbackBound, the colour stage's
    output bound, plus the Opto offset), which bounds the reduction, hence the
    drive and k; with |xin| <= the input bound, |k xin gain| <= k X. */
float colourArgumentBound (const EngineParams& p, const lanes::SubBlockJob& job, float feedbackBound,
                           float detectorMax) noexcept
{
    const auto& c = job.character;
    const float inputBound = job.inputBound;
    if (!std::isfinite (inputBound) || !std::isfinite (feedbackBound) || !std::isfinite (detectorMax))
        return std::numeric_limits<float>::infinity();

    const float heard = 20.0f * std::log10 (feedbackBound + 1.0e-30f) + job.optoOffset;
    const float overshoot = std::min (40.0f, std::max (heard, detectorMax)) + c.offset;
    // Above the knee the reduction is at most slope x overshoot, inside it at
    // most slope x W / 2; the Opto slope is below 0.8 and its knee 12 dB.
    const float reductionMax = p.mode == mode::opto ? 0.8f * std::max (overshoot, 6.0f)
                                                    : c.slope * std::max (overshoot, 0.5f * c.knee);

    const float kScale = p.mode == mode::fet ? 0.5f : (p.mode == mode::opto ? 0.3f : 0.45f);
    float kMax =
        std::min (3.0f * kScale, kScale * (c.driveBase + c.drivePerDb * reductionMax) * c.driveScale);
    kMax = std::max (0.05f, kMax);

    const float kx = kMax * inputBound;
    if (p.mode == mode::fet)
        return std::max (kx, kx * (1.0f + 0.16f * kx));
    return kMax * (inputBound + 0.15f);
}

/** The detector members the sample loop carries in lanes. */
constexpr float LevelDetector::*laneMembers[] = {
    &LevelDetector::envelopeDb,       &LevelDetector::fastDb,           &LevelDetector::slowDb,
    &LevelDetector::density,          &LevelDetector::memoryDb,         &LevelDetector::attackCoeff,
    &LevelDetector::releaseCoeff,     &LevelDetector::fastReleaseCoeff, &LevelDetector::slowReleaseCoeff,
    &LevelDetector::densityRiseCoeff, &LevelDetector::densityFallCoeff, &LevelDetector::memoryRiseCoeff,
    &LevelDetector::memoryFallCoeff,
};

float (&laneArray (lanes::DetectorLanes& d, int index) noexcept)[4]
{
    float (*arrays[])[4] = { &d.envelopeDb,       &d.fastDb,           &d.slowDb,
                             &d.density,          &d.memoryDb,         &d.attackCoeff,
                             &d.releaseCoeff,     &d.fastReleaseCoeff, &d.slowReleaseCoeff,
                             &d.densityRiseCoeff, &d.densityFallCoeff, &d.memoryRiseCoeff,
                             &d.memoryFallCoeff };
    return *arrays[index];
}
} // namespace

CompressorEngine::CompressorEngine()
{
    useInstructionSet (lanes::bestIsa());
}

bool CompressorEngine::useInstructionSet (lanes::Isa newIsa) noexcept
{
    if (auto* function = lanes::subBlockFunctionFor (newIsa))
    {
        isa = newIsa;
        runSubBlock = function;
        return true;
    }
    return false;
}

void CompressorEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    const int samples = juce::jmax (1, maximumBlockSize);
    maximumSubBlock = samples;
    if (rampBuffer.getNumChannels() != 4 || rampBuffer.getNumSamples() != samples)
        rampBuffer.setSize (4, samples);

    for (auto* detector : { &detectorL, &detectorR, &detectorLink })
        detector->prepare (sampleRate);

    scFilter = {};
    setFilterCutoff (20.0f);

    const int gainSteps = static_cast<int> (std::floor (0.02 * sampleRate));
    const int wetSteps = static_cast<int> (std::floor (0.01 * sampleRate));

    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &mixSmoother })
        smoother->reset (gainSteps);
    wetSmoother.reset (wetSteps);

    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &mixSmoother, &wetSmoother })
        smoother->setCurrentAndTargetValue (1.0f);

    lastGrL = lastGrR = lastGrLink = 0.0f;
    feedbackL = feedbackR = 0.0f;
}

void CompressorEngine::setFilterCutoff (float cutoff) noexcept
{
    // The coefficients of a TPT state-variable filter (as juce::dsp's, in the
    // same precision): g = tan (pi fc / fs), R2 = 1 / resonance, h = 1 / (1 + R2 g + g^2).
    const float resonance = static_cast<float> (1.0 / std::sqrt (2.0));
    scFilter.g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoff / sampleRate));
    scFilter.r2 = static_cast<float> (1.0 / resonance);
    scFilter.h = static_cast<float> (1.0 / (1.0 + scFilter.r2 * scFilter.g + scFilter.g * scFilter.g));
}

void CompressorEngine::process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                                const EngineParams& params) noexcept
{
    const int numChannels = juce::jmin (2, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    if (numSamples <= 0 || numChannels <= 0)
    {
        meters.set (-100.0f, -100.0f, -100.0f, -100.0f, 0.0f);
        return;
    }

    const int maxSubBlock = getMaximumSubBlock();
    Accumulators acc;

    for (int start = 0; start < numSamples;)
    {
        const int n = juce::jmin (maxSubBlock, numSamples - start);
        processSubBlock (buffer, start, n, numChannels, sidechain, params, acc);
        start += n;
    }

    const double count = static_cast<double> (numChannels) * numSamples;
    meters.set (toDbFloored (acc.inputPeak), toDbFloored (std::sqrt (acc.inputSquares / count)),
                toDbFloored (acc.outputPeak), toDbFloored (std::sqrt (acc.outputSquares / count)),
                juce::jmax (0.0f, acc.largestReduction));
}

void CompressorEngine::packDetectors (bool stereo) noexcept
{
    const LevelDetector* detectors[] = { &detectorL, &detectorR, &detectorLink };
    for (int m = 0; m < static_cast<int> (std::size (laneMembers)); ++m)
    {
        auto& lanesOfMember = laneArray (detectorLanes, m);
        for (int lane = 0; lane < 3; ++lane)
            lanesOfMember[lane] = detectors[lane]->*laneMembers[m];
        lanesOfMember[3] = 0.0f;
    }
    detectorLanes.lastGr[0] = lastGrL;
    detectorLanes.lastGr[1] = lastGrR;
    detectorLanes.lastGr[2] = lastGrLink;
    detectorLanes.lastGr[3] = 0.0f;
    channelLanes.feedback[0] = feedbackL;
    channelLanes.feedback[1] = stereo ? feedbackR : 0.0f;
    channelLanes.feedback[2] = channelLanes.feedback[3] = 0.0f;
}

void CompressorEngine::unpackDetectors (bool stereo) noexcept
{
    // A mono sub-block leaves the right detector, its reduction and its
    // feedback sample as they were.
    LevelDetector* detectors[] = { &detectorL, &detectorR, &detectorLink };
    for (int m = 0; m < 5; ++m) // the levels and program memory; coefficients are not changed by the loop
    {
        auto& lanesOfMember = laneArray (detectorLanes, m);
        for (int lane = 0; lane < 3; ++lane)
            if (lane != 1 || stereo)
                detectors[lane]->*laneMembers[m] = lanesOfMember[lane];
    }
    lastGrL = detectorLanes.lastGr[0];
    lastGrLink = detectorLanes.lastGr[2];
    feedbackL = channelLanes.feedback[0];
    if (stereo)
    {
        lastGrR = detectorLanes.lastGr[1];
        feedbackR = channelLanes.feedback[1];
    }
}

void CompressorEngine::processSubBlock (juce::AudioBuffer<float>& buffer, int start, int n, int numChannels,
                                        const juce::AudioBuffer<float>* sidechain, const EngineParams& params,
                                        Accumulators& acc) noexcept
{
    const EngineParams p = params;

    // 1. The sidechain counts only where it covers this sub-block.
    const bool sidechainCovers = sidechain != nullptr && sidechain->getNumSamples() >= start + n;
    const int sidechainChannels = sidechainCovers ? juce::jmin (2, sidechain->getNumChannels()) : 0;

    // 2, 3. The loop reads each sample, sanitises it and keeps it as the dry
    // signal for mix and bypass before it writes the output in its place.
    // Here only the sub-block's peak is needed, as a bound for the colour
    // stage (non-finite samples become 0 in the loop; a NaN is skipped here,
    // an infinity makes the bound infinite).
    float subBlockPeak = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* data = buffer.getReadPointer (ch, start);
        float peaks[8] = {};
        int i = 0;
        for (; i + 8 <= n; i += 8)
            for (int k = 0; k < 8; ++k)
                peaks[k] = std::max (peaks[k], std::abs (data[i + k]));
        for (; i < n; ++i)
            peaks[0] = std::max (peaks[0], std::abs (data[i]));
        for (float peak : peaks)
            subBlockPeak = std::max (subBlockPeak, peak);
    }

    // 4. External sidechain selection.
    const bool external = sidechainCovers && p.extSc && sidechainChannels > 0;

    // 5. Per-sub-block settings.
    const bool stereo = numChannels == 2;
    const auto spec = character::ballisticsFor (p);
    detectorL.startBlock (spec);
    detectorR.startBlock (spec);
    detectorLink.startBlock (spec);

    lanes::SubBlockJob job;
    job.filterOn = p.scHpf > 21.0f;
    if (job.filterOn)
        setFilterCutoff (juce::jmin (500.0f, juce::jmax (21.0f, p.scHpf)));

    inputGainSmoother.setTargetValue (p.input > -100.0f ? std::pow (10.0f, p.input / 20.0f) : 0.0f);
    const float outputDb = character::makeupDb (p) + p.output;
    outputGainSmoother.setTargetValue (outputDb > -100.0f ? std::pow (10.0f, outputDb / 20.0f) : 0.0f);
    mixSmoother.setTargetValue (p.mix * 0.01f);
    wetSmoother.setTargetValue (p.bypass ? 0.0f : 1.0f);

    // The smoothed values: per sample while any of them ramps, else constant.
    float largestInputGain = 0.0f;
    if (inputGainSmoother.isSmoothing() || outputGainSmoother.isSmoothing() || mixSmoother.isSmoothing() ||
        wetSmoother.isSmoothing())
    {
        juce::SmoothedValue<float>* smoothers[] = { &inputGainSmoother, &outputGainSmoother, &mixSmoother,
                                                    &wetSmoother };
        for (int k = 0; k < 4; ++k)
        {
            auto* values = rampBuffer.getWritePointer (k);
            for (int i = 0; i < n; ++i)
                values[i] = smoothers[k]->getNextValue();
        }
        const float* gains = rampBuffer.getReadPointer (0);
        for (int i = 0; i < n; ++i)
            largestInputGain = std::max (largestInputGain, std::abs (gains[i]));
        job.gainIn = rampBuffer.getReadPointer (0);
        job.gainOut = rampBuffer.getReadPointer (1);
        job.mix = rampBuffer.getReadPointer (2);
        job.wet = rampBuffer.getReadPointer (3);
    }
    else
    {
        job.gainInConst = inputGainSmoother.getTargetValue();
        job.gainOutConst = outputGainSmoother.getTargetValue();
        job.mixConst = mixSmoother.getTargetValue();
        job.wetConst = wetSmoother.getTargetValue();
        largestInputGain = std::abs (job.gainInConst);
    }

    job.n = n;
    job.stereo = stereo;
    job.outL = buffer.getWritePointer (0, start);
    job.outR = stereo ? buffer.getWritePointer (1, start) : nullptr;
    if (external)
    {
        job.scLeft = sidechain->getReadPointer (0, start);
        job.scRight = sidechain->getReadPointer (sidechainChannels > 1 ? 1 : 0, start);
    }
    job.listen = p.scListen;
    job.optoOffset = p.mode == mode::opto ? p.peakReduction * 0.3f : 0.0f;
    job.linkAmount = juce::jlimit (0.0f, 1.0f, p.link * 0.01f);
    job.inputBound = subBlockPeak * largestInputGain;
    job.character = characterSettingsFor (p);

    // The colour stage's tanh argument is k (y + 0.08 drive y^2) in FET (k <= 1.5,
    // drive <= 3) and k (y + 0.15) in Opto (k <= 0.9) and Tube (k <= 1.35).
    {
        const float y = job.inputBound;
        const float argumentBound = p.mode == mode::fet ? 1.5f * (y + 0.24f * y * y)
                                                        : (p.mode == mode::opto ? 0.9f : 1.35f) * (y + 0.15f);
        job.smallColourArgument = argumentBound <= 3.99f;
    }

    // The colour stage's output is at most |y| (Opto, Tube) or |y| + 0.24 y^2
    // (FET) with |y| <= min (8, input bound); with the output carried in from
    // the last sub-block that bounds what the feedback detectors hear.
    if (p.mode >= mode::fet && p.mode <= mode::tube && !external && !job.filterOn)
    {
        const float y = std::min (8.0f, job.inputBound);
        const float colourBound = p.mode == mode::fet ? y + 0.24f * y * y : y;
        const float bound =
            std::max ({ colourBound, std::abs (feedbackL), stereo ? std::abs (feedbackR) : 0.0f });
        job.belowCeiling =
            std::isfinite (bound) && 20.0f * std::log10 (bound * 1.001f + 1.0e-30f) + job.optoOffset < 39.0f;
        float detectorMax = -100.0f;
        for (const auto* detector : { &detectorL, &detectorR, &detectorLink })
            detectorMax =
                std::max ({ detectorMax, p.mode == mode::opto ? std::max (detector->fastDb, detector->slowDb)
                                                              : detector->envelopeDb });
        const float argumentBound = colourArgumentBound (p, job, bound, detectorMax);
        job.levelBySeries = job.belowCeiling && job.smallColourArgument && argumentBound <= 0.98f;
        job.shortSeries = job.levelBySeries && argumentBound <= 0.49f;
    }

    // 6. The sample loop.
    packDetectors (stereo);
    lanes::MeterSums sums;
    runSubBlock (detectorLanes, scFilter, channelLanes, job, sums);
    unpackDetectors (stereo);

    acc.inputSquares += sums.inputSquares;
    acc.outputSquares += sums.outputSquares;
    acc.inputPeak = std::max (acc.inputPeak, sums.inputPeak);
    acc.outputPeak = std::max (acc.outputPeak, sums.outputPeak);
    acc.largestReduction = std::max (acc.largestReduction, sums.largestReduction);
}

} // namespace comp
