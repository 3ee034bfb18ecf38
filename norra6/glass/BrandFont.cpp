/*
 * Builds every kit font through FontOptions: the default typeface at the given height, in style
 * Bold or Regular.
 */
#include "norra6/glass/BrandFont.h"

#include "norra6/glass/FontOptions.h"

namespace norra6
{
juce::Font brandFont (float height, bool bold)
{
    return FontOptions{}.withHeight (height).withStyle (bold ? "Bold" : "Regular").toFont();
}
} // namespace norra6
