#include "tools/render/ResampledSource.h"

#include <cmath>
#include <cstring>

namespace morvane::render
{

namespace
{
/** The zeroth-order modified Bessel function, for the Kaiser window. */
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64 && term > sum * 1.0e-14; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

// About 90 dB of stopband: below the 24-bit file's noise floor for any
// sensible programme level, at a modest number of taps.
constexpr double kaiserBeta = 9.0;

// Passband edge as a share of the lower Nyquist frequency; the transition
// band lies between it and Nyquist.
constexpr double cutoffShare = 0.95;
} // namespace

ResampledSource::ResampledSource (std::unique_ptr<SignalSource> sourceToUse, double rate)
    : source (std::move (sourceToUse)), targetRate (rate), step (source->getSampleRate() / rate),
      halfWidth (0.0),
      length (static_cast<juce::int64> (
          std::llround (static_cast<double> (source->getLengthInSamples()) * rate / source->getSampleRate())))
{
    // Cutoff in cycles per input sample (0.5 is the input's Nyquist). When
    // downsampling it follows the output's Nyquist, and the kernel widens in
    // proportion so that it keeps the same number of zero crossings.
    const double cutoff = 0.5 * cutoffShare * juce::jmin (1.0, 1.0 / step);
    halfWidth = zeroCrossings / (2.0 * cutoff);

    const int tableSize = static_cast<int> (std::ceil (halfWidth * tableResolution)) + 2;
    kernelTable.resize (static_cast<size_t> (tableSize), 0.0f);
    const double windowNorm = besselI0 (kaiserBeta);

    for (int i = 0; i < tableSize; ++i)
    {
        const double x = static_cast<double> (i) / tableResolution;
        if (x >= halfWidth)
            break;

        const double arg = juce::MathConstants<double>::pi * 2.0 * cutoff * x;
        const double sinc = x == 0.0 ? 1.0 : std::sin (arg) / arg;
        const double r = x / halfWidth;
        const double kaiser = besselI0 (kaiserBeta * std::sqrt (1.0 - r * r)) / windowNorm;
        kernelTable[(size_t) i] = static_cast<float> (2.0 * cutoff * sinc * kaiser);
    }
}

float ResampledSource::kernelAt (double distance) const noexcept
{
    const double position = std::abs (distance) * tableResolution;
    const auto index = static_cast<size_t> (position);

    if (index + 1 >= kernelTable.size())
        return 0.0f;

    const auto fraction = static_cast<float> (position - static_cast<double> (index));
    return kernelTable[index] + fraction * (kernelTable[index + 1] - kernelTable[index]);
}

bool ResampledSource::fillWindowUpTo (juce::int64 lastNeededInput)
{
    const int numChannels = getNumChannels();
    const auto needed = static_cast<int> (lastNeededInput - (windowStart + windowCount) + 1);

    if (needed <= 0)
        return true;

    if (window.getNumSamples() < windowCount + needed)
        window.setSize (numChannels, windowCount + needed, true, false, true);

    juce::AudioBuffer<float> tail (window.getArrayOfWritePointers(), numChannels, windowCount, needed);
    const bool ok = source->readNext (tail, 0, needed);
    windowCount += needed;
    return ok;
}

bool ResampledSource::readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples)
{
    const int numChannels = getNumChannels();

    if (numSamples <= 0)
        return true;

    const double firstTime = static_cast<double> (outputPosition) * step;
    const double lastTime = static_cast<double> (outputPosition + numSamples - 1) * step;

    // Forget input that no sample of this block reaches any more, then read
    // ahead as far as the last one does. Input before time 0 counts as silence.
    const auto firstNeeded =
        juce::jmax ((juce::int64) 0, static_cast<juce::int64> (std::floor (firstTime - halfWidth)));
    const auto lastNeeded = static_cast<juce::int64> (std::floor (lastTime + halfWidth)) + 1;

    if (firstNeeded > windowStart)
    {
        const auto drop =
            static_cast<int> (juce::jmin ((juce::int64) windowCount, firstNeeded - windowStart));
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* data = window.getWritePointer (ch);
            std::memmove (data, data + drop, sizeof (float) * static_cast<size_t> (windowCount - drop));
        }
        windowCount -= drop;
        windowStart += drop;
    }

    if (!fillWindowUpTo (lastNeeded))
        return false;

    for (int i = 0; i < numSamples; ++i)
    {
        const double time = static_cast<double> (outputPosition + i) * step;
        const auto first =
            juce::jmax (windowStart, static_cast<juce::int64> (std::floor (time - halfWidth)) + 1);
        const auto last = static_cast<juce::int64> (std::floor (time + halfWidth));
        const auto numTaps = static_cast<size_t> (juce::jmax ((juce::int64) 0, last - first + 1));

        // The weights depend only on the time, so both channels share them.
        taps.resize (numTaps);
        for (size_t t = 0; t < numTaps; ++t)
            taps[t] = kernelAt (time - static_cast<double> (first + static_cast<juce::int64> (t)));

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* input = window.getReadPointer (ch) + (first - windowStart);
            double sum = 0.0;

            for (size_t t = 0; t < numTaps; ++t)
                sum += static_cast<double> (input[t]) * taps[t];

            destination.setSample (destChannel + ch, i, static_cast<float> (sum));
        }
    }

    outputPosition += numSamples;
    return true;
}

} // namespace morvane::render
