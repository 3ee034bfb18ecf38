// Renders the editor into docs/screenshots (or the folder given as the first
// argument): editor-<character>.png for each character at the default size,
// editor-<character>-largest.png for one character at the largest size, and
// editor-update-chip.png and editor-update-notice.png with a newer version
// announced. The editor is put on screen so that it runs as in a host, then
// snapshotted. The update check never asks the network here: the announcement
// comes from a settings file in a temporary folder, as a previous check would
// have left it.

#include "editor/PluginEditor.h"
#include "norra6/ui/Settings.h"
#include "plugin/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Xvfb without a window manager lacks atoms the framework sets on new windows;
// Xlib's default handler would end the process on the resulting error.
void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto* set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
}

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}

/** A few seconds of a drum-like signal through the processor, so the meters
    and the display have something to show.
*/
void feed (CompressorAudioProcessor& processor, CompressorAudioProcessorEditor& editor)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);

    for (int block = 0; block < 60; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
            {
                const auto n = block * 512 + i;
                const auto envelope = std::exp (-(float) (n % 12000) / 2500.0f);
                buffer.setSample (ch, i,
                                  0.7f * envelope * std::sin ((float) n * 0.03f) +
                                      0.05f * (random.nextFloat() - 0.5f));
            }

        processor.processBlock (buffer, midi);
        editor.stepFrame (16.7f);
    }
}

enum class Update
{
    none,
    chip,
    notice
};

bool render (const juce::String& character, int mode, int width, int height, const juce::File& file,
             Update update = Update::none)
{
    CompressorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    if (auto* p = processor.apvts.getParameter ("mode"))
        p->setValueNotifyingHost (p->convertTo0to1 ((float) mode));

    std::unique_ptr<CompressorAudioProcessorEditor> editor (
        static_cast<CompressorAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (width, height);
    editor->addToDesktop (0);
    editor->setVisible (true);
    pump (200);
    feed (processor, *editor);

    if (update == Update::notice)
        editor->getUpdateNotice().open();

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
    ignoreXErrors();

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

    ok = render ("clean", 3, CompressorAudioProcessorEditor::maxWidth,
                 CompressorAudioProcessorEditor::maxHeight,
                 folder.getChildFile ("editor-clean-largest.png")) &&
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
                 folder.getChildFile ("editor-update-chip.png"), Update::chip) &&
         ok;
    ok = render ("update notice", 0, CompressorAudioProcessorEditor::defaultWidth,
                 CompressorAudioProcessorEditor::defaultHeight,
                 folder.getChildFile ("editor-update-notice.png"), Update::notice) &&
         ok;

    settingsHome.deleteRecursively();
    return ok ? 0 : 1;
}
