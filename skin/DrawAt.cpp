/*
 * Draws one layer of an asset at the device's own resolution. The layer's physical pixel size
 * comes from the frame times the logical scale times the context's physical scale. Art supplies a
 * bitmap of exactly that size: plain through `sized`, or tinted through the `tinted` cache under a
 * key of every input. The bitmap is then placed at an origin rounded to whole physical pixels
 * under a 1 / p transform, and turned about the pivot only when an angle is given.
 */
#include "skin/Draw.h"

#include "skin/LightMaths.h"

namespace morskin::draw
{
namespace
{
juce::Image tintedCopy (const juce::Image& source, juce::Colour tint)
{
    // Writes into a fresh copy so the image that `sized` handed back keeps its pixels.
    auto copy = source.createCopy();
    juce::Image::BitmapData pixels (copy, juce::Image::BitmapData::readWrite);

    const float k[] = { (float) tint.getRed() / 255.0f, (float) tint.getGreen() / 255.0f,
                        (float) tint.getBlue() / 255.0f };
    const auto times = [] (juce::uint8 channel, float factor)
    { return (juce::uint8) juce::roundToInt ((float) channel * factor); };

    // The tint multiplies the straight colour, so an edge pixel is tinted as
    // strongly as the solid pixel next to it.
    for (int y = 0; y < pixels.height; ++y)
    {
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            pixels.setPixelColour (x, y,
                                   juce::Colour (times (c.getRed(), k[0]), times (c.getGreen(), k[1]),
                                                 times (c.getBlue(), k[2]), c.getAlpha()));
        }
    }

    return copy;
}
} // namespace

void at (Art& art, juce::Graphics& g, Look look, const juce::String& name, const Art::Asset& asset,
         juce::Point<float> position, juce::Point<float> anchor, float scale, juce::Colour tint,
         float opacity, float angle, juce::Point<float> pivot)
{
    if (!asset.valid)
        return;

    const auto p = physicalScaleOf (g);
    const auto s = scale * p;
    // For example, a frame 100 units wide at scale 1.5 on a context of physical scale 2 asks for a
    // bitmap 300 pixels wide.
    const auto width = juce::roundToInt (asset.frame[0] * s);
    const auto height = juce::roundToInt (asset.frame[1] * s);

    juce::Image bitmap;

    if (tint.getAlpha() == 0)
    {
        bitmap = art.sized (look, name, width, height);
    }
    else
    {
        const auto q = quantisedLight (tint);
        // Size and quantised tint are both in the key, so different sizes or tints of one layer
        // never share an entry.
        const auto key = prefixFor (look) + "/" + name + "/" + juce::String (width) + "x" +
                         juce::String (height) + "/" + q.toDisplayString (false);

        bitmap = art.tinted (key,
                             [&]
                             {
                                 const auto plain = art.sized (look, name, width, height);
                                 // A missing layer yields a null image, which `tinted` returns
                                 // without caching, so a later call tries again.
                                 return plain.isValid() ? tintedCopy (plain, q) : juce::Image();
                             });
    }

    if (!bitmap.isValid())
        return;

    // Rounding to whole physical pixels lets an unrotated bitmap land 1:1 on device pixels; for
    // example, position 10.3, anchor 4, scale 1 and p 2 give 12.6, rounded to 13.
    const auto x0 = (float) roundHalfAway ((position.x - anchor.x * scale) * p);
    const auto y0 = (float) roundHalfAway ((position.y - anchor.y * scale) * p);

    auto transform = juce::AffineTransform::translation (x0, y0);

    // The pivot is in frame units, so it is scaled by s and offset from the rounded origin.
    if (angle != 0.0f)
        transform = transform.rotated (angle, x0 + pivot.x * s, y0 + pivot.y * s);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / p));
    g.setOpacity (opacity);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    if (!g.isClipEmpty())
        g.drawImageTransformed (bitmap, transform);
}

void at (juce::Graphics& g, Look look, const juce::String& name, const Art::Asset& asset,
         juce::Point<float> position, juce::Point<float> anchor, float scale, juce::Colour tint,
         float opacity, float angle, juce::Point<float> pivot)
{
    at (Art::instance(), g, look, name, asset, position, anchor, scale, tint, opacity, angle, pivot);
}
} // namespace morskin::draw
