/*
 * Draws a knob in layers: the dial ring, a cached composite of body and pointer, the lit value arc
 * on the dial, and a focus ring. The composite is built at the exact physical size. Its cache key
 * holds every input, with angle in tenths of a degree, hover in sixteenths, and the quantised
 * light and gain, so an unchanged knob reuses its bitmap. The contract is loaded first, because
 * every asset lookup depends on it. A missing knob asset or body layer ends drawing early.
 */
#include "skin/Draw.h"

#include "skin/LightMaths.h"

namespace morskin::draw
{
namespace
{
// Float forms of the degree/radian factors; the pointer angle goes to tenths of a degree for the
// key and back to radians when the composite is built.
constexpr float degreesPerRadian = 57.2957763671875f;
constexpr float radiansPerDegree = 0.01745329238474369f;
constexpr float piAsFloat = 3.1415927410125732f;

// The whole travel of the dial's scale marks: 2 pi x 0.6 .. 2 pi x 1.4.
constexpr float marksFrom = 3.769911527633667f;
constexpr float marksTo = 8.796459197998047f;

// How far below the centre of its cell a knob sits, in frame units.
float dropFor (const juce::String& size)
{
    if (size == "hero")
        return 4.0f;

    if (size == "secondary")
        return 7.0f;

    // Any other size, including "small", sits at the centre of its cell.
    return 0.0f;
}

juce::Point<float> physicalOrigin (juce::Point<float> centre, const Art::Asset& asset, float scale, float p)
{
    // Top-left of the asset in physical pixels: the centre minus the asset's own centre scaled to
    // logical pixels, times p, rounded to whole pixels.
    return { (float) juce::roundToInt ((centre.x - asset.centre.x * scale) * p),
             (float) juce::roundToInt ((centre.y - asset.centre.y * scale) * p) };
}

// Holds exactly the values that make up the composite's cache key; `asset` points into Art's asset
// table.
struct CompositeInputs
{
    juce::String assetName;
    const Art::Asset* asset = nullptr;
    int px = 0;
    int angleTenths = 0;
    int hoverSixteenths = 0;
    juce::Colour light;
    float lightGain = 1.0f;
};

juce::Image buildComposite (Art& art, const CompositeInputs& in)
{
    const auto body = art.sized (Look::r2, in.assetName + "_body", in.px, in.px);

    if (!body.isValid())
        return {};

    const auto& knob = *in.asset;
    // f converts frame units to composite pixels, since the composite is px square for a frame of
    // frame[0] units.
    const auto f = (float) in.px / knob.frame[0];
    const juce::Point<float> cap{ knob.capCentre.x * f, knob.capCentre.y * f };
    // t is how much the tilt squashes the face vertically; a tilt of 60 degrees gives 0.5.
    const auto t = std::cos (knob.tilt * radiansPerDegree);
    const auto h = (float) in.hoverSixteenths / 16.0f;

    // The pointer turns in the plane of the knob's face, which the art shows
    // squashed vertically by the tilt: stretch it flat, turn it, squash it back.
    const auto pointer = juce::AffineTransform::translation (-cap.x, -cap.y)
                             .scaled (1.0f, 1.0f / t)
                             .rotated ((float) in.angleTenths * piAsFloat / 1800.0f)
                             .scaled (1.0f, t)
                             .translated (cap.x, cap.y);

    const auto layer = [&] (const char* suffix)
    { return art.sized (Look::r2, in.assetName + suffix, in.px, in.px); };

    juce::Image composite (juce::Image::ARGB, in.px, in.px, true, juce::SoftwareImageType());
    {
        juce::Graphics g (composite);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImageAt (body, 0, 0);

        // The dark pointer shows whenever hover is above 0, and the idle pointer is drawn over it
        // at 1 - h. At h = 0.5 the idle pointer is half faded over the dark one; at h = 1 only the
        // dark one is left.
        if (h > 0.0f)
            if (const auto dark = layer ("_ptr_dark"); dark.isValid())
                g.drawImageTransformed (dark, pointer);

        if (h < 1.0f)
        {
            if (const auto idle = layer ("_ptr_idle"); idle.isValid())
            {
                g.setOpacity (1.0f - h);
                g.drawImageTransformed (idle, pointer);
                g.setOpacity (1.0f);
            }
        }
    }

    if (h > 0.0f)
    {
        if (const auto glow = layer ("_light"); glow.isValid())
        {
            // The glow is first turned into its own px-square image because `addLight` adds two
            // same-sized images pixel by pixel and cannot transform.
            juce::Image turned (juce::Image::ARGB, in.px, in.px, true, juce::SoftwareImageType());
            {
                juce::Graphics g (turned);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImageTransformed (glow, pointer);
            }

            Art::addLight (composite, turned, in.light, in.lightGain * h);
        }
    }

    if (const auto env = layer ("_env"); env.isValid())
        Art::addLight (composite, env, in.light, 0.12f);

    return composite;
}
} // namespace

void knob2 (Art& art, juce::Graphics& g, juce::Rectangle<float> bounds, float position, float startAngle,
            float endAngle, const juce::String& size, juce::Colour light, bool enabled, float hover,
            bool focused, float scale, bool bipolar)
{
    // Needed before `asset`; a table that already holds entries is not read again.
    art.loadContract (Look::r2);

    const auto knobName = "knob_" + size;
    const auto& knob = art.asset (knobName);

    if (!knob.valid)
        return;

    const auto p = physicalScaleOf (g);
    const auto centre = bounds.getCentre() + juce::Point<float> (0.0f, dropFor (size) * scale);

    const auto dialName = "dial_" + size;
    const auto& dial = art.asset (dialName);
    // The small knob never gets a dial, even when the contract holds one.
    const auto hasDial = size != "small" && dial.valid;
    const auto dialPx = hasDial ? juce::roundToInt (dial.frame[0] * scale * p) : 0;
    const auto dialOrigin = physicalOrigin (centre, dial, scale, p);

    if (hasDial)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / p));
        g.setOpacity (enabled ? 1.0f : 0.6f);

        // Shade, then highlight, then the scale marks over their whole travel, lit faintly in a
        // fixed colour at gain 0.3. Invalid images are skipped.
        for (const auto& image : { art.sized (Look::r2, dialName + "_shade", dialPx, dialPx),
                                   art.sized (Look::r2, dialName + "_hi", dialPx, dialPx),
                                   art.dialLit (dialName, dialPx, marksFrom, marksTo,
                                                juce::Colour (0xffe4dfd3), 0.3f, "_light") })
            if (image.isValid())
                g.drawImageAt (image, (int) dialOrigin.x, (int) dialOrigin.y);
    }

    const auto k = lightGainFor (light);
    const auto px = juce::roundToInt (knob.frame[0] * scale * p);

    // Also guards the division by frame[0] in buildComposite.
    if (px < 1 || !(knob.frame[0] > 0.0f))
        return;

    // Disabled knobs always use hover 0; for example, hover 0.4 gives 6.4, rounded to 6
    // sixteenths.
    const auto hoverSixteenths = enabled ? juce::jlimit (0, 16, roundHalfAway (hover * 16.0f)) : 0;
    const auto angle = startAngle + juce::jlimit (0.0f, 1.0f, position) * (endAngle - startAngle);
    // For example, an angle of pi gives 1800, and buildComposite turns the pointer by 1800 x pi /
    // 1800, so the image matches its key.
    const auto angleTenths = juce::roundToInt (angle * degreesPerRadian * 10.0f);
    const auto quantised = quantisedLight (light);

    const auto key = knobName + "/" + juce::String (px) + "/" + juce::String (angleTenths) + "/" +
                     juce::String (hoverSixteenths) + "/" + quantised.toDisplayString (false) + "/" +
                     juce::String (k, 2);

    const auto composite = art.knobComposite (
        key,
        [&] {
            return buildComposite (art, { knobName, &knob, px, angleTenths, hoverSixteenths, quantised, k });
        });

    // Without its body layer a knob is not drawn at all: the dial ring stays,
    // but no value arc or focus ring floats around a missing knob.
    if (!composite.isValid())
        return;

    {
        const auto origin = physicalOrigin (centre, knob, scale, p);

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / p));
        g.setOpacity (enabled ? 1.0f : 0.62f);
        g.drawImageAt (composite, (int) origin.x, (int) origin.y);
    }

    if (hasDial && enabled)
    {
        // A bipolar arc runs from the middle of the range toward the value. Both ends are widened
        // by 0.022 rad, so even a value at its origin lights a 0.044 rad span.
        const auto origin = bipolar ? (startAngle + endAngle) * 0.5f : startAngle;
        const auto from = juce::jmin (angle, origin) - 0.022f;
        const auto to = juce::jmax (angle, origin) + 0.022f;
        const auto gain = k * 1.6f;

        const auto marks = art.dialLit (dialName, dialPx, from, to, light, gain, "_light");
        // The marks and the base layer are lit over the same span with the same colour and gain.
        const auto base = art.dialLit (dialName, dialPx, from, to, light, gain, "_base");

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (1.0f / p));

        for (const auto& image : { marks, base })
            if (image.isValid())
                g.drawImageAt (image, (int) dialOrigin.x, (int) dialOrigin.y);
    }

    if (focused)
    {
        // Drawn in logical pixels, without the 1 / p transform. For example, skirtR 40 at scale 1
        // gives a diameter of 80 + 30 = 110.
        const auto diameter = 2.0f * knob.skirtR * scale + (size == "small" ? 22.0f : 30.0f) * scale;
        g.setColour (juce::Colour (0x8ce4dfd3));
        g.drawEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre), 1.0f);
    }
}

void knob2 (juce::Graphics& g, juce::Rectangle<float> bounds, float position, float startAngle,
            float endAngle, const juce::String& size, juce::Colour light, bool enabled, float hover,
            bool focused, float scale, bool bipolar)
{
    knob2 (Art::instance(), g, bounds, position, startAngle, endAngle, size, light, enabled, hover, focused,
           scale, bipolar);
}
} // namespace morskin::draw
