#pragma once

#include "tools/render/Outcome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace morvane::render
{

/** Audio read once, front to back, in blocks of any length. Past its end a
    source yields silence, which is how a short sidechain is padded. */
class SignalSource
{
public:
    virtual ~SignalSource() = default;

    virtual int getNumChannels() const = 0;
    virtual double getSampleRate() const = 0;
    virtual juce::int64 getLengthInSamples() const = 0;

    /** Writes the next numSamples of every channel of this source into
        destination, channels from destChannel on, samples from 0. Returns
        false when the underlying file cannot be read. */
    virtual bool readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples) = 0;
};

/** A source that plays a buffer it owns (the demo signal). */
class BufferSource final : public SignalSource
{
public:
    BufferSource (juce::AudioBuffer<float> audio, double sampleRate);

    int getNumChannels() const override { return audio.getNumChannels(); }
    double getSampleRate() const override { return rate; }
    juce::int64 getLengthInSamples() const override { return audio.getNumSamples(); }
    bool readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples) override;

private:
    juce::AudioBuffer<float> audio;
    double rate;
    int position = 0;
};

/** A source that streams an audio file, so long files never sit in memory whole. */
class ReaderSource final : public SignalSource
{
public:
    explicit ReaderSource (std::unique_ptr<juce::AudioFormatReader> reader);

    int getNumChannels() const override { return static_cast<int> (reader->numChannels); }
    double getSampleRate() const override { return reader->sampleRate; }
    juce::int64 getLengthInSamples() const override { return reader->lengthInSamples; }
    bool readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples) override;

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 position = 0;
};

/** Opens a WAV, AIFF or FLAC file for streaming. `role` ("input",
    "sidechain") names the file in the one-line error: missing, a folder,
    not audio, or with more than two channels. */
Outcome<std::unique_ptr<SignalSource>> openAudioFile (const juce::String& path, const juce::String& role);

/** The formats the renderer reads and writes: WAV, AIFF and FLAC. */
void registerRenderFormats (juce::AudioFormatManager& manager);

} // namespace morvane::render
