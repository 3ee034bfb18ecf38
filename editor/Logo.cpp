/*
 * Returns the maker's logo, decoded from PNG bytes compiled into the build, or a null image when
 * the build carries none.
 */
#include "editor/Logo.h"

#if MORVANE_HAS_LOGO
#include <HalvexLogo.h>
#endif

namespace compui
{
juce::Image makerLogo()
{
#if MORVANE_HAS_LOGO
    // Initialising a function-local static makes the decode run once per process. A failed decode
    // yields a null image instead of an invalid one.
    static const juce::Image logo = []
    {
        juce::PNGImageFormat png;
        juce::MemoryInputStream stream (HalvexLogo::halvex_logo_png, (size_t) HalvexLogo::halvex_logo_pngSize,
                                        false);
        auto decoded = png.decodeImage (stream);
        return decoded.isValid()
                   ? juce::SoftwareImageType().convert (decoded.convertedToFormat (juce::Image::ARGB))
                   : juce::Image();
    }();
    return logo;
#else
    return {};
#endif
}
} // namespace compui
