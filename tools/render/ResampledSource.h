#pragma once

#include "tools/render/SignalSource.h"

#include <memory>
#include <vector>

namespace morvane::render
{

/** Streams another source at a different sample rate.

    A windowed-sinc interpolator (Kaiser window, 48 zero crossings each side)
    whose cutoff sits just under the lower of the two Nyquist frequencies, so
    downsampling filters out what the new rate cannot hold instead of folding
    it back. It looks ahead into the source, so it adds no delay: sample n of
    the output lies at time n / targetRate of the input. The length becomes
    the source length scaled by the rate ratio, rounded to the nearest sample. */
class ResampledSource final : public SignalSource
{
public:
    ResampledSource (std::unique_ptr<SignalSource> source, double targetRate);

    int getNumChannels() const override { return source->getNumChannels(); }
    double getSampleRate() const override { return targetRate; }
    juce::int64 getLengthInSamples() const override { return length; }
    bool readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples) override;

private:
    float kernelAt (double distance) const noexcept;
    bool fillWindowUpTo (juce::int64 lastNeededInput);

    std::unique_ptr<SignalSource> source;
    double targetRate;
    double step;      // input samples per output sample
    double halfWidth; // kernel reach each side, in input samples
    juce::int64 length;

    std::vector<float> kernelTable;  // kernel from distance 0 to halfWidth, tableResolution points per sample
    juce::AudioBuffer<float> window; // input samples from windowStart on
    juce::int64 windowStart = 0;
    int windowCount = 0;
    juce::int64 outputPosition = 0;
    std::vector<float> taps;

    static constexpr int zeroCrossings = 48;
    static constexpr int tableResolution = 256;
};

} // namespace morvane::render
