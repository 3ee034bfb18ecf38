#pragma once

#include <juce_graphics/juce_graphics.h>

namespace norra6::glass
{
/** An eased cross-fade of the light colour from one HSB colour to another.

    The owner fills the from and to values, the signed hue distance to travel and
    the duration, and advances `elapsed`; current() gives the colour at that
    moment. Once elapsed reaches duration the fade is over and `target` is the
    colour, exactly.
*/
struct LightMix
{
    juce::Colour target;
    float fromHue = 0.0f;
    float fromSaturation = 0.0f;
    float fromBrightness = 0.0f;
    float fromAlpha = 0.0f;
    float toHue = 0.0f;
    float toSaturation = 0.0f;
    float toBrightness = 0.0f;
    float toAlpha = 0.0f;
    float hueDelta = 0.0f; ///< signed hue distance in turns
    float duration = 0.0f;
    float elapsed = 0.0f;

    /** The colour now: `target` when the fade is over or has no duration,
        otherwise the from colour moved toward the to colour by the eased progress.
    */
    juce::Colour current() const;

    /** The easing of the fade: linear progress t (clamped to 0..1) to eased
        progress. A cubic Bezier with control abscissae 0.16 and 0.3, solved for
        its parameter by four Newton steps, then eased out.
    */
    static float easedProgress (float t);
};
} // namespace norra6::glass
