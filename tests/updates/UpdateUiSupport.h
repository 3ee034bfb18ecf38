#pragma once

#include "UpdateTestSupport.h"
#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "support/BareXServer.h"
#include "support/ComponentEvents.h"

#include <memory>

/*  The update chip and notice as the user meets them: in real editors of real
    processors, put on the (virtual) screen so that their frames and timers run.
*/
namespace updatetest
{
/** A processor and its editor on screen at the opening size. */
struct OnScreenEditor
{
    explicit OnScreenEditor (int mode = 0)
    {
        testsupport::ignoreXErrorsAsHostsDo();
        processor.prepareToPlay (48000.0, 512);

        if (auto* p = processor.apvts.getParameter ("mode"))
            p->setValueNotifyingHost (p->convertTo0to1 ((float) mode));

        editor.reset (static_cast<CompressorAudioProcessorEditor*> (processor.createEditor()));
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~OnScreenEditor() { close(); }

    void close()
    {
        if (editor != nullptr)
            editor->removeFromDesktop();

        editor.reset();
    }

    compui::UpdateChip& chip() { return editor->getUpdateChip(); }
    compui::UpdateNotice& notice() { return editor->getUpdateNotice(); }

    /** A click on the chip as the mouse delivers it. */
    void clickChip()
    {
        const auto centre = chip().getLocalBounds().getCentre().toFloat();
        chip().mouseDown (testsupport::mouseEventAt (chip(), centre));
        chip().mouseUp (testsupport::mouseEventAt (chip(), centre));
    }

    CompressorAudioProcessor processor;
    std::unique_ptr<CompressorAudioProcessorEditor> editor;
};

/** Points the process's checker at a test server before an editor configures
    it; let go of it (reset) for the editors to be its only holders.
*/
inline std::unique_ptr<juce::SharedResourcePointer<halvex::updates::Checker>>
holdCheckerFor (const std::string& endpoint)
{
    auto held = std::make_unique<juce::SharedResourcePointer<halvex::updates::Checker>>();
    (*held)->useService ({ "Qb2x", "1.2.2", endpoint });
    (*held)->setTimeouts (fastTimeouts());
    return held;
}
} // namespace updatetest
