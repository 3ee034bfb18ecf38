// Loads the built plug-in binaries the way a DAW does and checks what a host
// sees: the parameters by name, audio through the wrapper, and the state chunk
// saved and restored through the wrapper.

#include "PluginLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const char* const expectedNames[] = { "Mode",         "Input",          "Threshold",     "FET Ratio",
                                      "Ratio",        "Peak Reduction", "Attack",        "Release",
                                      "Auto Release", "Knee",           "Mix",           "Output",
                                      "Auto Gain",    "SC HPF",         "Ext Sidechain", "SC Listen",
                                      "Stereo Link",  "Bypass" };

struct Format
{
    const char* name;
    bool keepsParameterOrder;    // LV2 has no parameter index: hosts list them in their own order
    bool hostSeesRestoredValues; // the host's parameters follow the values a state restore sets
    std::function<std::unique_ptr<juce::AudioPluginInstance> (juce::String&)> load;
};

using hosttest::loadLv2;
using hosttest::loadVst3;

juce::AudioProcessorParameter* findByName (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}

/** Runs a 220 Hz sine of the given peak through the plug-in and returns the
    output peak of the last block. */
float runSine (juce::AudioPluginInstance& plugin, float amplitude, int blocks = 40)
{
    const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 512);
    juce::MidiBuffer midi;
    float peak = 0.0f;

    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        for (int ch = 0; ch < juce::jmin (2, channels); ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i,
                                  amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * 220.0f *
                                                        static_cast<float> (block * 512 + i) / 48000.0f));
        plugin.processBlock (buffer, midi);

        peak = 0.0f;
        for (int ch = 0; ch < juce::jmin (2, channels); ++ch)
            for (int i = 0; i < 512; ++i)
            {
                const float s = buffer.getSample (ch, i);
                EXPECT_TRUE (std::isfinite (s));
                peak = std::max (peak, std::abs (s));
            }
    }
    return peak;
}

/** Lets the host's message-thread work run, as it would between a DAW's UI
    frames (LV2 hosting passes the plug-in's parameter reports on from there). */
void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

class HostedPlugin : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        juce::String error;
        plugin = GetParam().load (error);
        ASSERT_NE (plugin, nullptr) << error;
        plugin->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (HostedPlugin, ShowsTheEighteenParametersByName)
{
    EXPECT_EQ (plugin->getName(), "Morvane Compressor");
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), 18);

    for (int i = 0; i < 18; ++i)
    {
        EXPECT_NE (findByName (*plugin, expectedNames[i]), nullptr) << expectedNames[i];
        if (GetParam().keepsParameterOrder)
        {
            EXPECT_EQ (parameters[i]->getName (100), expectedNames[i]) << "index " << i;
        }
    }

    // Wrappers may add their own program parameter, nothing else.
    for (auto* parameter : parameters)
        EXPECT_TRUE (juce::StringArray (expectedNames, 18).contains (parameter->getName (100)) ||
                     parameter->getName (100).toLowerCase() == "program")
            << "unexpected parameter " << parameter->getName (100);
}

TEST_P (HostedPlugin, CompressesAudioAndPassesItDryAtMixZero)
{
    // Defaults: Clean, threshold -18 dB, 4:1. A 0 dBFS-ish sine is reduced.
    const float compressed = runSine (*plugin, 0.9f);
    EXPECT_GT (compressed, 0.05f);
    EXPECT_LT (compressed, 0.6f);

    auto* mix = findByName (*plugin, "Mix");
    ASSERT_NE (mix, nullptr);
    mix->setValueNotifyingHost (0.0f);
    const float dry = runSine (*plugin, 0.9f);
    EXPECT_NEAR (dry, 0.9f, 0.01f);
}

TEST_P (HostedPlugin, RestoresItsStateThroughTheWrapper)
{
    auto* mix = findByName (*plugin, "Mix");
    auto* mode = findByName (*plugin, "Mode");
    auto* threshold = findByName (*plugin, "Threshold");
    ASSERT_NE (mix, nullptr);
    ASSERT_NE (mode, nullptr);
    ASSERT_NE (threshold, nullptr);

    // Saved: a dry mix, so the restored state can be heard, and Tube (choice
    // index 2 of 0..3; set by value, since LV2 parameters carry no texts a host reads).
    mix->setValueNotifyingHost (0.0f);
    mode->setValueNotifyingHost (2.0f / 3.0f);
    threshold->setValueNotifyingHost (0.25f);
    runSine (*plugin, 0.1f, 2);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    mix->setValueNotifyingHost (1.0f);
    mode->setValueNotifyingHost (0.0f);
    threshold->setValueNotifyingHost (0.9f);
    EXPECT_LT (runSine (*plugin, 0.9f), 0.8f); // compressing now

    plugin->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (runSine (*plugin, 0.9f), 0.9f, 0.01f) << "restored dry mix not heard";
    pumpMessages (100);

    juce::MemoryBlock again;
    plugin->getStateInformation (again);
    EXPECT_EQ (again, saved);

    if (GetParam().hostSeesRestoredValues)
    {
        EXPECT_NEAR (threshold->getValue(), 0.25f, 1.0e-6f);
        EXPECT_NEAR (mode->getValue(), 2.0f / 3.0f, 1.0e-6f);
        EXPECT_NEAR (mix->getValue(), 0.0f, 1.0e-6f);
    }

    // A fresh instance restores the same chunk and saves it back unchanged.
    juce::String error;
    auto fresh = GetParam().load (error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->prepareToPlay (48000.0, 512);
    fresh->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_NEAR (runSine (*fresh, 0.9f), 0.9f, 0.01f);
    juce::MemoryBlock fromFresh;
    fresh->getStateInformation (fromFresh);
    EXPECT_EQ (fromFresh, saved);
    fresh->releaseResources();
}

TEST_P (HostedPlugin, SurvivesExtSidechainWithNothingConnectedToIt)
{
    // JUCE's LV2 host leaves the optional sidechain ports unconnected; the
    // plug-in must keep running on its internal detector.
    ASSERT_EQ (plugin->getBusCount (true), 2) << "the optional sidechain bus is not offered";
    auto* extSc = findByName (*plugin, "Ext Sidechain");
    ASSERT_NE (extSc, nullptr);
    extSc->setValueNotifyingHost (1.0f);
    const float peak = runSine (*plugin, 0.9f);
    EXPECT_GT (peak, 0.05f);
}

std::string formatName (const testing::TestParamInfo<Format>& format)
{
    return format.param.name;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin,
                          testing::Values (Format{ "VST3", true, true, loadVst3 },
                                           Format{ "LV2", false, true, loadLv2 }),
                          formatName);

TEST (Lv2Bundle, ManifestNamesTheRealUriAndChoiceLabelsInPlainUnits)
{
    const juce::File bundle (MORVANE_LV2_BUNDLE);
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    EXPECT_TRUE (manifest.contains ("<" MORVANE_LV2_URI ">")) << manifest;

    juce::String description;
    for (const auto& file : bundle.findChildFiles (juce::File::findFiles, false, "*.ttl"))
        description << file.loadFileAsString();

    // "Tube" is choice index 2 of "mode", whose port range is 0..3.
    const auto tube = description.fromFirstOccurrenceOf ("rdfs:label \"Tube\"", false, false)
                          .upToFirstOccurrenceOf ("]", false, false);
    EXPECT_TRUE (tube.contains ("rdf:value 2")) << tube;
    const auto all = description.fromFirstOccurrenceOf ("rdfs:label \"ALL\"", false, false)
                         .upToFirstOccurrenceOf ("]", false, false);
    EXPECT_TRUE (all.contains ("rdf:value 4")) << all;
}
