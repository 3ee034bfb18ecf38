#pragma once

#include "skin/Art.h"

#include <juce_graphics/juce_graphics.h>

/*  Drawing the skin art. Asset images are always drawn at the device's own
    resolution: each routine works in physical pixels under a 1 / scale
    transform and draws a bitmap that Art::sized produced at exactly the needed
    size, so nothing is resampled at draw time except by a rotation. Missing
    assets or layers are skipped silently.
*/
namespace morskin::draw
{
/** Draws the layer `name` of `asset` so that the asset point `anchor` (frame
    units) lands on `position` (logical pixels), at `scale` logical pixels per
    frame unit, at `opacity`, rotated by `angle` radians about the asset point
    `pivot`. A tint with alpha above 0 multiplies the layer's straight colour by
    the tint (quantised to 5 bits per channel); a tint of alpha 0 draws it as it is.
*/
void at (juce::Graphics& g, Look look, const juce::String& name, const Art::Asset& asset,
         juce::Point<float> position, juce::Point<float> anchor, float scale, juce::Colour tint,
         float opacity, float angle, juce::Point<float> pivot);

/** As above, from the given art store instead of the shared one. */
void at (Art& art, juce::Graphics& g, Look look, const juce::String& name, const Art::Asset& asset,
         juce::Point<float> position, juce::Point<float> anchor, float scale, juce::Colour tint,
         float opacity, float angle, juce::Point<float> pivot);

/** Draws a complete knob of size "hero", "secondary" or "small" centred in
    `bounds`: the dial ring with its scale marks, the photographic body with a
    pointer that turns in the tilted plane of its face, the pointer's glow in
    the light colour while hovered, the lit value arc and, when focused, a ring.

    `position` is the normalised value (clamped to 0..1) of a rotary range from
    `startAngle` to `endAngle` (radians, 0 at 12 o'clock, clockwise); `hover`
    0..1 the hover emphasis, quantised to sixteenths; `scale` the editor's
    logical pixels per frame unit; `bipolar` starts the value arc in the middle
    of the range. A disabled knob is dimmed, shows no hover and no value arc.
    The small knob has no dial ring and no value arc.
*/
void knob2 (juce::Graphics& g, juce::Rectangle<float> bounds, float position, float startAngle,
            float endAngle, const juce::String& size, juce::Colour light, bool enabled, float hover,
            bool focused, float scale, bool bipolar);

/** As above, from the given art store instead of the shared one. */
void knob2 (Art& art, juce::Graphics& g, juce::Rectangle<float> bounds, float position, float startAngle,
            float endAngle, const juce::String& size, juce::Colour light, bool enabled, float hover,
            bool focused, float scale, bool bipolar);

/** Draws `text` in `area` in a dim warm white that blends toward the light
    colour (lifted toward white until it reads clearly) by `lit` 0..1.

    With `mark`, a small marker in the same manner is drawn while the word is
    lit, or always with `forceMark`: a bar left of the word with `sideMark`,
    otherwise a short underline. `scale` sizes the marker.
*/
void litWord (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
              juce::Justification justification, juce::Colour light, float lit, float hover, bool enabled,
              float scale, bool sideMark, bool mark, bool forceMark);
} // namespace morskin::draw
