/*
 * Turns the program choice and ID=VALUE settings of a render into processor state, and describes
 * the programs and parameters as text. configureProcessor resolves the program and every setting
 * first. resolveSetting dispatches by parameter kind to choice, switch or number parsing, each of
 * which returns the plain value or a message with the accepted values. Only when all of them
 * resolve does configureProcessor set the program, then the settings, then extSc for a sidechain
 * file.
 */
#include "tools/render/ProcessorSetup.h"

#include "tools/render/NumberText.h"

#include "plugin/ParameterIds.h"
#include "plugin/PluginProcessor.h"

namespace morvane::render
{

namespace
{
// IDs in the order comp::ids::all gives them, for the unknown-parameter message.
juce::String knownIds()
{
    juce::StringArray ids;
    for (const auto* id : comp::ids::all)
        ids.add (id);
    return ids.joinIntoString (", ");
}

Outcome<ResolvedSetting> resolveChoice (juce::AudioParameterChoice& choice, const ParameterSetting& setting)
{
    const auto& choices = choice.choices;

    // Choice names are matched first, ignoring case; numbers are tried only after no name matched.
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].equalsIgnoreCase (setting.text))
            return Outcome<ResolvedSetting>::success ({ &choice, static_cast<float> (i) });

    // A whole integer is read as an index; a fraction or other text gets the invalid-value
    // message.
    if (const auto index = parseInteger (setting.text))
    {
        // With three choices the indices are 0 to 2, so 3 is out of range rather than invalid.
        if (juce::isPositiveAndBelow (*index, choices.size()))
            return Outcome<ResolvedSetting>::success ({ &choice, static_cast<float> (*index) });

        return Outcome<ResolvedSetting>::failure (
            "value " + quoted (setting.text) + " out of range for " + quoted (setting.id) + " (0 to " +
            juce::String (choices.size() - 1) + ", or " + choices.joinIntoString (", ") + ")");
    }

    return Outcome<ResolvedSetting>::failure (
        "invalid value " + quoted (setting.text) + " for " + quoted (setting.id) + " (expected 0 to " +
        juce::String (choices.size() - 1) + ", or " + choices.joinIntoString (", ") + ")");
}

Outcome<ResolvedSetting> resolveSwitch (juce::RangedAudioParameter& parameter,
                                        const ParameterSetting& setting)
{
    // A fixed list in both directions: unlike a host's text entry, where
    // anything unknown may fall to "off", a typo here must be reported.
    static const juce::StringArray onWords{ "1", "on", "true", "yes" };
    static const juce::StringArray offWords{ "0", "off", "false", "no" };

    // Matching ignores case, so ON and Yes are accepted too.
    if (onWords.contains (setting.text, true))
        return Outcome<ResolvedSetting>::success ({ &parameter, 1.0f });

    if (offWords.contains (setting.text, true))
        return Outcome<ResolvedSetting>::success ({ &parameter, 0.0f });

    return Outcome<ResolvedSetting>::failure ("invalid value " + quoted (setting.text) + " for " +
                                              quoted (setting.id) + " (expected on/off or 1/0)");
}

Outcome<ResolvedSetting> resolveNumber (juce::RangedAudioParameter& parameter,
                                        const ParameterSetting& setting)
{
    const auto& range = parameter.getNormalisableRange();
    // Built up front because both failure messages quote the range.
    const auto rangeText = formatPlainValue (range.start) + " to " + formatPlainValue (range.end);
    const auto number = parseNumber (setting.text);

    if (!number)
        return Outcome<ResolvedSetting>::failure ("invalid value " + quoted (setting.text) + " for " +
                                                  quoted (setting.id) + " (expected a number from " +
                                                  rangeText + ")");

    // Compared as float, the parameter's own type: 1.1 typed for a range
    // starting at 1.1f must pass although the double 1.1 is a little lower.
    const auto value = static_cast<float> (*number);

    // Both ends are inclusive. The plain value is kept and converted to 0..1 only when applied.
    if (value < range.start || value > range.end)
        return Outcome<ResolvedSetting>::failure ("value " + quoted (setting.text) + " out of range for " +
                                                  quoted (setting.id) + " (" + rangeText + ")");

    return Outcome<ResolvedSetting>::success ({ &parameter, value });
}
} // namespace

juce::String formatPlainValue (double value)
{
    // Three decimals, then trailing zeros and a bare point are trimmed: 0.5 gives 0.500 then 0.5,
    // and 10 gives 10. -0.0001 rounds to -0.000, ends as -0 and is shown as 0.
    auto text = juce::String (value, 3);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text == "-0" ? juce::String ("0") : text;
}

Outcome<ResolvedSetting> resolveSetting (juce::AudioProcessorValueTreeState& state,
                                         const ParameterSetting& setting)
{
    auto* parameter = state.getParameter (setting.id);

    // A miss lists every known ID.
    if (parameter == nullptr)
        return Outcome<ResolvedSetting>::failure ("unknown parameter " + quoted (setting.id) +
                                                  " (known: " + knownIds() + ")");

    // Choices are tested first, then switches; every other parameter is read as a number.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return resolveChoice (*choice, setting);

    if (parameter->isBoolean())
        return resolveSwitch (*parameter, setting);

    return resolveNumber (*parameter, setting);
}

Outcome<int> findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex)
{
    const int count = processor.getNumPrograms();

    // Text that parses as an integer is always an index and is never looked up as a program name.
    if (const auto index = parseInteger (nameOrIndex))
    {
        if (juce::isPositiveAndBelow (*index, count))
            return Outcome<int>::success (*index);

        return Outcome<int>::failure ("program index " + quoted (nameOrIndex) + " out of range (0 to " +
                                      juce::String (count - 1) + ")");
    }

    for (int i = 0; i < count; ++i)
        if (processor.getProgramName (i).equalsIgnoreCase (nameOrIndex.trim()))
            return Outcome<int>::success (i);

    return Outcome<int>::failure ("unknown program " + quoted (nameOrIndex) + " (see --list)");
}

juce::Result configureProcessor (CompressorAudioProcessor& processor, const RenderOptions& options)
{
    // Check everything before touching the processor, so that a bad setting
    // late on the line is reported without a half-applied state behind it.
    std::optional<int> program;

    if (options.program.isNotEmpty())
    {
        const auto found = findProgram (processor, options.program);
        if (!found)
            return juce::Result::fail (found.error());
        program = found.value();
    }

    std::vector<ResolvedSetting> resolved;
    bool extScGiven = false;

    for (const auto& setting : options.settings)
    {
        const auto outcome = resolveSetting (processor.apvts, setting);
        if (!outcome)
            return juce::Result::fail (outcome.error());

        resolved.push_back (outcome.value());
        // Records whether extSc appeared among the settings, so the step at the end leaves an
        // explicit value alone.
        extScGiven = extScGiven || setting.id == comp::ids::extSc;
    }

    // The program is set before the settings, so the settings are the last values written.
    if (program)
        processor.setCurrentProgram (*program);

    for (const auto& setting : resolved)
        setting.parameter->setValueNotifyingHost (setting.parameter->convertTo0to1 (setting.value));

    // If no extSc parameter exists, nothing is changed.
    if (options.sidechainPath.isNotEmpty() && !extScGiven)
        if (auto* extSc = processor.apvts.getParameter (comp::ids::extSc))
            extSc->setValueNotifyingHost (1.0f);

    return juce::Result::ok();
}

juce::String describeProgramsAndParameters (CompressorAudioProcessor& processor)
{
    juce::String text;
    text << "factory programs (-p NAME or -p INDEX):\n";

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        text << "  " << juce::String (i).paddedLeft (' ', 2) << "  " << processor.getProgramName (i) << "\n";

    text << "\nparameters (ID=VALUE):\n";

    for (const auto* id : comp::ids::all)
    {
        auto* parameter = processor.apvts.getParameter (id);
        if (parameter == nullptr)
            continue;

        // getDefaultValue is normalised, so it is mapped back to a plain value before printing.
        const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
        juce::String values;

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            values << "choice 0 to " << (choice->choices.size() - 1) << ": "
                   << choice->choices.joinIntoString (", ") << " (default "
                   << choice->choices[juce::roundToInt (defaultValue)] << ")";
        else if (parameter->isBoolean())
            values << "switch on/off (default " << (defaultValue >= 0.5f ? "on" : "off") << ")";
        else
            values << formatPlainValue (parameter->getNormalisableRange().start) << " to "
                   << formatPlainValue (parameter->getNormalisableRange().end) << " (default "
                   << formatPlainValue (defaultValue) << ")";

        // IDs fill a 14-character column and names are cut to 40 characters.
        text << "  " << juce::String (id).paddedRight (' ', 14) << parameter->getName (40) << ": " << values
             << "\n";
    }

    return text;
}

} // namespace morvane::render
