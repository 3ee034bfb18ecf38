#pragma once

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/BareXServer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace editortest
{
namespace fs = std::filesystem;

using testsupport::pumpUntil;

inline void pumpFor (int milliseconds)
{
    testsupport::pump (milliseconds);
}

/** What the host sees of parameter gestures: begins and ends per parameter. */
struct GestureLog : juce::AudioProcessorListener
{
    std::vector<std::pair<int, bool>> events;  // parameter index, true for a begin
    std::vector<std::pair<int, float>> values; // parameter index, normalised value sent

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        values.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ index, true });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ({ index, false });
    }

    int count (int index, bool begin) const
    {
        int n = 0;
        for (const auto& e : events)
            n += (e.first == index && e.second == begin) ? 1 : 0;
        return n;
    }

    int valuesSent (int index) const
    {
        int n = 0;
        for (const auto& v : values)
            n += v.first == index ? 1 : 0;
        return n;
    }
};

/** The real processor with its preset folder in a fresh temporary folder, and
    the editor it creates, on screen (so that frames run) at the default size.
*/
class EditorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::ignoreXErrorsAsHostsDo();
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("morvane-editor-" + std::to_string (::getpid()) + "-" + std::to_string (++counter));
        fs::remove_all (root);
        fs::create_directories (root);
        folder = root / "Presets";
        processor.userPresetFolders = { folder.string() };
        processor.prepareToPlay (48000.0, 512);
        processor.addListener (&gestures);
    }

    void TearDown() override
    {
        closeEditor();
        processor.removeListener (&gestures);
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    /** Opens the editor on screen; unless asked not to, lets its opening
        animation play to the end so that everything shows at full strength.
    */
    CompressorAudioProcessorEditor& openEditor (int width = 1000, int height = 640, bool playWake = true)
    {
        editor.reset (static_cast<CompressorAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (width, height);
        editor->addToDesktop (0);
        editor->setVisible (true);

        if (playWake)
            settle();

        return *editor;
    }

    /** Steps frames of 16.7 ms until the wake and any light cross-fade are over. */
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            editor->stepFrame (16.7f);
    }

    void closeEditor()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();

        editor.reset();
    }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }

    int indexOf (const char* id) { return param (id).getParameterIndex(); }

    void setParam (const char* id, float plainValue)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    float valueOf (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** Sets the character and lets the editor's next frames re-present it and
        finish the light's cross-fade.
    */
    void setMode (int mode)
    {
        setParam ("mode", (float) mode);
        settle();
    }

    fs::path root, folder;
    CompressorAudioProcessor processor;
    GestureLog gestures;
    std::unique_ptr<CompressorAudioProcessorEditor> editor;
};
} // namespace editortest
