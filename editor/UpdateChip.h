#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace halvex::updates
{
class Checker;
}

namespace compui
{
/** The header's announcement of a newer version: "UPDATE " and the version,
    drawn as a lit word with its underline, which opens the update notice when
    clicked or when Return or Space is pressed while it has focus.

    The editor calls refresh() on every frame. The chip repaints only when what
    it shows would change: the announced version, or whether the user put it
    off with "Later". While there is nothing to announce the chip is hidden, so
    it neither paints, nor takes clicks from the display beneath it, nor stops
    the keyboard focus on its way round the window.
*/
class UpdateChip : public juce::Component
{
public:
    UpdateChip();

    /** The checker whose answer the chip shows; nullptr shows nothing. */
    void setChecker (halvex::updates::Checker* checkerToWatch);

    /** Reads the checker's answer and updates the text when it changed. */
    void refresh();

    /** "UPDATE 1.3.0" while a newer version is announced, else "". */
    const juce::String& getText() const noexcept { return text; }

    /** Run on a click or on Return or Space; the editor opens the notice. */
    std::function<void()> onClick;

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

    /** To assistive technology the chip is a button that opens the notice. */
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void runClickAction();

    halvex::updates::Checker* checker = nullptr;
    juce::String text, signature;
    bool hover = false, pressed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChip)
};
} // namespace compui
