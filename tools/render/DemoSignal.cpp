#include "tools/render/DemoSignal.h"

#include <cmath>

namespace morvane::render
{

namespace
{
constexpr double bpm = 120.0;
constexpr double stepSeconds = 60.0 / bpm / 4.0; // one sixteenth note
constexpr int stepsPerBar = 16;
constexpr int bars = 2;
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** Adds one voice, sample by sample, from a start time for a duration;
    voice (t, channel) returns the sample at t seconds after the onset. */
template <typename Voice>
void addVoice (juce::AudioBuffer<float>& buffer, double sampleRate, double startSeconds,
               double durationSeconds, Voice&& voice)
{
    const int first = static_cast<int> (std::lround (startSeconds * sampleRate));
    const int last = juce::jmin (buffer.getNumSamples(),
                                 first + static_cast<int> (std::lround (durationSeconds * sampleRate)));

    for (int i = first; i < last; ++i)
    {
        const double t = (i - first) / sampleRate;
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.addSample (ch, i, static_cast<float> (voice (t, ch)));
    }
}

/** A kick: a sine swept down from about 120 Hz to 45 Hz with a short click. */
void addKick (juce::AudioBuffer<float>& buffer, double sampleRate, double start, juce::Random& random)
{
    double phase = 0.0;

    // The phase advances once per sample frame, on the first channel, and
    // both channels share it.
    addVoice (buffer, sampleRate, start, 0.45,
              [&] (double t, int ch)
              {
                  if (ch == 0)
                      phase += twoPi * (45.0 + 75.0 * std::exp (-t / 0.03)) / sampleRate;

                  const double body = std::sin (phase) * std::exp (-t / 0.18);
                  const double click = t < 0.002 ? (random.nextDouble() * 2.0 - 1.0) * 0.15 : 0.0;
                  return 0.55 * body + click;
              });
}

/** A snare: a 185 Hz body under a noise burst, the noise drawn separately
    for each channel so the hit has some width. */
void addSnare (juce::AudioBuffer<float>& buffer, double sampleRate, double start, juce::Random& random)
{
    addVoice (buffer, sampleRate, start, 0.35,
              [&] (double t, int)
              {
                  const double body = 0.35 * std::sin (twoPi * 185.0 * t) * std::exp (-t / 0.05);
                  const double noise = 0.3 * (random.nextDouble() * 2.0 - 1.0) * std::exp (-t / 0.09);
                  return body + noise;
              });
}

/** A hat: differentiated white noise (all top end), leaning to the right. */
void addHat (juce::AudioBuffer<float>& buffer, double sampleRate, double start, bool open,
             juce::Random& random)
{
    double previous[2] = { 0.0, 0.0 };
    const double decay = open ? 0.2 : 0.025;

    addVoice (buffer, sampleRate, start, open ? 0.6 : 0.12,
              [&] (double t, int ch)
              {
                  const double white = random.nextDouble() * 2.0 - 1.0;
                  const double bright = 0.5 * (white - previous[ch]);
                  previous[ch] = white;
                  const double pan = ch == 0 ? 0.7 : 1.0;
                  return 0.3 * pan * bright * std::exp (-t / decay);
              });
}

/** A bass note: the first five harmonics of a sawtooth with a quick
    attack and release, so a note starts and ends without a click. */
void addBassNote (juce::AudioBuffer<float>& buffer, double sampleRate, double start, double length,
                  double frequency)
{
    addVoice (buffer, sampleRate, start, length,
              [&] (double t, int)
              {
                  double saw = 0.0;
                  for (int harmonic = 1; harmonic <= 5; ++harmonic)
                      saw += std::sin (twoPi * frequency * harmonic * t) / harmonic;

                  const double attack = juce::jmin (1.0, t / 0.005);
                  const double release = juce::jmin (1.0, (length - t) / 0.02);
                  const double decay = 0.6 + 0.4 * std::exp (-t / 0.1);
                  return 0.5 * saw * attack * juce::jmax (0.0, release) * decay;
              });
}
/** A pad chord: three soft sawtooth voices (four harmonics each) that swell
    in and out over a bar, detuned a little between the channels so the pad
    is wide where the drums and bass sit in the middle. */
void addPadChord (juce::AudioBuffer<float>& buffer, double sampleRate, double start, double length,
                  const double (&frequencies)[3])
{
    addVoice (buffer, sampleRate, start, length,
              [&] (double t, int ch)
              {
                  const double detune = ch == 0 ? 0.998 : 1.002;
                  double chord = 0.0;
                  for (const auto frequency : frequencies)
                      for (int harmonic = 1; harmonic <= 4; ++harmonic)
                          chord +=
                              std::sin (twoPi * frequency * detune * harmonic * t) / (harmonic * harmonic);

                  const double swell = std::sin (juce::MathConstants<double>::pi * t / length);
                  return 0.2 * chord * swell;
              });
}
} // namespace

juce::AudioBuffer<float> makeDemoSignal (double sampleRate)
{
    const int numSamples = static_cast<int> (std::lround (demoSignalSeconds * sampleRate));
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();

    juce::Random random (0x4d6f7276);

    // One sixteenth-note grid per bar; the second bar varies the kick.
    const int kickSteps[bars][3] = { { 0, 8, 11 }, { 0, 6, 8 } };
    const int snareSteps[] = { 4, 12 };
    // E minor, then C major, one chord a bar, in Hz.
    const double padChords[bars][3] = { { 164.8, 196.0, 246.9 }, { 130.8, 164.8, 196.0 } };
    // E1, E1, G1, A1 ... as eighth notes, in Hz.
    const double bassLine[bars][8] = { { 41.2, 41.2, 49.0, 41.2, 55.0, 41.2, 49.0, 36.7 },
                                       { 41.2, 41.2, 49.0, 41.2, 61.7, 55.0, 49.0, 49.0 } };

    for (int bar = 0; bar < bars; ++bar)
    {
        const double barStart = bar * stepsPerBar * stepSeconds;

        addPadChord (buffer, sampleRate, barStart, stepsPerBar * stepSeconds, padChords[bar]);

        for (int note = 0; note < 8; ++note)
            addBassNote (buffer, sampleRate, barStart + note * 2 * stepSeconds, 2 * stepSeconds * 0.9,
                         bassLine[bar][note]);

        for (const auto step : kickSteps[bar])
            addKick (buffer, sampleRate, barStart + step * stepSeconds, random);

        for (const auto step : snareSteps)
            addSnare (buffer, sampleRate, barStart + step * stepSeconds, random);

        for (int step = 0; step < stepsPerBar; step += 2)
            addHat (buffer, sampleRate, barStart + step * stepSeconds, step == 14, random);
    }

    // A mix bus leaves headroom: the loop peaks at demoPeakDb (its RMS sits
    // near the -18 dBFS that studios line up to), so that what the factory
    // programs add stays below full scale. The most is Bass - Tube Warm's
    // automatic makeup, about 10 dB, which its slow attack lets the first
    // milliseconds of a hit keep: about 6.5 dB on the loop's peaks.
    if (const auto peak = buffer.getMagnitude (0, numSamples); peak > 0.0f)
        buffer.applyGain (juce::Decibels::decibelsToGain (demoPeakDb) / peak);

    return buffer;
}

} // namespace morvane::render
