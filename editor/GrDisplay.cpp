#include "editor/GrDisplay.h"

#include "editor/Theme.h"

namespace compui
{
GrDisplay::GrDisplay()
{
    setTitle ("Gain reduction display");
    setDescription ("Live gain-reduction history, needle and readout");
    setOpaque (true);
}

void GrDisplay::cancelInteraction()
{
    const auto wasDragging = dragging;
    dragging = false;
    hover = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (wasDragging && onDragEnd)
        onDragEnd();
}

juce::String GrDisplay::getTooltip()
{
    return hover ? hoverTooltip : juce::String();
}

bool GrDisplay::setLayoutFields (juce::Rectangle<float> leftWell, juce::Rectangle<float> rightWell,
                                 float newStripTop, float newUiScale)
{
    if (leftWell == wells[0] && rightWell == wells[1] && newStripTop == stripTop && newUiScale == uiScale)
        return false;

    wells[0] = leftWell;
    wells[1] = rightWell;
    stripTop = newStripTop;
    uiScale = newUiScale;
    dirty = true;
    repaint();
    return true;
}

void GrDisplay::setModeColour (juce::Colour colour)
{
    if (colour == modeColour)
        return;

    modeColour = colour;
    dirty = true;
    repaint();
}

void GrDisplay::setLightColours (juce::Colour l1, juce::Colour l2)
{
    light1 = l1;
    light2 = l2;
    repaint();
}

void GrDisplay::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    if (bypassed)
        cancelInteraction();

    repaint();
}

void GrDisplay::resized()
{
    cancelInteraction();
    dirty = true;
}

void GrDisplay::paint (juce::Graphics& g)
{
    // The glass with a trace of the character's colour, and the meter wells.
    g.fillAll (comp::theme::glass.overlaidWith (modeColour.withAlpha (0.03f)));

    for (const auto& well : wells)
    {
        if (!(well.getWidth() > 0.0f && well.getHeight() > 0.0f))
            continue;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
        g.fillRoundedRectangle (well, 5.0f);
        g.setColour (comp::theme::line.withAlpha ((juce::uint8) 0x8c));
        g.drawRoundedRectangle (well.getX() + 0.5f, well.getY() + 0.5f,
                                juce::jmax (0.0f, well.getWidth() - 1.0f),
                                juce::jmax (0.0f, well.getHeight() - 1.0f), 5.0f, 1.0f);
    }

    dirty = false;
}
} // namespace compui
