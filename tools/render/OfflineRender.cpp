/*
 * Runs the processor over an input file or the demo signal the way a host would, writes the
 * result, and formats the closing summary. renderOffline validates options and paths, brings both
 * sources to one render rate, and sets the bus layout and prepares the processor before it creates
 * the temporary output. Each block is read into one shared buffer, with sidechain channels after
 * the main ones, then processed in place, metered and written. The temporary file replaces the
 * target only after the stream reports no error.
 */
#include "tools/render/OfflineRender.h"

#include "tools/render/DemoSignal.h"
#include "tools/render/OutputWriter.h"
#include "tools/render/ProcessorSetup.h"
#include "tools/render/ResampledSource.h"
#include "tools/render/SignalSource.h"

#include "plugin/PluginProcessor.h"

#include <cstdio>

namespace morvane::render
{

namespace
{
juce::AudioChannelSet channelSetFor (int numChannels)
{
    // Any count other than one asks for stereo; setBusesLayout below decides whether that is
    // accepted.
    return numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

/** Brings a source to the render rate when it is not already there. */
std::unique_ptr<SignalSource> atRate (std::unique_ptr<SignalSource> source, double rate)
{
    // Rates are compared exactly; any difference wraps the source in a ResampledSource that owns
    // it.
    if (source->getSampleRate() == rate)
        return source;

    return std::make_unique<ResampledSource> (std::move (source), rate);
}

juce::String checkOutputTarget (const juce::File& target, const juce::String& path)
{
    // An empty result means the target is usable; otherwise the result is the first problem found,
    // as a message.
    if (target.isDirectory())
        return "cannot write output " + quoted (path) + ": it is a folder";

    if (!target.getParentDirectory().isDirectory())
        return "cannot write output " + quoted (path) + ": folder " +
               quoted (target.getParentDirectory().getFullPathName()) + " does not exist";

    return {};
}

juce::String levelLine (const char* label, float peakDb, float rmsDb)
{
    // Values get one decimal and are right-aligned in 12 characters after an 8-character label,
    // matching the header row in formatReport.
    auto db = [] (float value) { return (juce::String (value, 1) + " dBFS").paddedLeft (' ', 12); };
    return juce::String (label).paddedRight (' ', 8) + db (peakDb) + db (rmsDb) + "\n";
}
} // namespace

Outcome<RenderReport> renderOffline (const RenderOptions& options, const RenderProgress& progress)
{
    using Result = Outcome<RenderReport>;

    RenderReport report;
    CompressorAudioProcessor processor;

    // Program and parameters are resolved before any file is opened, so a bad setting fails
    // without touching the disk.
    if (const auto configured = configureProcessor (processor, options); configured.failed())
        return Result::failure (configured.getErrorMessage());

    if (options.program.isNotEmpty())
        report.programName = processor.getProgramName (processor.getCurrentProgram());

    // The input decides the render rate unless one was asked for.
    std::unique_ptr<SignalSource> input;

    if (options.inputPath.isEmpty())
    {
        // The demo signal is made at the render rate, so atRate below leaves it unwrapped.
        const double rate = options.sampleRate.value_or (RenderOptions::defaultSampleRate);
        input = std::make_unique<BufferSource> (makeDemoSignal (rate), rate);
        report.inputDescription = "demo signal";
    }
    else
    {
        auto opened = openAudioFile (options.inputPath, "input");
        if (!opened)
            return Result::failure (opened.error());

        input = std::move (opened.value());
        report.inputDescription = options.inputPath;

        // With zero samples the block loop would never run, so the input is refused here.
        if (input->getLengthInSamples() <= 0)
            return Result::failure ("input " + quoted (options.inputPath) + " holds no audio");
    }

    report.inputFileRate = input->getSampleRate();
    // A requested rate overrides the file's: a 44100 Hz file rendered at 48000 is resampled, and
    // inputFileRate keeps 44100 for the summary.
    report.sampleRate = options.sampleRate.value_or (input->getSampleRate());
    input = atRate (std::move (input), report.sampleRate);

    std::unique_ptr<SignalSource> sidechain;

    if (options.sidechainPath.isNotEmpty())
    {
        auto opened = openAudioFile (options.sidechainPath, "sidechain");
        if (!opened)
            return Result::failure (opened.error());

        // The sidechain is brought to the render rate rather than kept at its own, so its samples
        // line up with the input's.
        sidechain = atRate (std::move (opened.value()), report.sampleRate);
        report.sidechainChannels = sidechain->getNumChannels();
    }

    // A relative path is resolved against the working directory; an absolute one stands as it is.
    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);
    if (const auto problem = checkOutputTarget (target, options.outputPath); problem.isNotEmpty())
        return Result::failure (problem);

    // These checks run before the temporary file exists, so a rejected format leaves nothing on
    // disk.
    if (!isSupportedOutputExtension (options.outputPath))
        return Result::failure ("unsupported output format for " + quoted (options.outputPath) +
                                " (use .wav, .aif, .aiff or .flac)");

    if (const auto problem = checkSampleFormatFor (options.outputPath, options.sampleFormat);
        problem.isNotEmpty())
        return Result::failure (problem);

    // The bus layout a host would offer: the main bus as wide as the input,
    // the sidechain bus only when there is something to feed it.
    report.numChannels = input->getNumChannels();
    report.blockSize = options.blockSize;
    report.outputPath = options.outputPath;
    report.sampleFormat = options.sampleFormat;

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSetFor (report.numChannels));
    // Without a sidechain the second input bus is disabled and sidechainChannels stays 0, which
    // keeps the block buffer at the main width.
    layout.inputBuses.add (sidechain != nullptr ? channelSetFor (report.sidechainChannels)
                                                : juce::AudioChannelSet::disabled());
    layout.outputBuses.add (channelSetFor (report.numChannels));

    if (!processor.setBusesLayout (layout))
        return Result::failure (
            "the processor refused a " + juce::String (report.numChannels) + "-channel layout" +
            (sidechain != nullptr
                 ? " with a " + juce::String (report.sidechainChannels) + "-channel sidechain"
                 : juce::String()));

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (report.sampleRate, options.blockSize);
    processor.prepareToPlay (report.sampleRate, options.blockSize);

    // From here on the temporary file exists; its destructor removes it on
    // every early return below.
    juce::TemporaryFile temporary (target);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* fileStream = nullptr; // owned by the writer once it exists
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return Result::failure ("cannot write output " + quoted (options.outputPath) +
                                    ": the folder is not writable");

        auto created = createOutputWriter (target, stream.get(), report.sampleRate, report.numChannels,
                                           options.sampleFormat);
        if (!created)
            return Result::failure ("cannot write output " + quoted (options.outputPath) + ": " +
                                    created.error());

        writer = std::move (created.value());
        // The writer now owns the stream; on the failure returns above, the unique_ptr deletes it
        // instead.
        fileStream = stream.release();
    }

    const auto total = input->getLengthInSamples();
    // Sidechain channels follow the main ones, in the order of the processor's input buses.
    const int bufferChannels = report.numChannels + report.sidechainChannels;
    juce::AudioBuffer<float> block (bufferChannels, options.blockSize);
    juce::MidiBuffer midi;

    for (juce::int64 done = 0; done < total;)
    {
        // Every block is blockSize long except possibly the last: 1000 samples in blocks of 512
        // give 512, then 488.
        const auto n = static_cast<int> (juce::jmin ((juce::int64) options.blockSize, total - done));

        // A view of the first n samples, as a host hands over a short block.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), bufferChannels, n);

        if (!input->readNext (view, 0, n))
            return Result::failure ("cannot read input " + quoted (options.inputPath) + " at sample " +
                                    juce::String (done));

        if (sidechain != nullptr && !sidechain->readNext (view, report.numChannels, n))
            return Result::failure ("cannot read sidechain " + quoted (options.sidechainPath) +
                                    " at sample " + juce::String (done));

        // The block is processed in place: afterwards the first numChannels channels hold the
        // output.
        processor.processBlock (view, midi);
        // Meters are read after each block with its true length n, so a short last block weighs
        // less.
        report.meters.addBlock (processor.engine.meters, n);
        ++report.numBlocks;

        // Only the main channels are written; the sidechain channels of the buffer are left out.
        if (!writer->writeFromFloatArrays (view.getArrayOfReadPointers(), report.numChannels, n))
            return Result::failure ("cannot write output " + quoted (options.outputPath) + " (disk full?)");

        done += n;

        // For example, 24000 of 96000 samples at 48000 Hz reports 0.25 and 2.0 s. A false return
        // aborts the render, and the temporary file goes with it.
        if (progress && !progress (static_cast<double> (done) / static_cast<double> (total),
                                   static_cast<double> (total) / report.sampleRate))
            return Result::failure ("interrupted; no output written");
    }

    processor.releaseResources();

    // Destroying the writer finishes the file (headers, FLAC's last frame).
    // A stream that failed on the way (a full disk) must not replace the target.
    fileStream->flush();
    const bool streamFailed = fileStream->getStatus().failed();
    // The writer also deletes fileStream, which must not be used after this.
    writer.reset();

    if (streamFailed)
        return Result::failure ("cannot write output " + quoted (options.outputPath) + " (disk full?)");

    // rename() replaces the target in one step, so a reader never sees half a file.
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(),
                     target.getFullPathName().toRawUTF8()) != 0)
        return Result::failure ("cannot replace output " + quoted (options.outputPath));

    return Result::success (std::move (report));
}

juce::String formatReport (const RenderReport& report)
{
    const auto& m = report.meters;
    const auto seconds = static_cast<double> (m.getNumSamples()) / report.sampleRate;

    juce::String text;
    text << "rendered " << report.inputDescription << " -> " << report.outputPath << "\n";
    text << "  " << juce::String (seconds, 3) << " s, " << m.getNumSamples() << " samples, "
         << (report.numChannels == 1 ? "mono" : "stereo") << ", " << juce::String (report.sampleRate, 0)
         << " Hz";

    // A demo signal is made at the render rate, so it never gets this note.
    if (report.inputFileRate != report.sampleRate)
        text << " (resampled from " << juce::String (report.inputFileRate, 0) << " Hz)";

    text << ", " << report.numBlocks << " blocks of " << report.blockSize << ", "
         << describeSampleFormat (report.sampleFormat) << "\n";

    if (report.programName.isNotEmpty())
        text << "  program: " << report.programName << "\n";

    if (report.sidechainChannels > 0)
        text << "  sidechain: " << (report.sidechainChannels == 1 ? "mono" : "stereo") << "\n";

    // An empty 8-character label cell keeps the headings above the columns levelLine writes.
    text << "\n"
         << juce::String().paddedRight (' ', 8) << juce::String ("peak").paddedLeft (' ', 12)
         << juce::String ("RMS").paddedLeft (' ', 12) << "\n";
    text << levelLine ("input", m.getInputPeakDb(), m.getInputRmsDb());
    text << levelLine ("output", m.getOutputPeakDb(), m.getOutputRmsDb());
    text << "largest gain reduction: " << juce::String (m.getLargestGainReductionDb(), 1) << " dB\n";

    if (const auto note = clipNote (report); note.isNotEmpty())
        text << "note: " << note << "\n";

    return text;
}

juce::String clipNote (const RenderReport& report)
{
    const auto peak = report.meters.getOutputPeakDb();

    // At or below 0 dBFS nothing went over full scale and there is no note; +1.3 dBFS gives one.
    if (peak <= 0.0f)
        return {};

    const auto over = "the output peaks at +" + juce::String (peak, 1) + " dBFS";

    // Only float files keep samples above full scale, so for them the advice is to lower the
    // level, not to change format.
    if (report.sampleFormat == SampleFormat::float32)
        return over + "; the 32-bit float file keeps it whole, turn it down before playing it";

    return over + " and is clipped in the " + describeSampleFormat (report.sampleFormat) +
           " file; render with --bits 32f (WAV or AIFF) to keep it whole, or lower output=";
}

} // namespace morvane::render
