// Renders the editor into docs/screenshots (or the folder given as the first
// argument): editor-<character>.png for each character at the default size
// with live gain reduction and its history, editor-clean-largest.png at the
// largest size, editor-bypassed.png, editor-shortcuts.png with the shortcut
// sheet open, editor-threshold-drag.png during a drag of the threshold line,
// and editor-update-chip.png and editor-update-notice.png with a newer version
// announced. The editor is put on screen so that it runs as in a host, then
// snapshotted. The update check never asks the network here: the announcement
// comes from a settings file in a temporary folder, as a previous check would
// have left it.

#include "editor/PluginEditor.h"
#include "norra6/ui/Settings.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/BareXServer.h"
#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>

namespace
{
using testsupport::pump;

void setPlain (CompressorAudioProcessor& processor, const char* id, float value)
{
    if (auto* p = processor.apvts.getParameter (id))
        p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** Four seconds of drum-like hits of changing strength through the processor,
    one frame per block, so the meters, the needle and most of the histories
    have something to show.
*/
void feed (CompressorAudioProcessor& processor, CompressorAudioProcessorEditor& editor)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const float strengths[] = { 0.9f, 0.35f, 0.6f, 1.0f, 0.25f, 0.8f };

    for (int block = 0; block < 380; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                const auto n = block * 512 + i;
                const auto hit = n / 12000;
                const auto envelope = strengths[hit % 6] * std::exp (-(float) (n % 12000) / 4000.0f);
                buffer.setSample (ch, i,
                                  0.9f * envelope * std::sin ((float) n * 0.03f) +
                                      0.05f * (random.nextFloat() - 0.5f));
            }

        processor.processBlock (buffer, midi);
        editor.stepFrame (16.7f);
    }
}

/** What is on screen besides the live display. */
enum class Scene
{
    live,
    bypassed,
    shortcuts,
    thresholdDrag,
    updateChip,
    updateNotice
};

bool render (const juce::String& character, int mode, int width, int height, const juce::File& file,
             Scene scene = Scene::live)
{
    CompressorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    setPlain (processor, "mode", (float) mode);

    if (scene == Scene::thresholdDrag)
        setPlain (processor, "threshold", -9.0f);

    std::unique_ptr<CompressorAudioProcessorEditor> editor (
        static_cast<CompressorAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (width, height);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (200);
    feed (processor, *editor);

    if (scene == Scene::updateNotice)
    {
        editor->getUpdateNotice().open();
    }
    else if (scene == Scene::bypassed)
    {
        setPlain (processor, "bypass", 1.0f);
        editor->stepFrame (16.7f);
    }
    else if (scene == Scene::shortcuts)
    {
        editor->keyPressed (juce::KeyPress ('/', juce::ModifierKeys::shiftModifier, '?'));
    }
    else if (scene == Scene::thresholdDrag)
    {
        // Press on the line and pull it up by a few decibels, as a user would.
        auto& display = editor->getDisplay();
        const auto x = (float) display.getWidth() * 0.35f;
        const auto y = display.thresholdY (display.getThreshold());
        const auto event = [&display] (juce::Point<float> at)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &display, &display, now, at, now, 1, false);
        };
        display.mouseMove (event ({ x, y }));
        display.mouseDown (event ({ x, y }));
        display.mouseDrag (event ({ x, y - 14.0f }));
        editor->stepFrame (16.7f);
    }

    pump (100);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    editor->removeFromDesktop();
    editor.reset();

    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (!out.openedOk() || !png.writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << "wrote " << file.getFullPathName() << " (" << character << ")\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    testsupport::ignoreXErrorsAsHostsDo();

    const juce::File folder =
        argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                 : juce::File::getCurrentWorkingDirectory().getChildFile ("docs/screenshots");
    folder.createDirectory();

    // A settings file of our own: the user's is never read or written, and
    // the first editors see no announcement.
    const auto settingsHome = juce::File::createTempFile ("editor-shots");
    settingsHome.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", settingsHome.getFullPathName().toRawUTF8(), 1);
    ::setenv ("HALVEX_NO_UPDATE_CHECK", "1", 1);

    const char* characters[] = { "fet", "opto", "tube", "clean" };
    auto ok = true;

    for (int mode = 0; mode < 4; ++mode)
        ok = render (characters[mode], mode, CompressorAudioProcessorEditor::defaultWidth,
                     CompressorAudioProcessorEditor::defaultHeight,
                     folder.getChildFile (juce::String ("editor-") + characters[mode] + ".png")) &&
             ok;

    const auto w = CompressorAudioProcessorEditor::defaultWidth;
    const auto h = CompressorAudioProcessorEditor::defaultHeight;
    ok = render ("clean", 3, CompressorAudioProcessorEditor::maxWidth,
                 CompressorAudioProcessorEditor::maxHeight,
                 folder.getChildFile ("editor-clean-largest.png")) &&
         ok;
    ok = render ("tube, bypassed", 2, w, h, folder.getChildFile ("editor-bypassed.png"), Scene::bypassed) &&
         ok;
    ok = render ("fet, shortcut sheet", 0, w, h, folder.getChildFile ("editor-shortcuts.png"),
                 Scene::shortcuts) &&
         ok;
    ok = render ("clean, threshold drag", 3, w, h, folder.getChildFile ("editor-threshold-drag.png"),
                 Scene::thresholdDrag) &&
         ok;

    // A check made an hour ago found 1.3.0.
    {
        const norra6::ui::Settings settings;
        settings.setAndSave ("updates.Qb2x.latest", "1.3.0");
        settings.setAndSave ("updates.Qb2x.page", "https://halvex.audio/releases/morvane-compressor/1.3.0");
        settings.setAndSave ("updates.Qb2x.checkedAt", juce::Time::currentTimeMillis() - 3600000);
    }

    ok = render ("update chip", 0, CompressorAudioProcessorEditor::defaultWidth,
                 CompressorAudioProcessorEditor::defaultHeight,
                 folder.getChildFile ("editor-update-chip.png"), Scene::updateChip) &&
         ok;
    ok = render ("update notice", 0, CompressorAudioProcessorEditor::defaultWidth,
                 CompressorAudioProcessorEditor::defaultHeight,
                 folder.getChildFile ("editor-update-notice.png"), Scene::updateNotice) &&
         ok;

    settingsHome.deleteRecursively();
    return ok ? 0 : 1;
}
