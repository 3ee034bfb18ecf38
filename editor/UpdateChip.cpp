/*
 * Shows a header chip that announces a newer version reported by the checker, and turns a click,
 * Return, Space or the accessibility press action into one onClick call. refresh() builds a
 * signature from the latest version and its dismissal state. When the signature matches the last
 * one it returns at once, so a call on every frame costs only that comparison; otherwise it
 * rebuilds the text, title and visibility. Painting, key handling and runClickAction all depend on
 * the text: while it is empty nothing is drawn and no action runs.
 */
#include "editor/UpdateChip.h"

#include "norra6/glass/BrandFont.h"
#include "skin/Draw.h"
#include "updates/Checker.h"

namespace compui
{
namespace
{
const juce::Colour chipLight{ 0xffffe6bf };
const juce::Colour focusRing{ 0x80e4dfd3 };
} // namespace

UpdateChip::UpdateChip()
{
    // Focus lets Return and Space reach keyPressed. The chip starts hidden until refresh finds a
    // version to show.
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setVisible (false);
}

void UpdateChip::setChecker (halvex::updates::Checker* checkerToWatch)
{
    // Refreshing at once makes a new checker, or nullptr, take effect without waiting for the next
    // frame.
    checker = checkerToWatch;
    refresh();
}

void UpdateChip::refresh()
{
    juce::String latest, newSignature;
    bool available = false, dismissed = false;

    if (checker != nullptr && checker->updateAvailable())
    {
        available = true;
        dismissed = checker->dismissed();
        latest = checker->info().latest;
        // The trailing mark makes a dismissal of the same version change the signature, e.g.
        // "1.3.0" becomes "1.3.0!", so the chip hides.
        newSignature = latest + (dismissed ? "!" : "");
    }

    // With no checker or no update the signature stays empty, which matches the initial empty
    // signature, so the hidden chip is left alone without a repaint.
    if (newSignature == signature)
        return;

    signature = newSignature;
    text = available && !dismissed && latest.isNotEmpty() ? "UPDATE " + latest : juce::String();
    setTitle (text);
    setVisible (text.isNotEmpty());

    // Clearing these means a chip that reappears later does not start out highlighted or pressed.
    if (text.isEmpty())
        hover = pressed = false;

    repaint();
}

void UpdateChip::paint (juce::Graphics& g)
{
    if (text.isEmpty())
        return;

    // Sizes scale with height against a 24-pixel design: at 48 px high u is 2, so the font is 21
    // px and the text is inset 8 px on each side.
    const auto u = (float) getHeight() / 24.0f;
    auto font = norra6::brandFont (10.5f * u, false);
    font.setExtraKerningFactor (0.1f);

    const juce::Rectangle<float> area (4.0f * u, 0.0f, juce::jmax ((float) getWidth() - 8.0f * u, 0.0f),
                                       (float) getHeight());
    morskin::draw::litWord (g, text, area, font, juce::Justification::right, chipLight, 1.0f,
                            hover ? 1.0f : 0.0f, true, u, false, true, true);

    if (hasKeyboardFocus (false))
    {
        g.setColour (focusRing);
        // The ring is inset one pixel and clamped at zero size, so a very small chip never gets a
        // negative rectangle.
        g.drawRoundedRectangle (juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                                        (float) juce::jmax (getHeight() - 2, 0)),
                                3.0f, 1.0f);
    }
}

void UpdateChip::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void UpdateChip::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void UpdateChip::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void UpdateChip::mouseUp (const juce::MouseEvent&)
{
    // The action runs wherever the pointer was let go, as the chip is small.
    pressed = false;
    repaint();
    runClickAction();
}

bool UpdateChip::keyPressed (const juce::KeyPress& key)
{
    // Keys with any modifier are passed on, so combinations such as Ctrl+Return reach the editor.
    // A chip with no text handles no key.
    if (text.isEmpty() || key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.getKeyCode() == juce::KeyPress::returnKey || key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        runClickAction();
        return true;
    }

    return false;
}

std::unique_ptr<juce::AccessibilityHandler> UpdateChip::createAccessibilityHandler()
{
    // The press action goes through runClickAction, so it also does nothing while the text is
    // empty.
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                [this] { runClickAction(); }));
}

void UpdateChip::runClickAction()
{
    // This checks for both an empty text and an unset onClick, so every entry point can call it
    // without checking first.
    if (text.isNotEmpty() && onClick)
        onClick();
}
} // namespace compui
