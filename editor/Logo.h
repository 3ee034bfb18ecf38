#pragma once

#include <juce_graphics/juce_graphics.h>

namespace compui
{
/** The maker's logo (394 x 96 pixels), decoded once per process into a
    software image; a null image when the build carries no logo.
*/
juce::Image makerLogo();
} // namespace compui
