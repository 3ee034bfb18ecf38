#include "editor/Logo.h"

#if __has_include(<HalvexLogo.h>)
    #include <HalvexLogo.h>
    #define MORVANE_HAS_LOGO 1
#endif

namespace compui
{
juce::Image makerLogo()
{
#if MORVANE_HAS_LOGO
    static const juce::Image logo = []
    {
        juce::PNGImageFormat png;
        juce::MemoryInputStream stream (HalvexLogo::halvex_logo_png, (size_t) HalvexLogo::halvex_logo_pngSize, false);
        auto decoded = png.decodeImage (stream);
        return decoded.isValid() ? juce::SoftwareImageType().convert (decoded.convertedToFormat (juce::Image::ARGB))
                                 : juce::Image();
    }();
    return logo;
#else
    return {};
#endif
}
} // namespace compui
