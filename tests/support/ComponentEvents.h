#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Mouse events as the framework delivers them, for calling a component's
    handlers directly in tests, and rendering a component as it would paint.
*/
namespace testsupport
{
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, false);
}

inline juce::MouseWheelDetails wheel (float deltaY, bool smooth, float deltaX = 0.0f, bool reversed = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = smooth;
    details.isInertial = false;
    return details;
}

/** The component and its children painted into an ARGB image of its size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (component.getWidth(), 1),
                       juce::jmax (component.getHeight(), 1), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace testsupport
