/*
 * Chooses and builds the writer for the output file from its extension and sample format. Float
 * AIFF goes to a local AudioFormatWriter that streams big-endian IEEE floats and writes its AIFF-C
 * header twice: empty at construction, and with the frame count on destruction. Everything else
 * goes to a JUCE format from registerRenderFormats. createOutputWriter repeats
 * checkSampleFormatFor, so a float FLAC request fails before any writer exists.
 */
#include "tools/render/OutputWriter.h"

#include "tools/render/SignalSource.h"

#include <cmath>
#include <cstring>

namespace morvane::render
{

namespace
{
/** AIFF-C with 32-bit IEEE float samples ('fl32', big-endian), the float form
    of AIFF that JUCE, sox and the common DAWs read. The header is written at
    the start with no length and again, with the length, when the writer is
    destroyed, as JUCE's own writers do. */
class FloatAiffWriter final : public juce::AudioFormatWriter
{
public:
    FloatAiffWriter (juce::OutputStream* out, double rate, unsigned int channels)
        : juce::AudioFormatWriter (out, "AIFF-C", rate, channels, 32)
    {
        usesFloatingPointData = true;
        // The header is later rewritten here, so a stream that already held data is patched where
        // the header began, not at zero.
        headerPosition = out->getPosition();
        writeHeader();
    }

    ~FloatAiffWriter() override
    {
        // Four-byte samples keep every chunk at an even length; no pad byte.
        if (output != nullptr)
        {
            output->flush();
            // If the stream cannot seek back, the first header, with zero frames, stays.
            if (output->setPosition (headerPosition))
                writeHeader();
            output->flush();
        }
    }

    bool write (const int** data, int numSamples) override
    {
        // AudioFormatWriter hands float data over as int pointers when
        // usesFloatingPointData is set.
        const auto** channels = reinterpret_cast<const float**> (data);
        // One interleaved frame, four bytes per channel, sent with one write per sample frame.
        juce::HeapBlock<char> frame ((size_t) numChannels * 4);

        for (int i = 0; i < numSamples; ++i)
        {
            for (unsigned int ch = 0; ch < numChannels; ++ch)
            {
                // A null channel pointer writes silence.
                const float sample = channels[ch] != nullptr ? channels[ch][i] : 0.0f;
                uint32_t bits = 0;
                // memcpy copies the float's bit pattern into an integer without aliasing the
                // types.
                std::memcpy (&bits, &sample, sizeof (bits));
                auto* bytes = frame.getData() + ch * 4;
                // Most significant byte first: b = 0 takes bits 24 to 31, as big-endian AIFF
                // needs.
                for (int b = 0; b < 4; ++b)
                    bytes[b] = static_cast<char> ((bits >> (24 - 8 * b)) & 0xff);
            }

            if (!output->write (frame.getData(), (size_t) numChannels * 4))
                return false;
        }

        // Counted only after the whole block went out; the destructor's header uses it.
        framesWritten += (juce::uint64) numSamples;
        return true;
    }

private:
    void writeHeader()
    {
        const auto dataBytes = framesWritten * numChannels * 4;
        static constexpr char compressionName[] = "32-bit float"; // a Pascal string, padded to even length
        // Channels 2, frames 4, bits 2, rate 10 and compression type 4, then the name's length
        // byte, its 12 characters and a pad byte: 36 in all.
        const int commSize = 2 + 4 + 2 + 10 + 4 + 1 + 12 + 1;
        // Counts everything after FORM's size field: the AIFC tag, FVER and COMM with their 8-byte
        // headers, and SSND's header, offset and block size before the samples.
        const auto formSize = 4 + (8 + 4) + (8 + commSize) + (8 + 8 + dataBytes);

        output->write ("FORM", 4);
        output->writeIntBigEndian ((int) formSize);
        output->write ("AIFC", 4);

        output->write ("FVER", 4);
        output->writeIntBigEndian (4);
        output->writeIntBigEndian ((int) 0xA2805140); // AIFF-C version 1

        output->write ("COMM", 4);
        output->writeIntBigEndian (commSize);
        output->writeShortBigEndian ((short) numChannels);
        output->writeIntBigEndian ((int) framesWritten);
        output->writeShortBigEndian (32);
        writeExtended (sampleRate);
        output->write ("fl32", 4);
        output->writeByte ((char) (sizeof (compressionName) - 1));
        output->write (compressionName, sizeof (compressionName) - 1);
        output->writeByte (0);

        output->write ("SSND", 4);
        // SSND's size includes the offset and block-size fields as well as the samples.
        output->writeIntBigEndian ((int) (8 + dataBytes));
        output->writeIntBigEndian (0); // offset
        output->writeIntBigEndian (0); // block size
    }

    /** The sample rate as an 80-bit IEEE extended number, as AIFF stores it. */
    void writeExtended (double value)
    {
        char bytes[10] = {};

        // A zero or negative rate leaves all ten bytes zero.
        if (value > 0.0)
        {
            int exponent = 0;
            const double mantissa =
                std::frexp (value, &exponent); // value = mantissa * 2^exponent, 0.5 <= m < 1
            // frexp gives a mantissa in [0.5, 1) where the extended format uses [1, 2), hence
            // exponent - 1; 44100 = 0.6729 · 2^16 gives 16398.
            const auto biased = static_cast<uint16_t> (exponent - 1 + 16383);
            // Scaled by 2^64 the mantissa lies in [2^63, 2^64), so it fits 64 bits with the
            // explicit top bit set.
            const auto bits = static_cast<uint64_t> (std::ldexp (mantissa, 64));

            bytes[0] = static_cast<char> (biased >> 8);
            bytes[1] = static_cast<char> (biased & 0xff);
            for (int i = 0; i < 8; ++i)
                bytes[2 + i] = static_cast<char> ((bits >> (56 - 8 * i)) & 0xff);
        }

        output->write (bytes, sizeof (bytes));
    }

    juce::int64 headerPosition = 0;
    juce::uint64 framesWritten = 0;
};

bool isFlac (const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath (path).getFileExtension().equalsIgnoreCase (".flac");
}

bool isAiff (const juce::String& path)
{
    // Both extension checks ignore case, so .FLAC or .AIF match too.
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension().toLowerCase();
    return extension == ".aif" || extension == ".aiff";
}
} // namespace

juce::String describeSampleFormat (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::int16:
            return "16-bit";
        case SampleFormat::int24:
            return "24-bit";
        case SampleFormat::float32:
            return "32-bit float";
    }

    return {};
}

juce::String checkSampleFormatFor (const juce::String& outputPath, SampleFormat format)
{
    if (format == SampleFormat::float32 && isFlac (outputPath))
        return "FLAC holds integer samples only; write " + quoted (outputPath) +
               " with --bits 16 or 24, or use .wav or .aiff for --bits 32f";

    return {};
}

Outcome<std::unique_ptr<juce::AudioFormatWriter>> createOutputWriter (const juce::File& target,
                                                                      juce::OutputStream* stream,
                                                                      double sampleRate, int numChannels,
                                                                      SampleFormat format)
{
    using Result = Outcome<std::unique_ptr<juce::AudioFormatWriter>>;
    const auto path = target.getFullPathName();

    if (const auto problem = checkSampleFormatFor (path, format); problem.isNotEmpty())
        return Result::failure (problem);

    // Only float AIFF takes the local writer; float WAV falls through to JUCE's WAV writer.
    if (format == SampleFormat::float32 && isAiff (path))
        return Result::success (
            std::make_unique<FloatAiffWriter> (stream, sampleRate, static_cast<unsigned int> (numChannels)));

    juce::AudioFormatManager formats;
    registerRenderFormats (formats);
    // The format is looked up from the target's extension, so the temporary file's own name plays
    // no part.
    auto* audioFormat = formats.findFormatForFileExtension (target.getFileExtension());
    if (audioFormat == nullptr)
        return Result::failure ("unsupported output format for " + quoted (path));

    // JUCE's WAV writer stores 32-bit samples as IEEE float.
    const int bits = format == SampleFormat::int16 ? 16 : format == SampleFormat::int24 ? 24 : 32;
    std::unique_ptr<juce::AudioFormatWriter> writer (audioFormat->createWriterFor (
        stream, sampleRate, static_cast<unsigned int> (numChannels), bits, {}, 0));

    // The message names channels, rate and format, since any of them may be what the format
    // declined.
    if (writer == nullptr)
        return Result::failure (audioFormat->getFormatName() + " cannot hold " + juce::String (numChannels) +
                                " channels at " + juce::String (sampleRate) + " Hz in " +
                                describeSampleFormat (format) + " samples");

    return Result::success (std::move (writer));
}

} // namespace morvane::render
