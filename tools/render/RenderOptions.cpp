/*
 * Turns the argument list into RenderOptions. Each argument is taken in turn as the "--" marker,
 * an option (its value either after "=" on a long name or in the next argument), an id=value
 * parameter setting, or an input file. The option handlers write into the shared RenderOptions and
 * report a problem as a non-empty string, which parseRenderOptions turns at once into a failure.
 * After the loop, help and list requests skip the remaining checks. Otherwise an output path is
 * required, and a single render also has its output extension and sample format checked, while a
 * batch leaves those to each file.
 */
#include "tools/render/RenderOptions.h"

#include "tools/render/NumberText.h"
#include "tools/render/OutputWriter.h"

namespace morvane::render
{

namespace
{
/** A parameter ID as the processor spells them: a letter, then letters and digits. */
bool looksLikeParameterId (const juce::String& text)
{
    // The isNotEmpty test must come first so that text[0] is never read on an empty string. Only
    // ASCII letters and digits pass, so "dir/a=b.wav" is not an id and is taken as an input file
    // name, while "a=b.wav" becomes a setting for id "a".
    return text.isNotEmpty() && juce::CharacterFunctions::isLetter (text[0]) &&
           text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
}

// none has no entry in optionNames, so it can only reach applyOption by mistake, where it falls
// through to the assertion.
enum class Option
{
    none,
    input,
    output,
    sidechain,
    program,
    rate,
    block,
    bits,
    quiet,
    list,
    help
};

struct OptionName
{
    const char* shortName;
    const char* longName;
    Option option;
    bool takesValue;
};

// --bits has an empty short name; findOption's isNotEmpty test keeps an empty argument from
// matching it.
constexpr OptionName optionNames[] = {
    { "-i", "--input", Option::input, true },
    { "-o", "--output", Option::output, true },
    { "-s", "--sidechain", Option::sidechain, true },
    { "-p", "--program", Option::program, true },
    { "-r", "--rate", Option::rate, true },
    { "-b", "--block", Option::block, true },
    { "", "--bits", Option::bits, true },
    { "-q", "--quiet", Option::quiet, false },
    { "-l", "--list", Option::list, false },
    { "-h", "--help", Option::help, false },
};

// A linear search over the table that returns a pointer into the static array, or null when the
// name is neither a short nor a long name.
const OptionName* findOption (const juce::String& name)
{
    for (const auto& candidate : optionNames)
        if ((name == candidate.shortName && name.isNotEmpty()) || name == candidate.longName)
            return &candidate;

    return nullptr;
}

// Returns an empty string on success. Giving the same path twice is accepted, but a different
// second path is an error, so "-o a.wav -o a.wav" passes and "-o a.wav -o b.wav" fails.
juce::String setPath (juce::String& destination, const juce::String& value, const char* what)
{
    if (value.isEmpty())
        return juce::String ("empty ") + what + " file name";

    if (destination.isNotEmpty() && destination != value)
        return juce::String ("more than one ") + what + " file (" + quoted (destination) + " and " +
               quoted (value) + ")";

    destination = value;
    return {};
}

/** The first input is the input; every further one makes a batch. */
juce::String addInput (RenderOptions& options, const juce::String& value)
{
    if (value.isEmpty())
        return "empty input file name";

    // The comparison is exact text, so "a.wav" and "./a.wav" both count and the same file is
    // rendered twice.
    if (value == options.inputPath || options.moreInputPaths.contains (value))
        return "input " + quoted (value) + " given twice";

    if (options.inputPath.isEmpty())
        options.inputPath = value;
    else
        options.moreInputPaths.add (value);

    return {};
}

juce::String applyOption (RenderOptions& options, const OptionName& option, const juce::String& value)
{
    switch (option.option)
    {
        case Option::input:
            return addInput (options, value);
        case Option::output:
            return setPath (options.outputPath, value, "output");
        case Option::sidechain:
            return setPath (options.sidechainPath, value, "sidechain");

        case Option::program:
            // Whitespace-only names are rejected, and the stored name is trimmed, so " Vocal " is
            // looked up as "Vocal".
            if (value.trim().isEmpty())
                return "empty program name";
            options.program = value.trim();
            return {};

        case Option::rate:
        {
            const auto rate = parseNumber (value);
            // Both bounds are inclusive: 8000 and 384000 pass, and 7999 fails. The message prints
            // the bounds with no decimals, as "8000 to 384000 Hz".
            if (!rate || *rate < RenderOptions::minSampleRate || *rate > RenderOptions::maxSampleRate)
                return "invalid sample rate " + quoted (value) + " (expected " +
                       juce::String (RenderOptions::minSampleRate, 0) + " to " +
                       juce::String (RenderOptions::maxSampleRate, 0) + " Hz)";
            options.sampleRate = *rate;
            return {};
        }

        case Option::block:
        {
            const auto size = parseInteger (value);
            // Inclusive range 1 to maxBlockSize, so 65536 passes and 0 or 65537 fails.
            if (!size || *size < 1 || *size > RenderOptions::maxBlockSize)
                return "invalid block size " + quoted (value) + " (expected 1 to " +
                       juce::String (RenderOptions::maxBlockSize) + " samples)";
            options.blockSize = *size;
            return {};
        }

        case Option::bits:
            // "16" and "24" must match exactly, while "32f" matches in any case, so "32F" is
            // accepted but " 24" is not.
            if (value == "16")
                options.sampleFormat = SampleFormat::int16;
            else if (value == "24")
                options.sampleFormat = SampleFormat::int24;
            else if (value.equalsIgnoreCase ("32f"))
                options.sampleFormat = SampleFormat::float32;
            else
                return "invalid sample format " + quoted (value) + " for --bits (expected 16, 24 or 32f)";
            return {};

        case Option::quiet:
            options.quiet = true;
            return {};
        case Option::list:
            options.listProgramsAndParameters = true;
            return {};
        case Option::help:
            options.showHelp = true;
            return {};
        case Option::none:
            break;
    }

    // In a release build this returns the empty string, which callers read as success.
    jassertfalse;
    return {};
}
} // namespace

Outcome<RenderOptions> parseRenderOptions (const juce::StringArray& arguments)
{
    RenderOptions options;
    // Once set, every later argument goes to addInput, even one that starts with '-' or contains
    // '='.
    bool optionsEnded = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (!optionsEnded && argument == "--")
        {
            optionsEnded = true;
            continue;
        }

        // A lone "-" fails the length test and, having no '=', ends up as an input file name.
        if (!optionsEnded && argument.startsWithChar ('-') && argument.length() > 1)
        {
            // "--rate=44100" and "--rate 44100" mean the same.
            const bool hasInlineValue = argument.startsWith ("--") && argument.containsChar ('=');
            // Only long names are split at '=', so "-r=44100" is looked up whole and reported as
            // an unknown option.
            const auto name = hasInlineValue ? argument.upToFirstOccurrenceOf ("=", false, false) : argument;
            const auto* option = findOption (name);

            if (option == nullptr)
                return Outcome<RenderOptions>::failure ("unknown option " + quoted (name));

            juce::String value;

            if (option->takesValue)
            {
                // The next argument is consumed whatever it looks like, so "-o -q" sets the output
                // path to "-q" and does not turn on quiet.
                if (hasInlineValue)
                    value = argument.fromFirstOccurrenceOf ("=", false, false);
                else if (i + 1 < arguments.size())
                    value = arguments[++i];
                else
                    return Outcome<RenderOptions>::failure ("option " + quoted (name) + " needs a value");
            }
            else if (hasInlineValue)
            {
                // For example "--quiet=1" fails here, because switches take no value.
                return Outcome<RenderOptions>::failure ("option " + quoted (name) + " takes no value");
            }

            if (const auto error = applyOption (options, *option, value); error.isNotEmpty())
                return Outcome<RenderOptions>::failure (error);

            continue;
        }

        // Without an '=', upToFirstOccurrenceOf returns the whole argument, which is then only
        // used if the test below passes.
        const auto id = argument.upToFirstOccurrenceOf ("=", false, false);

        // "threshold=-30" gives id "threshold" and text "-30". Only the id's spelling is checked
        // here; the id and the value stay text in settings, in command-line order.
        if (!optionsEnded && argument.containsChar ('=') && looksLikeParameterId (id))
        {
            const auto text = argument.fromFirstOccurrenceOf ("=", false, false).trim();
            if (text.isEmpty())
                return Outcome<RenderOptions>::failure ("parameter " + quoted (id) + " needs a value");

            options.settings.push_back ({ id, text });
            continue;
        }

        if (const auto error = addInput (options, argument); error.isNotEmpty())
            return Outcome<RenderOptions>::failure (error);
    }

    // A request for help or the list needs no output, so "--list" on its own succeeds.
    if (options.showHelp || options.listProgramsAndParameters)
        return Outcome<RenderOptions>::success (std::move (options));

    // With no output path, only moreInputPaths can make this a batch, and that decides which
    // wording the message uses.
    if (options.outputPath.isEmpty())
        return Outcome<RenderOptions>::failure (isBatch (options) ? "no output folder given (use -o FOLDER)"
                                                                  : "no output file given (use -o FILE)");

    if (isBatch (options))
    {
        // This can only happen when the output ends in "/" and no input was given, so the demo
        // signal cannot be rendered as a batch.
        if (options.inputPath.isEmpty())
            return Outcome<RenderOptions>::failure ("no input files to render into folder " +
                                                    quoted (options.outputPath));

        // Extensions and sample formats are not checked for a batch, since each output takes its
        // format from its own input's file name.
        return Outcome<RenderOptions>::success (std::move (options));
    }

    if (!isSupportedOutputExtension (options.outputPath))
        return Outcome<RenderOptions>::failure ("unsupported output format for " +
                                                quoted (options.outputPath) +
                                                " (use .wav, .aif, .aiff or .flac)");

    // A non-empty result from checkSampleFormatFor is the reason why the chosen format cannot be
    // written to this output path.
    if (const auto problem = checkSampleFormatFor (options.outputPath, options.sampleFormat);
        problem.isNotEmpty())
        return Outcome<RenderOptions>::failure (problem);

    return Outcome<RenderOptions>::success (std::move (options));
}

bool isBatch (const RenderOptions& options)
{
    // Only a forward slash marks a folder, so an output ending in a backslash with a single input
    // is treated as a file.
    return !options.moreInputPaths.isEmpty() || options.outputPath.endsWithChar ('/');
}

bool isSupportedOutputExtension (const juce::String& path)
{
    // getFileExtension includes the dot and is lowercased here, so "mix.WAV" is accepted. A path
    // without an extension gives an empty string and is rejected.
    const auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension().toLowerCase();
    return extension == ".wav" || extension == ".aif" || extension == ".aiff" || extension == ".flac";
}

juce::String usageText()
{
    // The ranges and defaults in this text are written out literally and are not taken from the
    // RenderOptions constants or optionNames.
    return R"(usage: morvane-render [options] [INPUT] -o OUTPUT [ID=VALUE ...]
       morvane-render [options] INPUT INPUT... -o FOLDER [ID=VALUE ...]

Runs INPUT (a WAV, AIFF or FLAC file, mono or stereo) through Morvane Compressor
as a host would and writes OUTPUT in the format its extension names (.wav, .aif,
.aiff or .flac), 24-bit unless --bits says otherwise. Without INPUT a built-in,
deterministic loop is rendered: a small mix of kick, snare, hats, bass and pad,
4 seconds, stereo, peaking at -8 dBFS with the headroom of a mix bus.

options:
  -i, --input FILE      the file to process (the same as giving INPUT)
  -o, --output FILE     the file to write (required); with several inputs,
                        the folder to write them into
  -s, --sidechain FILE  external sidechain signal, mono or stereo; enables the
                        sidechain bus and turns extSc on unless extSc is set.
                        It is cut or padded with silence to the input's length
  -p, --program NAME|N  start from a factory program, by name or by its index
                        from 0 (see --list); quote names that contain spaces
  -r, --rate HZ         render sample rate, 8000 to 384000. Input and sidechain
                        files at another rate are resampled to it. Without
                        --rate the input file keeps its own rate (a sidechain
                        at another rate is resampled to the input's rate) and
                        the demo signal is rendered at 48000 Hz
  -b, --block N         host block size in samples, 1 to 65536 (default 512);
                        the last block of a render may be shorter
  --bits 16|24|32f      sample format of the output (default 24). 32f writes
                        32-bit float WAV or AIFF (AIFF-C), which keeps a render
                        that goes over full scale whole; FLAC holds 16 or 24
  -q, --quiet           no progress report on stderr (it is shown for renders
                        longer than 30 seconds)
  -l, --list            list the factory programs and the parameters, then exit
  -h, --help            show this text, then exit
  --                    everything after it is a file name

ID=VALUE sets a parameter in plain units after the program is applied, for
example threshold=-30 ratio=4 mix=50. Choices take their index from 0 or their
text (mode=2 or mode=Tube); switches take 0/1 or on/off.

Prints the peak and RMS level of input and output and the largest gain reduction
over the whole render, from the processor's own meters. Exits 0 on success; on
any error prints one line naming the culprit and exits 1, with no partial file
written and an existing OUTPUT left as it was. An input that cannot be read
whole (a damaged or cut-off file) is such an error.

With several inputs (or an output ending in "/") each input is rendered with the
same options into FOLDER under its own file name, in the format its extension
names; FOLDER is created if missing. One line per file tells how it went; a
file that fails does not stop the others, and the exit status is 1 if any did.
)";
}

} // namespace morvane::render
