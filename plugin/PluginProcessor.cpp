/*
 * Connects the host to the engine. The constructor caches one atomic pointer per parameter, and
 * each processBlock reads them all into an EngineParams record and passes the main bus, plus the
 * sidechain when asked for, to the engine. Factory programs come from factoryPresets and are
 * applied by writing every parameter through the host-notifying setter.
 */
#include "plugin/PluginProcessor.h"

#include "plugin/FactoryPresets.h"
#include "plugin/ParameterLayout.h"

namespace
{
// Indexes raw, which the constructor fills in ids::all order, so these names must keep that order
// or a read returns another parameter's value.
enum RawIndex
{
    rMode,
    rInput,
    rThreshold,
    rFetRatio,
    rRatio,
    rPeakReduction,
    rAttack,
    rRelease,
    rAutoRelease,
    rKnee,
    rMix,
    rOutput,
    rAutoGain,
    rScHpf,
    rExtSc,
    rScListen,
    rLink,
    rBypass
};
} // namespace

// The sidechain bus is declared disabled by default. apvts is constructed in this list, before the
// loop below reads from it.
CompressorAudioProcessor::CompressorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)),
      apvts (*this, nullptr, "PARAMETERS", comp::createParameterLayout())
{
    for (int i = 0; i < comp::ids::count; ++i)
    {
        raw[static_cast<size_t> (i)] = apvts.getRawParameterValue (comp::ids::all[i]);
        jassert (raw[static_cast<size_t> (i)] != nullptr);
    }

    apvts.state.setProperty ("stateVersion", 2, nullptr);
}

CompressorAudioProcessor::~CompressorAudioProcessor() = default;

const juce::String CompressorAudioProcessor::getName() const
{
    return "Morvane Compressor";
}

juce::AudioProcessorParameter* CompressorAudioProcessor::getBypassParameter() const
{
    return apvts.getParameter (comp::ids::bypass);
}

// Requires the main input and output to match and to be mono or stereo, and any sidechain to be
// disabled, mono or stereo. A mono input with a stereo output is refused.
bool CompressorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();

    if (mainIn != mainOut)
        return false;

    if (mainIn != juce::AudioChannelSet::mono() && mainIn != juce::AudioChannelSet::stereo())
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto sidechain = layouts.getChannelSet (true, 1);
        if (!sidechain.isDisabled() && sidechain != juce::AudioChannelSet::mono() &&
            sidechain != juce::AudioChannelSet::stereo())
            return false;
    }

    return true;
}

void CompressorAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

comp::EngineParams CompressorAudioProcessor::readEngineParams() const noexcept
{
    auto value = [this] (RawIndex index)
    { return raw[static_cast<size_t> (index)]->load (std::memory_order_relaxed); };
    auto on = [&value] (RawIndex index) { return value (index) > 0.5f; };

    comp::EngineParams p;
    // Choice parameters hold their item index as a float, so the cast gives 0 to 3 for mode and 0
    // to 4 for fetRatio.
    p.mode = static_cast<int> (value (rMode));
    p.fetRatio = static_cast<int> (value (rFetRatio));
    p.input = value (rInput);
    p.threshold = value (rThreshold);
    p.ratio = value (rRatio);
    p.peakReduction = value (rPeakReduction);
    p.attack = value (rAttack);
    p.release = value (rRelease);
    p.autoRelease = on (rAutoRelease);
    p.knee = value (rKnee);
    p.mix = value (rMix);
    p.output = value (rOutput);
    p.autoGain = on (rAutoGain);
    p.scHpf = value (rScHpf);
    p.extSc = on (rExtSc);
    p.scListen = on (rScListen);
    p.link = value (rLink);
    p.bypass = on (rBypass);
    p.legacyTubeMakeup = legacyTubeMakeup.load (std::memory_order_relaxed);
    return p;
}

void CompressorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Flushes denormal floats to zero until the block returns.
    const juce::ScopedNoDenormals noDenormals;

    const auto params = readEngineParams();
    auto mainView = getBusBuffer (buffer, true, 0);

    // The sidechain is used only when extSc is on and the host supplied a second input bus;
    // otherwise the engine gets null.
    if (params.extSc && getBusCount (true) >= 2)
    {
        const auto sidechainView = getBusBuffer (buffer, true, 1);
        engine.process (mainView, &sidechainView, params);
    }
    else
    {
        engine.process (mainView, nullptr, params);
    }
}

//==============================================================================
int CompressorAudioProcessor::getNumPrograms()
{
    return static_cast<int> (comp::factoryPresets().size());
}

int CompressorAudioProcessor::getCurrentProgram()
{
    return currentProgram;
}

const juce::String CompressorAudioProcessor::getProgramName (int index)
{
    const auto& presets = comp::factoryPresets();
    // An index outside the list gives an empty name instead of a read past the end.
    return juce::isPositiveAndBelow (index, static_cast<int> (presets.size()))
               ? juce::String (presets[(size_t) index].name)
               : juce::String();
}

void CompressorAudioProcessor::setCurrentProgram (int index)
{
    // An out-of-range index leaves the current program and every parameter unchanged.
    if (index < 0 || index >= getNumPrograms())
        return;

    currentProgram = index;
    shownPreset.write (index, {});
    ++shownPreset.programCount;

    // Resetting every parameter first makes a program define the whole state. For the empty
    // default program, this step alone is the program.
    for (auto* parameter : getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    for (const auto& [id, value] : comp::factoryPresets()[(size_t) index].values)
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CompressorAudioProcessor();
}
