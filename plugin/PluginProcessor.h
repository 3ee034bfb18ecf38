#pragma once

#include "plugin/CompressorEngine.h"
#include "plugin/ParameterIds.h"
#include "presets/ShownPresetRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace halvex::presets
{
struct Adapter;
}

/** The processor the host talks to: parameters, buses, block processing
    around the engine, factory programs and the state chunk. */
class CompressorAudioProcessor : public juce::AudioProcessor
{
public:
    CompressorAudioProcessor();
    ~CompressorAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    //==============================================================================
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The parameter record for one block, read from the raw parameter values. */
    comp::EngineParams readEngineParams() const noexcept;

    /** The adapter through which the user-preset code reaches this processor. */
    halvex::presets::Adapter makeUserPresetAdapter();

    /** The folders user presets live in; empty (the default) means the per-user
        presets folders. Set before an editor opens (tests point it at a folder
        of their own).
    */
    std::vector<std::string> userPresetFolders;

    bool isLegacyTubeMakeup() const noexcept { return legacyTubeMakeup.load (std::memory_order_relaxed); }

    halvex::presets::ShownPresetRecord shownPreset;
    juce::AudioProcessorValueTreeState apvts;
    comp::CompressorEngine engine;

private:
    std::array<std::atomic<float>*, comp::ids::count> raw{};
    int currentProgram = 0;
    // Written only by state restore on the message thread, read once per block.
    std::atomic<bool> legacyTubeMakeup{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorAudioProcessor)
};
