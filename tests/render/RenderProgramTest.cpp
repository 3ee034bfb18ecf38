// Runs the built morvane-render as a user would and checks what they see:
// exit codes, the messages, and the files left in the folder.

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The result of one run of the program: its exit code, which stays -1 when the program could not
// be started or did not finish in time, and everything it printed.
struct Run
{
    int exitCode = -1;
    juce::String output; // stdout and stderr together, as a terminal shows them
};

// Starts MORVANE_RENDER_EXE with the given arguments, reading stdout and stderr through one pipe,
// and waits up to two minutes. Output is read before waiting because readAllProcessOutput returns
// only once the process closes its output. A failed start or a timeout is recorded as a test
// failure and returns with exitCode -1; on a timeout the process is also killed.
Run runRender (const juce::StringArray& arguments)
{
    juce::StringArray command{ MORVANE_RENDER_EXE };
    command.addArray (arguments);

    juce::ChildProcess process;
    Run run;

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "could not start " << MORVANE_RENDER_EXE;
        return run;
    }

    run.output = process.readAllProcessOutput();
    if (!process.waitForProcessToFinish (120000))
    {
        ADD_FAILURE() << "morvane-render did not finish: " << command.joinIntoString (" ");
        process.kill();
        return run;
    }

    run.exitCode = static_cast<int> (process.getExitCode());
    return run;
}

// Opens the file with whichever of JUCE's basic formats recognises it. The result is null when
// none does, and the caller owns the reader.
std::unique_ptr<juce::AudioFormatReader> openReader (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

// Reads a whole file into a float buffer sized from the reader's channel count and length. An
// unreadable file counts as a test failure and yields an empty buffer, so the caller's size checks
// then fail instead of reading past the end.
juce::AudioBuffer<float> readAll (const juce::File& file)
{
    auto reader = openReader (file);
    juce::AudioBuffer<float> buffer;
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return buffer;
    }
    buffer.setSize (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
    return buffer;
}

/** A tone burst on every beat of a 120 BPM click: loud enough to compress,
    with gaps, and different per channel so a swap would show. */
juce::AudioBuffer<float> makeTestSignal (int numChannels, double rate, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // Samples per beat, half a second: 22050 at 44.1 kHz, which gives 120 beats a minute.
    const int beat = static_cast<int> (rate / 2.0);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            // Time since the last beat. It restarts the envelope, which decays with an 80 ms time
            // constant, while the sine itself runs on across beats.
            const double t = (i % beat) / rate;
            const double envelope = std::exp (-t / 0.08);
            // Channel 0 is at 220 Hz and every other channel at 330 Hz, so swapping the first two
            // channels changes the result.
            const double frequency = ch == 0 ? 220.0 : 330.0;
            buffer.setSample (
                ch, i,
                static_cast<float> (0.8 * envelope *
                                    std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate)));
        }

    return buffer;
}

void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& buffer, double rate)
{
    // Deleted first because a JUCE file output stream appends after any bytes already in the file.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    ASSERT_NE (stream, nullptr);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    // Once the writer exists it owns the stream, hence the release. Destroying the writer at the
    // end of the function completes the file.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

/** Writes a 16-bit stereo 44.1 kHz WAV of one second with the plain 44-byte
    header, keeping only its first keptBytes: a file cut off in a copy. */
void writeCutWav (const juce::File& file, int keptBytes)
{
    juce::MemoryOutputStream wav;
    // Built by hand so the header can promise a full second: 44100 frames × 2 channels × 2 bytes =
    // 176400 bytes. The RIFF size adds the 36 header bytes that follow it.
    const int dataBytes = 44100 * 2 * 2;
    wav.write ("RIFF", 4);
    wav.writeInt (36 + dataBytes);
    wav.write ("WAVEfmt ", 8);
    wav.writeInt (16);
    wav.writeShort (1); // PCM
    wav.writeShort (2);
    wav.writeInt (44100);
    // Byte rate of 44100 frames × 4 bytes, then a block align of 4 and 16 bits per sample.
    wav.writeInt (44100 * 4);
    wav.writeShort (4);
    wav.writeShort (16);
    wav.write ("data", 4);
    wav.writeInt (dataBytes);
    // One 16-bit value for every two data bytes, 88200 in all, interleaved across both channels.
    for (int i = 0; i < dataBytes / 2; ++i)
        wav.writeShort (static_cast<short> (8000.0 * std::sin (i * 0.05)));

    // Writes only the first keptBytes, capped at the stream's length. With 100 the file holds the
    // 44 header bytes and 56 bytes of audio, the figure the error test expects.
    ASSERT_TRUE (
        file.replaceWithData (wav.getData(), (size_t) juce::jmin (keptBytes, (int) wav.getDataSize())));
}

/** Keeps only the first keptBytes of a file. */
void cutFile (const juce::File& file, int keptBytes)
{
    // Loads the whole file, then rewrites it with only its first keptBytes. The caller must keep
    // keptBytes within the file's size.
    juce::MemoryBlock whole;
    ASSERT_TRUE (file.loadFileAsData (whole));
    ASSERT_TRUE (file.replaceWithData (whole.getData(), (size_t) keptBytes));
}

/** The numbers after a label in the summary, e.g. the peak and RMS of "input". */
std::vector<double> summaryNumbers (const juce::String& output, const juce::String& label)
{
    // Finds the first line that starts with the label and a space, then keeps only the tokens made
    // of digits, minus signs and dots that hold at least one digit, so words and units drop out.
    // For "input -6.0 dB peak -15.1 dB RMS" it returns {-6.0, -15.1}, while "-6.0dB" would be
    // dropped. With no matching line the result is empty, which the callers' size checks report.
    for (const auto& line : juce::StringArray::fromLines (output))
        if (line.startsWith (label + " "))
        {
            std::vector<double> numbers;
            for (const auto& token :
                 juce::StringArray::fromTokens (line.fromFirstOccurrenceOf (label, false, false), false))
                if (token.containsOnly ("-.0123456789") && token.containsAnyOf ("0123456789"))
                    numbers.push_back (token.getDoubleValue());
            return numbers;
        }

    return {};
}

/** The folder's file names, sorted and joined, so a failure shows the list. */
juce::String fileNames (const juce::File& folder)
{
    juce::StringArray names;
    // Lists files and folders directly inside the folder, not in subfolders. The case-sensitive
    // sort matches how the tests sort their expected lists.
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (file.getFileName());
    names.sort (false);
    return names.joinIntoString (", ");
}

/** A fresh folder with a stereo and a mono 44.1 kHz input, removed afterwards. */
class RenderProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A unique name, not just a free one: CTest may run several of these
        // tests at once in separate processes.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("morvane-render-test-" + juce::Uuid().toDashedString());
        // Both inputs are written afresh for each test, so a test may damage or overwrite them
        // without affecting the next one.
        ASSERT_TRUE (folder.createDirectory().wasOk());

        stereoInput = folder.getChildFile ("stereo.wav");
        monoInput = folder.getChildFile ("mono.wav");
        writeAudio (stereoInput, makeTestSignal (2, inputRate, inputLength), inputRate);
        writeAudio (monoInput, makeTestSignal (1, inputRate, inputLength), inputRate);
    }

    // Removes the folder and everything rendered into it. Files created elsewhere, such as the
    // interrupt test's log, are deleted by their own test.
    void TearDown() override { folder.deleteRecursively(); }

    // The full path of a name inside the test folder, for use as a command-line argument.
    juce::String path (const char* name) const { return folder.getChildFile (name).getFullPathName(); }

    static constexpr double inputRate = 44100.0;
    static constexpr int inputLength = 44100 + 777; // a second and a short last block

    juce::File folder, stereoInput, monoInput;
};

// Each case renders one input, or the demo, into its own output file, then reopens the file to
// check its channel count, rate, length and bit depth. No case passes --bits, so every container
// must hold 24-bit samples. Mono input stays mono, and the program, block size and sidechain
// options do not change the shape.
TEST_F (RenderProgram, RendersFilesInEveryFormatWithTheExpectedShape)
{
    struct Case
    {
        juce::StringArray arguments; // the output is appended
        const char* outputName;
        int channels;
        double rate;
        juce::int64 length;
    };

    const juce::String stereo = stereoInput.getFullPathName(), mono = monoInput.getFullPathName();
    // Only -r changes the length. For example, 44877 samples resampled from 44.1 kHz to 48 kHz
    // give llround(48845.7) = 48846.
    const auto resampledLength = static_cast<juce::int64> (std::llround (inputLength * 48000.0 / inputRate));

    // Without any input the demo is rendered: four seconds at 48 kHz by default, or at the rate
    // asked for.
    const Case cases[] = {
        { { stereo }, "same.wav", 2, inputRate, inputLength },
        { { mono }, "mono-out.wav", 1, inputRate, inputLength },
        { { stereo, "-r", "48000" }, "up.wav", 2, 48000.0, resampledLength },
        { { stereo, "-b", "1000", "threshold=-30", "mode=Tube" }, "tube.flac", 2, inputRate, inputLength },
        { { "-i", mono, "-p", "Drum Bus - Glue", "mix=50" }, "glue.aiff", 1, inputRate, inputLength },
        { { stereo, "--program=3", "--block=64" }, "bass.aif", 2, inputRate, inputLength },
        { { stereo, "-s", mono, "threshold=-40" }, "keyed.wav", 2, inputRate, inputLength },
        { {}, "demo.wav", 2, 48000.0, 4 * 48000 },
        { { "-r", "44100" }, "demo44.flac", 2, 44100.0, 4 * 44100 },
    };

    for (const auto& c : cases)
    {
        // Copied because the cases are const and the output pair is added for each case.
        auto arguments = c.arguments;
        arguments.addArray ({ "-o", path (c.outputName) });
        const auto run = runRender (arguments);
        const auto line = arguments.joinIntoString (" ");

        EXPECT_EQ (run.exitCode, 0) << line << "\n" << run.output;
        // Every successful render prints its gain-reduction summary.
        EXPECT_TRUE (run.output.contains ("largest gain reduction")) << run.output;

        auto reader = openReader (folder.getChildFile (c.outputName));
        ASSERT_NE (reader, nullptr) << line << "\n" << run.output;
        EXPECT_EQ ((int) reader->numChannels, c.channels) << line;
        EXPECT_EQ (reader->sampleRate, c.rate) << line;
        EXPECT_EQ (reader->lengthInSamples, c.length) << line;
        EXPECT_EQ (reader->bitsPerSample, 24u) << line;
    }

    // Nothing but the inputs and the outputs: no temporary file was left.
    juce::StringArray expected{ stereoInput.getFileName(), monoInput.getFileName() };
    for (const auto& c : cases)
        expected.add (c.outputName);
    expected.sort (false);
    EXPECT_EQ (fileNames (folder), expected.joinIntoString (", "));
}

// A run with bypass=on must return the input almost unchanged. A run with heavy settings must both
// report more than 10 dB of gain reduction and lower the peak in the file.
TEST_F (RenderProgram, BypassPassesTheInputThroughAndCompressionChangesIt)
{
    const auto input = readAll (stereoInput);

    const auto bypassed =
        runRender ({ stereoInput.getFullPathName(), "-o", path ("bypassed.wav"), "bypass=on" });
    ASSERT_EQ (bypassed.exitCode, 0) << bypassed.output;
    const auto through = readAll (folder.getChildFile ("bypassed.wav"));
    ASSERT_EQ (through.getNumSamples(), input.getNumSamples());

    // Same samples on the same channels, to 24-bit precision, once the
    // processor's 10 ms crossfade into bypass (it starts engaged) is over.
    const int settled = static_cast<int> (0.02 * inputRate);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = settled; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (through.getSample (ch, i), input.getSample (ch, i), 1.0e-6f)
                << "ch " << ch << " sample " << i;

    const auto squashed = runRender ({ stereoInput.getFullPathName(), "-o", path ("squashed.wav"),
                                       "mode=Clean", "threshold=-40", "ratio=10", "attack=0" });
    ASSERT_EQ (squashed.exitCode, 0) << squashed.output;
    // The label includes the colon, so only a line that starts with "largest gain reduction: "
    // matches.
    const auto reduction = summaryNumbers (squashed.output, "largest gain reduction:");
    ASSERT_EQ (reduction.size(), 1u) << squashed.output;
    EXPECT_GT (reduction[0], 10.0) << squashed.output;

    const auto compressed = readAll (folder.getChildFile ("squashed.wav"));
    // Channel 0 only. A peak below 70 % of the input's shows that the level was really pulled
    // down, not just reported as reduced.
    const auto peakIn = input.getMagnitude (0, 0, input.getNumSamples());
    const auto peakOut = compressed.getMagnitude (0, 0, compressed.getNumSamples());
    EXPECT_LT (peakOut, peakIn * 0.7f) << "no sign of compression in the file";
}

TEST_F (RenderProgram, SummaryCoversTheWholeRenderNotTheLastBlock)
{
    // Loud for the first half, quiet for the second, with a short last block:
    // the input figures must match the file as a whole.
    const double rate = 48000.0;
    // 48123 samples in blocks of 500 make 96 full blocks and a last one of 123. Figures taken from
    // the last block alone would show only the quiet half.
    const int length = 48000 + 123;
    juce::AudioBuffer<float> signal (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            signal.setSample (ch, i,
                              (i < length / 2 ? 0.5f : 0.05f) *
                                  (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * i / rate));

    const auto input = folder.getChildFile ("steps.wav");
    writeAudio (input, signal, rate);
    // The expected figures come from the file as read back, so 24-bit rounding affects both sides
    // of the comparison alike.
    const auto stored = readAll (input);

    double energy = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            energy += (double) stored.getSample (ch, i) * stored.getSample (ch, i);
    // The mean square over both channels and all samples, in dB. Ten times log10 of the power
    // equals 20 times log10 of the RMS.
    const double expectedRmsDb = 10.0 * std::log10 (energy / (2.0 * length));
    // The peak over all channels and samples, converted from gain to dB.
    const double expectedPeakDb = juce::Decibels::gainToDecibels ((double) stored.getMagnitude (0, length));

    const auto run =
        runRender ({ input.getFullPathName(), "-o", path ("steps-out.wav"), "-b", "500", "bypass=on" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Each line must give exactly two numbers, read here as the peak first and the RMS second.
    const auto in = summaryNumbers (run.output, "input");
    const auto out = summaryNumbers (run.output, "output");
    ASSERT_EQ (in.size(), 2u) << run.output;
    ASSERT_EQ (out.size(), 2u) << run.output;
    EXPECT_NEAR (in[0], expectedPeakDb, 0.1) << run.output;
    EXPECT_NEAR (in[1], expectedRmsDb, 0.1) << run.output;
    // Bypassed: the output reads as the input does.
    EXPECT_NEAR (out[0], expectedPeakDb, 0.1) << run.output;
    EXPECT_NEAR (out[1], expectedRmsDb, 0.1) << run.output;
}

TEST_F (RenderProgram, ASidechainFileKeysTheCompressor)
{
    // A quiet programme under the default threshold, keyed by a loud signal
    // at another rate that stops half-way: only the key can cause reduction.
    const double rate = 44100.0;
    const int length = 44100;
    // An amplitude of 0.03 is about -30.5 dBFS.
    juce::AudioBuffer<float> quiet (2, length);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            quiet.setSample (
                ch, i, 0.03f * (float) std::sin (juce::MathConstants<double>::twoPi * 200.0 * i / rate));

    const auto programme = folder.getChildFile ("quiet.wav");
    writeAudio (programme, quiet, rate);
    const auto key = folder.getChildFile ("key.wav");
    // Half a second at 22050 Hz against the programme's one second at 44100 Hz, so the key must be
    // resampled and ends early.
    writeAudio (key, makeTestSignal (1, 22050.0, 11025), 22050.0);

    struct Case
    {
        juce::StringArray extra;
        bool expectReduction;
    };

    // No key must give no reduction, the key must give more than 6 dB, and extSc=off must ignore a
    // key that is still given.
    const Case cases[] = {
        { {}, false },
        { { "-s", key.getFullPathName() }, true },
        { { "-s", key.getFullPathName(), "extSc=off" }, false },
    };

    for (const auto& c : cases)
    {
        // The same output name every time, so each render replaces the one before.
        juce::StringArray arguments{ programme.getFullPathName(), "-o", path ("keyed-out.wav") };
        arguments.addArray (c.extra);
        const auto run = runRender (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto reduction = summaryNumbers (run.output, "largest gain reduction:");
        ASSERT_EQ (reduction.size(), 1u) << run.output;

        if (c.expectReduction)
            EXPECT_GT (reduction[0], 6.0) << arguments.joinIntoString (" ") << "\n" << run.output;
        else
            EXPECT_LT (reduction[0], 0.5) << arguments.joinIntoString (" ") << "\n" << run.output;

        // The output keeps the programme's length, not the sidechain's.
        auto reader = openReader (folder.getChildFile ("keyed-out.wav"));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, length);
    }
}

// Every broken input, bad option or bad setting must end the program with a non-zero code and a
// single line starting with "morvane-render: ". No run may add, remove or rename any file in the
// folder.
TEST_F (RenderProgram, ErrorsGiveOneLineNamingTheCulpritAndLeaveNoFiles)
{
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not a wave file"));
    const auto empty = folder.getChildFile ("empty.wav");
    writeAudio (empty, juce::AudioBuffer<float> (2, 0), 44100.0);
    const auto surround = folder.getChildFile ("three.wav");
    writeAudio (surround, makeTestSignal (3, 44100.0, 1000), 44100.0);

    // Damaged files whose headers promise more audio than they hold: read on,
    // they would render as silence with exit 0.
    const auto cut = folder.getChildFile ("cut.wav");
    // 100 bytes: the 44-byte header and 56 bytes of the promised 176400.
    writeCutWav (cut, 100);
    const auto cutInHeader = folder.getChildFile ("cut-header.wav");
    writeAudio (cutInHeader, makeTestSignal (2, 44100.0, 44100), 44100.0);
    // Works out the header size of this 24-bit stereo WAV as the file size minus 6 bytes per
    // frame, then cuts the file 4 bytes short of that, so it ends before any audio. The check that
    // the value exceeds 12 confirms the reader opened the file and keeps the cut length positive.
    const auto headerBytes = [&]
    {
        auto reader = openReader (cutInHeader);
        return reader != nullptr ? (int) (cutInHeader.getSize() - reader->lengthInSamples * 6) : 0;
    }();
    ASSERT_GT (headerBytes, 12);
    cutFile (cutInHeader, headerBytes - 4);
    const auto cutAiff = folder.getChildFile ("cut.aiff");
    {
        juce::AiffAudioFormat aiff;
        std::unique_ptr<juce::OutputStream> stream (cutAiff.createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            aiff.createWriterFor (stream.get(), 44100.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        const auto signal = makeTestSignal (2, 44100.0, 44100);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples()));
    }
    cutFile (cutAiff, 5000);
    const auto cutFlac = folder.getChildFile ("cut.flac");
    {
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::OutputStream> stream (cutFlac.createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            flac.createWriterFor (stream.get(), 44100.0, 2, 24, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        const auto signal = makeTestSignal (2, 44100.0, 44100);
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (signal, 0, signal.getNumSamples()));
    }
    // Cut to half its size, so its header still announces all 44100 samples.
    cutFile (cutFlac, static_cast<int> (cutFlac.getSize() / 2));

    const juce::String in = stereoInput.getFullPathName();
    const juce::String out = path ("out.wav");

    struct Case
    {
        juce::StringArray arguments;
        juce::String expected;
    };

    // Messages are matched as substrings, with the full path where a file is named, so the program
    // may add context around them. Sidechain failures must say "sidechain" rather than "input",
    // and bad options are rejected even after a valid input.
    const Case cases[] = {
        { { path ("missing.wav"), "-o", out },
          "cannot read input \"" + path ("missing.wav") + "\": no such file" },
        { { notAudio.getFullPathName(), "-o", out }, "not a WAV, AIFF or FLAC file" },
        { { folder.getFullPathName(), "-o", out }, "it is a folder" },
        { { empty.getFullPathName(), "-o", out }, "holds no audio" },
        { { surround.getFullPathName(), "-o", out }, "has 3 channels" },
        { { cut.getFullPathName(), "-o", out },
          "cannot read input \"" + cut.getFullPathName() +
              "\": the file is cut short: its header announces 176400 bytes of audio, the file holds 56" },
        { { cutInHeader.getFullPathName(), "-o", out },
          "the file is cut short: it ends before its audio begins" },
        { { cutAiff.getFullPathName(), "-o", out },
          "cannot read input \"" + cutAiff.getFullPathName() + "\": the file is cut short" },
        { { cutFlac.getFullPathName(), "-o", out },
          "cannot read input \"" + cutFlac.getFullPathName() +
              "\": the file is cut short: its header announces 44100 samples, only " },
        { { in, "-s", cut.getFullPathName(), "-o", out },
          "cannot read sidechain \"" + cut.getFullPathName() + "\": the file is cut short" },
        { { in, "-s", path ("nokey.wav"), "-o", out },
          "cannot read sidechain \"" + path ("nokey.wav") + "\"" },
        { { in, "-s", surround.getFullPathName(), "-o", out },
          "sidechain \"" + surround.getFullPathName() + "\" has 3 channels" },
        { { in, "-o", out, "thresh=-30" }, "unknown parameter \"thresh\"" },
        { { in, "-o", out, "threshold=-70" }, "value \"-70\" out of range for \"threshold\" (-60 to 0)" },
        { { in, "-o", out, "mode=Vintage" }, "invalid value \"Vintage\" for \"mode\"" },
        { { in, "-o", out, "autoGain=maybe" }, "invalid value \"maybe\" for \"autoGain\"" },
        { { in, "-o", out, "-p", "Nope" }, "unknown program \"Nope\"" },
        { { in, "-o", out, "-p", "42" }, "program index \"42\" out of range" },
        { { in, "-o", out, "--frobnicate" }, "unknown option \"--frobnicate\"" },
        { { in, "-o", out, "-r", "1000" }, "invalid sample rate \"1000\"" },
        { { in, "-o", out, "-b", "0" }, "invalid block size \"0\"" },
        { { in, "-o", path ("out.mp3") }, "unsupported output format" },
        { { in, "-o", path ("no/such/folder/out.wav") }, "does not exist" },
        { { in }, "no output file given" },
        { { in, "-o" }, "option \"-o\" needs a value" },
    };

    // Taken after every fixture is written, so any file a failing run leaves behind shows up as a
    // difference.
    const auto before = fileNames (folder);

    for (const auto& c : cases)
    {
        const auto run = runRender (c.arguments);
        const auto line = c.arguments.joinIntoString (" ");
        // Trimmed so that a final newline does not count as a second line.
        const auto message = run.output.trim();

        EXPECT_NE (run.exitCode, 0) << line;
        EXPECT_TRUE (message.startsWith ("morvane-render: ")) << line << "\n" << message;
        EXPECT_TRUE (message.contains (c.expected))
            << line << "\n  expected: " << c.expected << "\n  got: " << message;
        EXPECT_FALSE (message.containsChar ('\n')) << "more than one line for " << line << ":\n" << message;
        EXPECT_EQ (fileNames (folder), before) << "files changed after " << line;
    }
}

TEST_F (RenderProgram, AFailedRenderLeavesAnExistingOutputAsItWas)
{
    // A plain text file sits at the output path. A render made to fail with ratio=50 must leave
    // that text intact, and a good render afterwards must replace it with a readable audio file.
    const auto target = folder.getChildFile ("keep.wav");
    ASSERT_TRUE (target.replaceWithText ("previous render"));

    const auto run =
        runRender ({ stereoInput.getFullPathName(), "-o", target.getFullPathName(), "ratio=50" });
    EXPECT_NE (run.exitCode, 0);
    EXPECT_EQ (target.loadFileAsString(), "previous render");

    // A successful render replaces it.
    const auto good = runRender ({ stereoInput.getFullPathName(), "-o", target.getFullPathName() });
    ASSERT_EQ (good.exitCode, 0) << good.output;
    EXPECT_NE (openReader (target), nullptr);
}

TEST_F (RenderProgram, AnInterruptedRenderRemovesItsTemporaryFile)
{
    // A minute of audio in one-sample blocks takes seconds, long enough to
    // stop it once its progress report shows it is under way.
    const double rate = 48000.0;
    // 60 seconds at 48 kHz is 2,880,000 samples, rendered one sample per block with -b 1.
    writeAudio (folder.getChildFile ("minute.wav"), makeTestSignal (1, rate, static_cast<int> (rate * 60.0)),
                rate);
    const auto target = folder.getChildFile ("keep.wav");
    ASSERT_TRUE (target.replaceWithText ("previous render"));
    // Taken with keep.wav already in place, so a leftover temporary file would add a name.
    const auto before = fileNames (folder);

    // /bin/sh sets $0 to $3 to the program, the input, the target and the log. The render runs in
    // the background with its stderr going to the log. The shell polls the log every 50 ms until
    // it shows 10%, sends SIGTERM and waits. It then prints the exit status as exit=N, followed by
    // the log, so the test reads both from stdout.
    const auto script = juce::String ("\"$0\" \"$1\" -o \"$2\" -b 1 2> \"$3\" & pid=$!; "
                                      "until grep -q '10%' \"$3\"; do sleep 0.05; done; "
                                      "kill -TERM $pid; wait $pid; echo \"exit=$?\"; cat \"$3\"");
    // Kept in the temp directory, outside the test folder, so the log never appears in the folder
    // listing.
    const auto log = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getChildFile ("morvane-render-log-" + juce::Uuid().toDashedString());

    juce::ChildProcess shell;
    ASSERT_TRUE (shell.start (juce::StringArray{ "/bin/sh", "-c", script, MORVANE_RENDER_EXE,
                                                 folder.getChildFile ("minute.wav").getFullPathName(),
                                                 target.getFullPathName(), log.getFullPathName() }));
    const auto output = shell.readAllProcessOutput();
    ASSERT_TRUE (shell.waitForProcessToFinish (120000));
    log.deleteFile();

    // Exit status 1 means the program caught SIGTERM, reported it and exited by itself, rather
    // than dying from the signal.
    EXPECT_TRUE (output.contains ("exit=1")) << output;
    EXPECT_TRUE (output.contains ("morvane-render: interrupted")) << output;
    EXPECT_EQ (fileNames (folder), before) << output;
    EXPECT_EQ (target.loadFileAsString(), "previous render");
}

TEST_F (RenderProgram, TheDemoThroughEveryFactoryProgramStaysBelowFullScale)
{
    // What a new user hears first: the demo loop, through each program in turn.
    for (const double rate : { 48000.0, 44100.0 })
        for (int program = 0; program < 8; ++program)
        {
            const auto name = "demo-" + juce::String (program) + ".wav";
            const auto run = runRender ({ "-p", juce::String (program), "-r", juce::String (rate, 0), "-o",
                                          path (name.toRawUTF8()) });
            ASSERT_EQ (run.exitCode, 0) << run.output;

            // The processor's own output meter, before any file format can clip.
            const auto output = summaryNumbers (run.output, "output");
            ASSERT_EQ (output.size(), 2u) << run.output;
            // The output peak must stay below -0.5 dB, and the run must print no "note:" line.
            EXPECT_LT (output[0], -0.5) << "program " << program << " at " << rate << " Hz\n" << run.output;
            EXPECT_FALSE (run.output.contains ("note:")) << run.output;
        }
}

TEST_F (RenderProgram, FloatOutputKeepsSamplesAboveFullScaleWhole)
{
    // A float input that goes over full scale, passed through bypassed.
    juce::AudioBuffer<float> hot (2, 9600);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < hot.getNumSamples(); ++i)
            hot.setSample (
                ch, i, 1.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * i / 48000.0));
    hot.setSample (0, 6000, 1.9990234375f); // exact in float, far above 1.0

    const auto input = folder.getChildFile ("hot.wav");
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::OutputStream> stream (input.createOutputStream());
        ASSERT_NE (stream, nullptr);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream.get(), 48000.0, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        stream.release();
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (hot, 0, hot.getNumSamples()));
    }

    struct Case
    {
        const char* name;
        juce::StringArray extra;
        bool keepsItWhole;
    };

    // Float output in WAV and AIFF must keep the marked sample exactly and say so. The default
    // 24-bit WAV must hold nothing above 1.0 and suggest --bits 32f.
    for (const auto& c :
         { Case{ "hot-out.wav", { "--bits", "32f" }, true },
           Case{ "hot-out.aiff", { "--bits", "32f" }, true }, Case{ "hot-out24.wav", {}, false } })
    {
        juce::StringArray arguments{ input.getFullPathName(), "-o", path (c.name), "bypass=on" };
        arguments.addArray (c.extra);
        const auto run = runRender (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        auto reader = openReader (folder.getChildFile (c.name));
        ASSERT_NE (reader, nullptr) << c.name;
        EXPECT_EQ (reader->usesFloatingPointData, c.keepsItWhole) << c.name;
        const auto out = readAll (folder.getChildFile (c.name));
        ASSERT_EQ (out.getNumSamples(), hot.getNumSamples());

        if (c.keepsItWhole)
        {
            EXPECT_EQ (out.getSample (0, 6000), 1.9990234375f) << c.name;
            EXPECT_TRUE (run.output.contains ("the 32-bit float file keeps it whole")) << run.output;
        }
        else
        {
            // Checks channel 0, where the marked sample sits.
            EXPECT_LE (out.getMagnitude (0, 0, out.getNumSamples()), 1.0f) << c.name;
            EXPECT_TRUE (run.output.contains ("clipped in the 24-bit file; render with --bits 32f"))
                << run.output;
        }
    }
}

TEST_F (RenderProgram, ABatchRendersEveryGoodFileAndNamesTheBadOnes)
{
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("this is not a wave file"));
    const auto cut = folder.getChildFile ("cut.wav");
    writeCutWav (cut, 100);
    // A folder that is never created here, so the batch must create it.
    const auto out = folder.getChildFile ("out");

    // Four inputs, two readable and two broken, with a setting at the end that applies to the
    // whole batch.
    const auto run =
        runRender ({ "-o", out.getFullPathName(), stereoInput.getFullPathName(), notAudio.getFullPathName(),
                     monoInput.getFullPathName(), cut.getFullPathName(), "threshold=-30" });
    // One bad file makes the whole batch exit with 1, yet the good files are still rendered.
    EXPECT_EQ (run.exitCode, 1) << run.output;

    // One line per file: the good ones rendered, the bad ones named.
    const auto lines = juce::StringArray::fromLines (run.output.trim());
    EXPECT_EQ (lines.size(), 4) << run.output;
    // Each file must appear on a line that carries its result: the summary for a good file, the
    // reason for a bad one.
    for (const auto& [file, expected] :
         { std::pair{ stereoInput, "largest gain reduction" },
           std::pair{ monoInput, "largest gain reduction" },
           std::pair{ notAudio, "not a WAV, AIFF or FLAC file" }, std::pair{ cut, "the file is cut short" } })
    {
        bool found = false;
        for (const auto& line : lines)
            if (line.contains (file.getFullPathName()))
            {
                found = true;
                EXPECT_TRUE (line.contains (expected)) << line;
            }
        EXPECT_TRUE (found) << file.getFullPathName() << " not reported:\n" << run.output;
    }

    // Each good file under its own name, whole; nothing for the bad ones.
    EXPECT_EQ (fileNames (out), "mono.wav, stereo.wav");
    for (const auto& [name, channels] : { std::pair{ "stereo.wav", 2 }, std::pair{ "mono.wav", 1 } })
    {
        auto reader = openReader (out.getChildFile (name));
        ASSERT_NE (reader, nullptr) << name;
        EXPECT_EQ ((int) reader->numChannels, channels) << name;
        // The same length as the input, because no -r is given and each file keeps its rate.
        EXPECT_EQ (reader->lengthInSamples, inputLength) << name;
    }

    // All good: exit 0. Into the inputs' own folder: refused, the inputs untouched.
    const auto good = runRender (
        { "-o", out.getFullPathName(), stereoInput.getFullPathName(), monoInput.getFullPathName() });
    EXPECT_EQ (good.exitCode, 0) << good.output;

    // The trailing slash makes this a batch even with one input. Its output would be mono.wav in
    // that same folder, so the program refuses, and the input keeps all 44877 samples.
    const auto inPlace = runRender ({ "-o", folder.getFullPathName() + "/", monoInput.getFullPathName() });
    EXPECT_EQ (inPlace.exitCode, 1) << inPlace.output;
    EXPECT_TRUE (inPlace.output.contains ("its output would replace it")) << inPlace.output;
    EXPECT_EQ (readAll (monoInput).getNumSamples(), inputLength);
}

// Neither flag renders or writes anything. Both exit 0, and the folder keeps only the two fixture
// inputs.
TEST_F (RenderProgram, HelpAndListExitCleanly)
{
    const auto help = runRender ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.startsWith ("usage: morvane-render")) << help.output;
    // The help says how the render rate is chosen.
    EXPECT_TRUE (help.output.contains ("resampled")) << help.output;
    EXPECT_TRUE (help.output.contains ("keeps its own rate")) << help.output;

    const auto list = runRender ({ "--list" });
    EXPECT_EQ (list.exitCode, 0);
    EXPECT_TRUE (list.output.contains ("Drum Bus - Glue")) << list.output;
    EXPECT_TRUE (list.output.contains ("threshold")) << list.output;
    EXPECT_EQ (fileNames (folder), "mono.wav, stereo.wav");
}

} // namespace
