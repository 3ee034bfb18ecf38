// The plug-in's editor inside the built VST3 and LV2, opened through JUCE's
// hosting classes as a DAW opens it: created on the message thread while the
// audio thread keeps processing, put in a window, resized, and closed.

#include "PluginLoading.h"
#include "tests/support/BareXServer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>


namespace
{
using hosttest::loadLv2;
using hosttest::loadVst3;
using testsupport::ignoreXErrorsAsHostsDo;

/** Feeds a sine through the plug-in block after block on a thread of its own,
    as a host's audio thread does, until stopped.
*/
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    int blocks() const { return processed.load(); }
    bool allFinite() const { return finite.load(); }

private:
    void run()
    {
        const auto channels =
            juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;
        int block = 0;

        while (running)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i,
                                      ch < 2 ? 0.8f * std::sin (0.03f * (float) (block * 512 + i)) : 0.0f);

            plugin.processBlock (buffer, midi);

            for (int ch = 0; ch < juce::jmin (2, channels); ++ch)
                for (int i = 0; i < 512; ++i)
                    if (!std::isfinite (buffer.getSample (ch, i)))
                        finite = false;

            ++block;
            ++processed;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running{ true };
    std::atomic<int> processed{ 0 };
    std::atomic<bool> finite{ true };
    std::thread thread;
};

/** A host window holding the plug-in's editor. */
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor* editor)
        : juce::DocumentWindow ("Morvane Compressor", juce::Colours::black, 0, true)
    {
        setUsingNativeTitleBar (false);
        setContentOwned (editor, true);
        setResizable (true, false);
        setVisible (true);
    }

    void closeButtonPressed() override {}
};

struct EditorFormat
{
    const char* name;
    bool hostAsksForSizeLimits; // JUCE's VST3 host asks the view; its LV2 host does not
    std::function<std::unique_ptr<juce::AudioPluginInstance> (juce::String&)> load;
};

class HostedEditor : public testing::TestWithParam<EditorFormat>
{
};

std::string editorFormatName (const testing::TestParamInfo<EditorFormat>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (HostedEditor, OpensResizesAndClosesWhileAudioRuns)
{
    ignoreXErrorsAsHostsDo();
    juce::String error;
    auto plugin = GetParam().load (error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, 512);

    {
        AudioThread audio (*plugin);

        for (int round = 0; round < 2; ++round)
        {
            SCOPED_TRACE (round);
            auto* editor = plugin->createEditorIfNeeded();
            ASSERT_NE (editor, nullptr);
            EXPECT_EQ (plugin->getActiveEditor(), editor);

            auto window = std::make_unique<HostWindow> (editor);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            EXPECT_EQ (editor->getWidth(), 1000);
            EXPECT_EQ (editor->getHeight(), 640);

            // The host resizes the window: the editor follows within its limits.
            const struct
            {
                int width, height, expectedWidth, expectedHeight;
            } sizes[] = { { 1600, 980, 1600, 980 },
                          { 840, 540, 840, 540 },
                          { 1200, 700, 1200, 700 },
                          { 2000, 1200, 1600, 980 } };

            for (const auto& size : sizes)
            {
                // Beyond the largest size: the editor's own limit, where the host asks for it.
                if (size.width != size.expectedWidth && !GetParam().hostAsksForSizeLimits)
                    continue;

                editor->setSize (size.width, size.height);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
                EXPECT_EQ (editor->getWidth(), size.expectedWidth);
                EXPECT_EQ (editor->getHeight(), size.expectedHeight);
            }

            const auto blocksBefore = audio.blocks();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
            EXPECT_GT (audio.blocks(), blocksBefore) << "audio stopped while the editor was open";

            window.reset();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
            EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        }

        audio.stop();
        EXPECT_TRUE (audio.allFinite());
        EXPECT_GT (audio.blocks(), 10);
    }

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor,
                          testing::Values (EditorFormat{ "VST3", true, loadVst3 },
                                           EditorFormat{ "LV2", false, loadLv2 }),
                          editorFormatName);
