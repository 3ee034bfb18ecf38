#include "tools/render/SignalSource.h"

#include <FLAC/stream_decoder.h>

#include <array>
#include <cstring>

namespace morvane::render
{

BufferSource::BufferSource (juce::AudioBuffer<float> audioToPlay, double sampleRate)
    : audio (std::move (audioToPlay)), rate (sampleRate)
{
}

bool BufferSource::readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples)
{
    const int available = juce::jlimit (0, numSamples, audio.getNumSamples() - position);

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        destination.copyFrom (destChannel + ch, 0, audio, ch, position, available);
        destination.clear (destChannel + ch, available, numSamples - available);
    }

    position += available;
    return true;
}

ReaderSource::ReaderSource (std::unique_ptr<juce::AudioFormatReader> readerToUse)
    : reader (std::move (readerToUse))
{
    jassert (reader != nullptr);
}

bool ReaderSource::readNext (juce::AudioBuffer<float>& destination, int destChannel, int numSamples)
{
    // Pointers straight into the destination: the reader converts its samples
    // to float in place and fills whatever lies past the end with silence.
    std::array<float*, 2> channels{};
    const int numChannels = juce::jmin (getNumChannels(), static_cast<int> (channels.size()));

    for (int ch = 0; ch < numChannels; ++ch)
        channels[(size_t) ch] = destination.getWritePointer (destChannel + ch);

    const bool ok = reader->read (channels.data(), numChannels, position, numSamples);
    position += numSamples;
    return ok;
}

namespace
{
/** For a WAV or AIFF file: why its audio data ends before its header says it
    does (a file cut off in a copy or a download), or an empty string when the
    data is all there or the file is another format. JUCE's readers fill
    missing samples with silence, which would render a damaged file as if it
    were whole. */
juce::String findMissingAudio (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return {};

    const auto fileSize = in.getTotalLength();
    char id[4] = {};

    if (in.read (id, 4) != 4)
        return {};

    const bool riff = std::memcmp (id, "RIFF", 4) == 0;
    const bool form = std::memcmp (id, "FORM", 4) == 0;

    if (!riff && !form)
        return {}; // RF64, FLAC: not checked here

    in.readInt(); // the container's own size, often wrong in files that are otherwise fine
    in.read (id, 4);

    // Walk the chunks to the one that holds the samples.
    const char* dataId = riff ? "data" : "SSND";

    while (in.getPosition() + 8 <= fileSize)
    {
        char chunk[4] = {};
        in.read (chunk, 4);
        const auto size = static_cast<juce::int64> (
            static_cast<juce::uint32> (riff ? in.readInt() : in.readIntBigEndian()));
        const auto start = in.getPosition();

        if (std::memcmp (chunk, dataId, 4) == 0)
        {
            const auto available = fileSize - start;
            if (size > available)
                return "the file is cut short: its header announces " + juce::String (size) +
                       " bytes of audio, the file holds " + juce::String (available);
            return {};
        }

        // Chunks are padded to an even length.
        if (!in.setPosition (start + size + (size & 1)))
            break;
    }

    // The reader found the audio, so it is there by name; the file just ends
    // before it.
    return "the file is cut short: it ends before its audio begins";
}

/** For a FLAC file: whether every frame decodes and the frames hold as many
    samples as the stream's header announces. JUCE's FLAC reader, like its
    WAV reader, fills what it cannot decode with silence; so the file is
    decoded once here, with libFLAC itself (FLAC decodes at hundreds of times
    real time, so this costs little next to the render). */
juce::String findDamagedFlac (const juce::File& file)
{
    struct Scan
    {
        FLAC__uint64 announced = 0;
        FLAC__uint64 decoded = 0;
        juce::String error;
    } scan;

    auto* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr)
        return {};

    const auto status = FLAC__stream_decoder_init_file (
        decoder, file.getFullPathName().toRawUTF8(),
        [] (const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const[], void* context)
        {
            static_cast<Scan*> (context)->decoded += frame->header.blocksize;
            return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
        },
        [] (const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* context)
        {
            if (metadata->type == FLAC__METADATA_TYPE_STREAMINFO)
                static_cast<Scan*> (context)->announced = metadata->data.stream_info.total_samples;
        },
        [] (const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus error, void* context)
        {
            auto* s = static_cast<Scan*> (context);
            if (s->error.isNotEmpty())
                return;

            switch (error)
            {
                case FLAC__STREAM_DECODER_ERROR_STATUS_LOST_SYNC:
                    s->error = "the stream loses sync";
                    break;
                case FLAC__STREAM_DECODER_ERROR_STATUS_BAD_HEADER:
                    s->error = "a frame header is corrupt";
                    break;
                case FLAC__STREAM_DECODER_ERROR_STATUS_FRAME_CRC_MISMATCH:
                    s->error = "a frame fails its checksum";
                    break;
                default:
                    s->error = "a frame cannot be decoded";
                    break;
            }
        },
        &scan);

    if (status == FLAC__STREAM_DECODER_INIT_STATUS_OK)
        FLAC__stream_decoder_process_until_end_of_stream (decoder);

    FLAC__stream_decoder_finish (decoder);
    FLAC__stream_decoder_delete (decoder);

    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return {};

    // An announced length of 0 means "unknown" in FLAC.
    if (scan.announced > 0 && scan.decoded < scan.announced)
        return "the file is cut short: its header announces " + juce::String ((juce::int64) scan.announced) +
               " samples, only " + juce::String ((juce::int64) scan.decoded) + " are there";

    if (scan.error.isNotEmpty())
        return "the file is damaged: " + scan.error;

    return {};
}
} // namespace

void registerRenderFormats (juce::AudioFormatManager& manager)
{
    manager.registerFormat (new juce::WavAudioFormat(), true);
    manager.registerFormat (new juce::AiffAudioFormat(), false);
    manager.registerFormat (new juce::FlacAudioFormat(), false);
}

Outcome<std::unique_ptr<SignalSource>> openAudioFile (const juce::String& path, const juce::String& role)
{
    using Result = Outcome<std::unique_ptr<SignalSource>>;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    if (file.isDirectory())
        return Result::failure ("cannot read " + role + " " + quoted (path) + ": it is a folder");

    if (!file.existsAsFile())
        return Result::failure ("cannot read " + role + " " + quoted (path) + ": no such file");

    juce::AudioFormatManager manager;
    registerRenderFormats (manager);

    // Opened from a stream, not by extension: a FLAC named .wav still loads,
    // and a text file named .wav is refused here rather than half-read later.
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return Result::failure ("cannot read " + role + " " + quoted (path) +
                                ": permission denied or unreadable");

    std::unique_ptr<juce::AudioFormatReader> reader (manager.createReaderFor (std::move (stream)));

    if (reader == nullptr)
        return Result::failure ("cannot read " + role + " " + quoted (path) +
                                ": not a WAV, AIFF or FLAC file");

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return Result::failure (role + " " + quoted (path) + " has " + juce::String (reader->numChannels) +
                                " channels (only mono and stereo are supported)");

    if (reader->sampleRate <= 0.0)
        return Result::failure (role + " " + quoted (path) + " has no valid sample rate");

    const auto missing =
        reader->getFormatName() == "FLAC file" ? findDamagedFlac (file) : findMissingAudio (file);
    if (missing.isNotEmpty())
        return Result::failure ("cannot read " + role + " " + quoted (path) + ": " + missing);

    return Result::success (std::make_unique<ReaderSource> (std::move (reader)));
}

} // namespace morvane::render
