/*
 * Runs a compressor in place on the first one or two channels of a block. process() cuts the host
 * block into sub-blocks no longer than the work buffer that prepare() sized, and processSubBlock
 * cleans the input and keeps a dry copy. It also picks the detector source, updates the filter,
 * detector ballistics and smoother targets once per sub-block, and then dispatches to a runSamples
 * instance specialised by character mode and channel count. runSamples copies detector, reduction,
 * feedback and smoother state into locals, works sample by sample, and writes everything back, so
 * state carries from one sub-block to the next. Peaks and sums of squares gather across all
 * sub-blocks and become the meter readings at the end of process(), which needs prepare() to have
 * run first.
 */
#include "tests/reference/CompressorEngine.h"

#include "tests/reference/CharacterModels.h"

#include <cmath>

namespace comp::reference
{

namespace
{
// Replaces NaN and infinities with zero, so they do not reach the filter, the detectors or the
// host buffer.
inline float sanitised (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// Magnitude in dB, floored at -100, and zero goes straight to the floor: 0.5 gives about -6.02 dB,
// and 1e-6 would give -120, which is clamped to -100.
inline float levelDb (float x) noexcept
{
    return x != 0.0f ? std::max (-100.0f, 20.0f * std::log10 (std::abs (x))) : -100.0f;
}

inline float gainFromDb (float db) noexcept
{
    // Inverse of levelDb, except that -100 dB and below mean silence (gain 0) rather than 1e-5.
    return db > -100.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}

// Double-precision variant for the meter accumulators; a non-positive magnitude has no logarithm,
// so it maps to the floor.
inline float toDbFloored (double magnitude) noexcept
{
    if (magnitude <= 0.0)
        return -100.0f;
    return std::max (-100.0f, static_cast<float> (20.0 * std::log10 (magnitude)));
}
} // namespace

CompressorEngine::CompressorEngine()
{
    // The high-pass type is set before the first prepare(), and prepare() sets it again.
    scFilter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
}

void CompressorEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    // A non-positive rate falls back to 44100, so coefficients and smoother step counts stay
    // finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;

    // At least one sample, so getMaximumSubBlock() is never zero and the loop in process() always
    // advances.
    const int samples = juce::jmax (1, maximumBlockSize);
    // Reallocates only when the shape changes, so repeated prepare() calls with the same size keep
    // the buffer.
    if (dryBuffer.getNumChannels() != 2 || dryBuffer.getNumSamples() != samples)
        dryBuffer.setSize (2, samples);

    for (auto* detector : { &detectorL, &detectorR, &detectorLink })
        detector->prepare (sampleRate);

    // Prepared for two channels, matching the channel indices 0 and 1 that readChannel passes to
    // processSample.
    scFilter.prepare ({ sampleRate, static_cast<juce::uint32> (samples), 2 });
    scFilter.setType (juce::dsp::StateVariableTPTFilterType::highpass);
    // 20 Hz is only the starting cutoff; processSubBlock changes it only when scHpf is above 21.
    scFilter.setCutoffFrequency (20.0f);
    scFilter.reset();

    // Ramp lengths are 20 ms for the gains and mix and 10 ms for the wet crossfade; at 48000 Hz
    // that is 960 and 480 steps.
    const int gainSteps = static_cast<int> (std::floor (0.02 * sampleRate));
    const int wetSteps = static_cast<int> (std::floor (0.01 * sampleRate));

    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &mixSmoother })
        smoother->reset (gainSteps);
    wetSmoother.reset (wetSteps);

    for (auto* smoother : { &inputGainSmoother, &outputGainSmoother, &mixSmoother, &wetSmoother })
        smoother->setCurrentAndTargetValue (1.0f);

    // Clears the reduction and feedback history, so the first sample is detected as coming from
    // silence.
    lastGrL = lastGrR = lastGrLink = 0.0f;
    feedbackL = feedbackR = 0.0f;
}

void CompressorEngine::process (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>* sidechain,
                                const EngineParams& params) noexcept
{
    // Channels beyond the second pass through untouched.
    const int numChannels = juce::jmin (2, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    // An empty block resets the meters to the floor with no reduction and leaves all signal state
    // alone.
    if (numSamples <= 0 || numChannels <= 0)
    {
        meters.set (-100.0f, -100.0f, -100.0f, -100.0f, 0.0f);
        return;
    }

    // The dry buffer holds exactly one sub-block, so its length bounds each slice.
    const int maxSubBlock = getMaximumSubBlock();
    Accumulators acc;

    for (int start = 0; start < numSamples;)
    {
        const int n = juce::jmin (maxSubBlock, numSamples - start);
        processSubBlock (buffer, start, n, numChannels, sidechain, params, acc);
        start += n;
    }

    // RMS is taken over every channel and sample of the whole host block; for example, 2 channels
    // of 512 samples give a count of 1024.
    const double count = static_cast<double> (numChannels) * numSamples;
    meters.set (toDbFloored (acc.inputPeak), toDbFloored (std::sqrt (acc.inputSquares / count)),
                toDbFloored (acc.outputPeak), toDbFloored (std::sqrt (acc.outputSquares / count)),
                juce::jmax (0.0f, acc.largestReduction));
}

void CompressorEngine::processSubBlock (juce::AudioBuffer<float>& buffer, int start, int n, int numChannels,
                                        const juce::AudioBuffer<float>* sidechain, const EngineParams& params,
                                        Accumulators& acc) noexcept
{
    // A local copy: the compiler can then keep the settings in registers, since
    // no write to the audio buffers can alias it.
    const EngineParams p = params;

    // 1. The sidechain counts only where it covers this sub-block.
    const bool sidechainCovers = sidechain != nullptr && sidechain->getNumSamples() >= start + n;
    // Uses at most two sidechain channels, and 0 when the sidechain is absent or too short, which
    // also keeps external off below.
    const int sidechainChannels = sidechainCovers ? juce::jmin (2, sidechain->getNumChannels()) : 0;

    // 2, 3. Sanitise in place, then keep the dry input for mix and bypass.
    for (int ch = 0; ch < numChannels; ++ch)
    {
        // The output pointer is offset to the sub-block start, but the dry buffer is indexed from
        // 0 because it holds only this sub-block.
        auto* data = buffer.getWritePointer (ch, start);
        auto* dry = dryBuffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
        {
            // Cleaning comes first, so the dry copy used for mix and bypass is the cleaned signal
            // too.
            data[i] = sanitised (data[i]);
            dry[i] = data[i];
        }
    }

    // 4. External sidechain selection.
    const bool external = sidechainCovers && p.extSc && sidechainChannels > 0;
    // A mono sidechain feeds both sides, because the right pointer falls back to channel 0.
    const float* scLeft = external ? sidechain->getReadPointer (0, start) : nullptr;
    const float* scRight =
        external ? sidechain->getReadPointer (sidechainChannels > 1 ? 1 : 0, start) : nullptr;

    // 5. Per-sub-block settings.
    const float optoOffset = p.mode == mode::opto ? p.peakReduction * 0.3f : 0.0f;
    // Ballistics come from the parameters and are applied to all three detectors only at sub-block
    // boundaries.
    const auto spec = character::ballisticsFor (p);
    detectorL.startBlock (spec);
    detectorR.startBlock (spec);
    detectorLink.startBlock (spec);

    // A value of 21 Hz or below turns the filter off; above that, the cutoff is clamped to 21–500
    // Hz.
    const bool filterOn = p.scHpf > 21.0f;
    if (filterOn)
        scFilter.setCutoffFrequency (juce::jmin (500.0f, juce::jmax (21.0f, p.scHpf)));

    // Converts input dB to linear, with -100 dB and below giving 0.
    inputGainSmoother.setTargetValue (p.input > -100.0f ? std::pow (10.0f, p.input / 20.0f) : 0.0f);
    // Makeup and output gain add in dB before conversion: makeup 4 dB with output -2 dB gives 2
    // dB, about 1.26 linear.
    const float outputDb = character::makeupDb (p) + p.output;
    outputGainSmoother.setTargetValue (outputDb > -100.0f ? std::pow (10.0f, outputDb / 20.0f) : 0.0f);
    // Converts the mix percentage to a fraction, 100 being fully processed.
    mixSmoother.setTargetValue (p.mix * 0.01f);
    // Bypass ramps wet to 0 over the 10 ms set in prepare(), so it crossfades instead of jumping.
    wetSmoother.setTargetValue (p.bypass ? 0.0f : 1.0f);
    // Link is clamped to 0..1: 0 keeps each channel's own reduction, and 1 uses the linked one.
    const float linkAmount = juce::jlimit (0.0f, 1.0f, p.link * 0.01f);

    SubBlock sb;
    sb.n = n;
    // dryBuffer always has two channels, so this pointer is valid in mono, though only the stereo
    // instances read it.
    sb.dryL = dryBuffer.getReadPointer (0);
    sb.dryR = dryBuffer.getReadPointer (1);
    sb.outL = buffer.getWritePointer (0, start);
    // Null in mono, where only the stereo instances write through outR.
    sb.outR = numChannels == 2 ? buffer.getWritePointer (1, start) : nullptr;
    sb.scLeft = scLeft;
    sb.scRight = scRight;
    sb.external = external;
    sb.filterOn = filterOn;
    sb.listen = p.scListen;
    sb.optoOffset = optoOffset;
    sb.linkAmount = linkAmount;

    // 6. Sample loop, specialised for the character and the channel count.
    const bool stereo = numChannels == 2;
    // Mode values outside the four named characters run Kernel<-1>.
    switch (p.mode)
    {
        case mode::fet:
            stereo ? runSamples<mode::fet, true> (sb, p, acc) : runSamples<mode::fet, false> (sb, p, acc);
            break;
        case mode::opto:
            stereo ? runSamples<mode::opto, true> (sb, p, acc) : runSamples<mode::opto, false> (sb, p, acc);
            break;
        case mode::tube:
            stereo ? runSamples<mode::tube, true> (sb, p, acc) : runSamples<mode::tube, false> (sb, p, acc);
            break;
        case mode::clean:
            stereo ? runSamples<mode::clean, true> (sb, p, acc) : runSamples<mode::clean, false> (sb, p, acc);
            break;
        default:
            stereo ? runSamples<-1, true> (sb, p, acc) : runSamples<-1, false> (sb, p, acc);
            break;
    }
}

template <int Mode, bool Stereo>
void CompressorEngine::runSamples (const SubBlock& sb, const EngineParams& p,
                                   Accumulators& accumulators) noexcept
{
    // The kernel is built once per sub-block from the local parameter copy.
    const character::Kernel<Mode> kernel (p);

    // Everything the loop updates lives in locals for its duration: the output
    // buffers are plain floats, and writes through them would otherwise force
    // the compiler to reload and store engine members on every sample.
    auto detL = detectorL, detR = detectorR, detLink = detectorLink;
    // These copies must be written back after the loop, or the next sub-block would restart from
    // the old state.
    float grL = lastGrL, grR = lastGrR, grLink = lastGrLink;
    float fbL = feedbackL, fbR = feedbackR;
    auto gainIn = inputGainSmoother, gainOut = outputGainSmoother, mixer = mixSmoother, wet = wetSmoother;
    // The accumulators are copied in and written back, so the totals keep growing across
    // sub-blocks.
    Accumulators acc = accumulators;

    // One channel's input side: the dry sample, it after input gain, the
    // detector signal (sidechain, the input, or the channel's own last output)
    // after the optional high-pass, and its level; the input meters see x.
    auto readChannel = [&] (float x, float gIn, float feedback, const float* sc, int i, int channel) noexcept
    {
        ChannelInput in;
        in.x = x;
        in.xin = gIn * x;
        // With external off, Clean detects the gain-staged input, while the other modes detect the
        // channel's previous shaped output.
        float d = sb.external ? sc[i] : (Mode == mode::clean ? in.xin : feedback);
        d = sanitised (d);
        // The filter member is used directly rather than copied, so its state persists without
        // write-back.
        if (sb.filterOn)
            d = scFilter.processSample (channel, d);
        in.d = d;
        // The opto offset adds 0.3 dB per unit of peakReduction to the detected level;
        // peakReduction 50 adds 15 dB.
        in.level = levelDb (d) + sb.optoOffset;
        // The input meters see x before input gain.
        acc.inputSquares += static_cast<double> (x) * x;
        acc.inputPeak = std::max (acc.inputPeak, std::abs (x));
        return in;
    };

    auto finishChannel =
        [&] (const ChannelInput& in, float gr, float& feedback, float gOut, float m, float w) noexcept
    {
        const float x = in.x;
        // Blends the channel's reduction toward the linked one; gr -6, grLink -10 and link 0.5
        // give -8 dB.
        const float geff = gr + (grLink - gr) * sb.linkAmount;
        const float y = in.xin * gainFromDb (geff);
        // The shaped sample becomes this channel's detector input for the next sample, and the
        // kernel receives the reduction as positive dB.
        feedback = kernel.shape (y, -geff);

        // Listen outputs the filtered detector signal; otherwise m fades from dry x (0) to
        // output-gained wet (1).
        float o = sb.listen ? in.d : x + m * (gOut * feedback - x);
        // The wet ramp crossfades toward dry x for bypass, including over listen, and a final
        // clean keeps non-finite values out of the host buffer.
        o = sanitised (x + w * (o - x));

        acc.largestReduction = std::max (acc.largestReduction, -geff);
        acc.outputSquares += static_cast<double> (o) * o;
        acc.outputPeak = std::max (acc.outputPeak, std::abs (o));
        return o;
    };

    for (int i = 0; i < sb.n; ++i)
    {
        // Each smoother advances once per sample and is shared by both channels, so they ramp
        // together.
        const float gIn = gainIn.getNextValue();
        const float gOut = gainOut.getNextValue();
        const float m = mixer.getNextValue();
        const float w = wet.getNextValue();

        const auto left = readChannel (sb.dryL[i], gIn, fbL, sb.scLeft, i, 0);
        ChannelInput right;
        if constexpr (Stereo)
            right = readChannel (sb.dryR[i], gIn, fbR, sb.scRight, i, 1);

        // The linked detector follows the louder channel, and in mono it uses left alone.
        const float linked = Stereo ? std::max (left.level, right.level) : left.level;
        grLink = kernel.reduction (detLink.step (linked, grLink));

        // grLink is updated before either channel, so both blend with this sample's linked value.
        grL = kernel.reduction (detL.step (left.level, grL));
        sb.outL[i] = finishChannel (left, grL, fbL, gOut, m, w);

        if constexpr (Stereo)
        {
            grR = kernel.reduction (detR.step (right.level, grR));
            sb.outR[i] = finishChannel (right, grR, fbR, gOut, m, w);
        }
    }

    detectorL = detL;
    detectorR = detR;
    detectorLink = detLink;
    lastGrL = grL;
    lastGrR = grR;
    lastGrLink = grLink;
    feedbackL = fbL;
    feedbackR = fbR;
    inputGainSmoother = gainIn;
    outputGainSmoother = gainOut;
    mixSmoother = mixer;
    wetSmoother = wet;
    accumulators = acc;
}

} // namespace comp::reference
