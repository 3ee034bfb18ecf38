/*
 * Loads, scales and caches the skin's embedded images and their JSON asset contracts, and builds
 * lit versions of dial art. Resources come from a lister (the embedded skin by default), indexed
 * by filename on first use. loadContract fills a look's asset table and asset only reads it, so a
 * look's contract must be loaded before its assets are asked for, or emptyAsset comes back. Images
 * pass from master through sized to dialLit, each stage storing its result in its own BoundedCache
 * under a string key, while knobComposite and tinted cache images that callers build. One shared
 * instance is made lazily by instance and its pointer is cleared when that object is destroyed.
 */
#include "skin/Art.h"

#include "skin/EmbeddedSkin.h"

#include <cmath>
#include <optional>

namespace morskin
{
namespace
{
// Single-precision forms of the degree and radian factors; the quantisation
// of angles into cache keys is defined in these.
constexpr float degreesPerRadian = 57.2957763671875f;
constexpr float radiansPerDegree = 0.01745329238474369f;

std::optional<juce::Point<float>> pointFrom (const juce::var& value)
{
    // Only a two-element array counts as a point; anything else, including a missing property,
    // gives nullopt so the caller's default applies.
    if (const auto* array = value.getArray(); array != nullptr && array->size() == 2)
        return juce::Point<float>{ (float) static_cast<double> (array->getReference (0)),
                                   (float) static_cast<double> (array->getReference (1)) };

    return std::nullopt;
}

Art::Asset assetFrom (const juce::var& json)
{
    Art::Asset asset;

    if (const auto frame = pointFrom (json.getProperty ("frame", {})))
        asset.frame = { frame->x, frame->y };

    // A missing centre falls back to the middle of the frame, e.g. frame [200, 160] gives (100,
    // 80); a missing capCentre then follows centre.
    asset.centre = pointFrom (json.getProperty ("centre", {}))
                       .value_or (juce::Point<float>{ asset.frame[0] * 0.5f, asset.frame[1] * 0.5f });
    asset.capCentre = pointFrom (json.getProperty ("capCentre", {})).value_or (asset.centre);
    // A missing skirtR or tilt reads as 0; a tilt of 0 gives a cosine of 1 in angleTableFor, so no
    // vertical correction.
    asset.skirtR = (float) static_cast<double> (json.getProperty ("skirtR", 0.0));
    asset.tilt = (float) static_cast<double> (json.getProperty ("tilt", 0.0));
    // valid is set on every asset parsed from a contract, whichever of its fields were present.
    asset.valid = true;
    return asset;
}

juce::Image halvedAndResampled (juce::Image source, int width, int height)
{
    // Halving first keeps every source pixel contributing; a single large
    // reduction would skip pixels and alias the fine detail of the renders.
    while (source.getWidth() >= 2 * width && source.getHeight() >= 2 * height)
        source = source.rescaled (source.getWidth() / 2, source.getHeight() / 2,
                                  juce::Graphics::highResamplingQuality);

    // For 800x800 scaled to 150x150: 800 halves to 400 and then to 200, where 200 is less than 300
    // and the loop stops, and one last step takes 200 to 150.
    return source.rescaled (width, height, juce::Graphics::highResamplingQuality);
}

juce::Colour quantisedOpaque (juce::Colour colour)
{
    // Masking with 0xf8 keeps the top five bits of each channel, so colours that differ only in
    // their low three bits give the same lit image and cache key; alpha is dropped, so the colour
    // is opaque.
    return juce::Colour ((juce::uint8) (colour.getRed() & 0xf8), (juce::uint8) (colour.getGreen() & 0xf8),
                         (juce::uint8) (colour.getBlue() & 0xf8));
}
} // namespace

// Null until instance first runs, and again once that object is destroyed.
Art* Art::sharedInstance = nullptr;

Art& Art::instance()
{
    if (sharedInstance == nullptr)
        sharedInstance = new Art();

    return *sharedInstance;
}

Art::Art() : Art (embeddedSkinResources) {}

Art::Art (ResourceLister resourceLister) : lister (std::move (resourceLister)) {}

Art::~Art()
{
    // Only the shared object resets the pointer; other Art objects built with their own lister
    // leave it alone.
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

const Art::Resource* Art::resourceFor (const juce::String& originalFilename)
{
    // The index is built on the first lookup; while it stays empty the lister is asked again on
    // each lookup. A filename listed twice keeps its last resource.
    if (resourceIndex.empty() && lister != nullptr)
        for (const auto& file : lister())
            resourceIndex[file.originalFilename] = file.resource;

    const auto it = resourceIndex.find (originalFilename);
    return it != resourceIndex.end() ? &it->second : nullptr;
}

void Art::loadContract (Look look)
{
    auto& table = assetTables[look];

    // A non-empty table means the contract was read; a look whose contracts give no entries is
    // read again on each call.
    if (!table.empty())
        return;

    const auto prefix = prefixFor (look);

    // The review contract is an optional overlay read after the main one; a
    // build that embeds it gets its entries in place of the main ones.
    for (const auto& fileName : { prefix + ".json", prefix + "_review.json" })
    {
        const auto* resource = resourceFor (fileName);

        if (resource == nullptr)
            continue;

        // Unparseable JSON or a missing "assets" object adds nothing for that file.
        const auto document = juce::JSON::parse (juce::String::fromUTF8 (resource->data, resource->size));

        if (auto* assets = document.getProperty ("assets", {}).getDynamicObject())
            for (const auto& property : assets->getProperties())
                table[property.name.toString()] = assetFrom (property.value);
    }
}

const Art::Asset& Art::asset (const juce::String& name, Look look) const
{
    // Only reads; a look not yet loaded or an unknown name gives emptyAsset.
    if (const auto table = assetTables.find (look); table != assetTables.end())
        if (const auto it = table->second.find (name); it != table->second.end())
            return it->second;

    return emptyAsset;
}

juce::Image Art::master (Look look, const juce::String& name, int scale)
{
    const auto fileName = prefixFor (look) + "_" + name + "@" + juce::String (scale) + "x.png";

    // store is called whether or not the image loaded, unlike cachedBuild, which skips invalid
    // results.
    if (const auto* cached = masters.find (fileName))
        return *cached;

    juce::Image image;

    if (const auto* resource = resourceFor (fileName))
        image = juce::ImageFileFormat::loadFrom (resource->data, (size_t) resource->size);

    // Converted to ARGB because addLight and dialLit read pixels as PixelARGB.
    if (image.isValid() && image.getFormat() != juce::Image::ARGB)
        image = image.convertedToFormat (juce::Image::ARGB);

    return masters.store (fileName, image);
}

juce::Image Art::sized (Look look, const juce::String& name, int width, int height)
{
    // Sizes below 1 are raised to 1, so a zero or negative request gives a 1x1 image.
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    const auto key = prefixFor (look) + "/" + name + "/" + juce::String (width) + "x" + juce::String (height);

    if (const auto* cached = sizedImages.find (key))
        return *cached;

    const auto one = master (look, name, 1);
    const auto two = master (look, name, 2);

    const auto hasSize = [width, height] (const juce::Image& image)
    { return image.isValid() && image.getWidth() == width && image.getHeight() == height; };

    juce::Image result;

    // An exact 1x master wins, then an exact 2x one; otherwise the 2x master is resampled for its
    // extra detail, then the 1x one; with neither, an invalid image is stored under the key.
    if (hasSize (one))
        result = one;
    else if (hasSize (two))
        result = two;
    else if (two.isValid())
        result = halvedAndResampled (two, width, height);
    else if (one.isValid())
        result = halvedAndResampled (one, width, height);

    return sizedImages.store (key, result);
}

void Art::addLight (juce::Image& dest, const juce::Image& light, juce::Colour colour, float amount)
{
    if (!dest.isValid() || !light.isValid() || dest.getFormat() != juce::Image::ARGB ||
        light.getFormat() != juce::Image::ARGB)
    {
        jassertfalse; // both must be ARGB, or the pixels below would be read as the wrong type
        return;
    }

    jassert (dest.getBounds() == light.getBounds());

    // jmin keeps both images' pixels in range even when the bounds differ and the assertion is
    // compiled out.
    const auto width = juce::jmin (dest.getWidth(), light.getWidth());
    const auto height = juce::jmin (dest.getHeight(), light.getHeight());

    // Each channel's gain is its 0 to 1 level times amount; red 255 with amount 0.5 gives 0.5.
    const float gain[] = { (float) colour.getRed() / 255.0f * amount,
                           (float) colour.getGreen() / 255.0f * amount,
                           (float) colour.getBlue() / 255.0f * amount };

    juce::Image::BitmapData out (dest, 0, 0, width, height, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData in (light, 0, 0, width, height);

    // Adds and clamps: base 200, glow 100, k 0.8 gives 200 + 80 = 280, held at 255.
    const auto add = [] (juce::uint8 base, juce::uint8 glow, float k)
    { return (juce::uint8) juce::jmin (255, (int) base + juce::roundToInt ((float) glow * k)); };

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto& l = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (x, y));

            // Fully transparent light pixels leave the destination unchanged.
            if (l.getAlpha() == 0)
                continue;

            auto& d = *reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y));

            const auto r = add (d.getRed(), l.getRed(), gain[0]);
            const auto g = add (d.getGreen(), l.getGreen(), gain[1]);
            const auto b = add (d.getBlue(), l.getBlue(), gain[2]);
            // Alpha is raised to the brightest channel so that no colour channel exceeds alpha, as
            // premultiplied PixelARGB requires, and light added where the destination was
            // transparent still shows.
            const auto a = juce::jmax (d.getAlpha(), r, g, b);

            d.setARGB (a, r, g, b);
        }
    }
}

const std::vector<float>& Art::angleTableFor (const juce::String& name, int px, const Asset& dial)
{
    // Tables are keyed only by name and pixel size, not by the asset's centre or tilt.
    const auto key = name + "/" + juce::String (px);

    if (const auto* cached = dialAngleTables.find (key))
        return *cached;

    // Each pixel's angle on the dial as seen face-on: the art shows the dial
    // foreshortened vertically by the cosine of its tilt, so that is undone
    // before measuring. 0 is 12 o'clock, positive clockwise, in degrees.
    const auto s = (float) px / dial.frame[0];
    // s maps contract coordinates to pixels: frame width 200 at px 100 gives s 0.5, so centre
    // (100, 80) becomes (50, 40).
    const auto cx = dial.centre.x * s;
    const auto cy = dial.centre.y * s;
    // Dividing by this cosine stretches the vertical offset back; a tilt of 60 degrees gives 0.5
    // and doubles it.
    const auto c = std::cos (dial.tilt * radiansPerDegree);

    std::vector<float> table ((size_t) px * (size_t) px);

    // Measured at pixel centres (+0.5). y is negated because image rows grow downward, so
    // atan2(dx, up) gives 0 straight above the centre, 90 to its right and values from -180 to 180
    // overall.
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x)
            table[(size_t) (y * px + x)] =
                std::atan2 ((float) x + 0.5f - cx, -((float) y + 0.5f - cy) / c) * degreesPerRadian;

    return dialAngleTables.store (key, std::move (table));
}

juce::Image Art::dialLit (const juce::String& name, int px, float fromAngle, float toAngle,
                          juce::Colour colour, float gain, const juce::String& layer)
{
    const auto& dial = asset (name);

    // An unknown dial, a size below 1 or a frame width that is not positive (it divides in
    // angleTableFor, and the negated test also catches NaN) gives an empty image.
    if (!dial.valid || px < 1 || !(dial.frame[0] > 0.0f))
        return {};

    // Rounded to quarter degrees for the key: 1.0 radian is 57.2958 degrees, times 4 is 229.18,
    // stored as 229.
    const auto quarterDegrees = [] (float radians)
    { return juce::roundToInt (radians * degreesPerRadian * 4.0f); };
    const auto from = quarterDegrees (fromAngle);
    const auto to = quarterDegrees (toAngle);
    const auto lit = quantisedOpaque (colour);

    // The key holds everything that changes the pixels: size, both quantised angles, the quantised
    // colour, gain to two decimals and the layer.
    const auto key = name + "/" + juce::String (px) + "/" + juce::String (from) + "/" + juce::String (to) +
                     "/" + lit.toDisplayString (false) + "/" + juce::String (gain, 2) + "/" + layer;

    if (const auto* cached = litDials.find (key))
        return *cached;

    // The pixels always come from Look::r2 under name + layer, while the geometry comes from the
    // asset found by name alone.
    const auto source = sized (Look::r2, name + layer, px, px);

    if (!source.isValid())
        return {};

    const auto& angles = angleTableFor (name, px, dial);
    // The key's angles shifted down by 360 degrees to be compared with the table; 917 quarter
    // degrees gives 229.25 - 360 = -130.75.
    const auto a0 = (float) from / 4.0f - 360.0f;
    const auto a1 = (float) to / 4.0f - 360.0f;

    const float k[] = { (float) lit.getRed() / 255.0f * gain, (float) lit.getGreen() / 255.0f * gain,
                        (float) lit.getBlue() / 255.0f * gain };

    // Cleared to transparent, so skipped pixels stay empty in the result.
    juce::Image result (juce::Image::ARGB, px, px, true, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData in (source, 0, 0, px, px);
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < px; ++y)
        {
            for (int x = 0; x < px; ++x)
            {
                const auto& s = *reinterpret_cast<const juce::PixelARGB*> (in.getPixelPointer (x, y));

                if (s.getAlpha() == 0)
                    continue;

                const auto theta = angles[(size_t) (y * px + x)];
                // The distance to the nearer end of the arc sets a soft edge 0.75 degrees wide:
                // weight is 0.5 right on an end, 1 from 0.375 degrees inside and 0 from 0.375
                // degrees outside.
                const auto weight =
                    juce::jlimit (0.0f, 1.0f, juce::jmin (a1 - theta, theta - a0) / 0.75f + 0.5f);

                if (weight <= 0.0f)
                    continue;

                // The marks are emitted light: the source alpha only says where
                // they are, and the lit pixel is as opaque as it is bright.
                const auto channel = [weight] (juce::uint8 v, float gainOfChannel) {
                    return (juce::uint8) juce::jmin (255,
                                                     juce::roundToInt ((float) v * gainOfChannel * weight));
                };

                const auto r = channel (s.getRed(), k[0]);
                const auto g = channel (s.getGreen(), k[1]);
                const auto b = channel (s.getBlue(), k[2]);

                // As in addLight, alpha is the brightest channel, keeping the premultiplied pixel
                // valid.
                reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y))
                    ->setARGB (juce::jmax (r, g, b), r, g, b);
            }
        }
    }

    return litDials.store (key, result);
}

juce::Image Art::cachedBuild (BoundedCache<juce::Image>& cache, const juce::String& key,
                              const std::function<juce::Image()>& build)
{
    if (const auto* cached = cache.find (key))
        return *cached;

    auto image = build();

    // An invalid build is returned without being stored, so build runs again on the next request
    // for that key.
    if (!image.isValid())
        return image;

    return cache.store (key, image);
}

juce::Image Art::knobComposite (const juce::String& key, const std::function<juce::Image()>& build)
{
    return cachedBuild (knobComposites, key, build);
}

juce::Image Art::tinted (const juce::String& key, const std::function<juce::Image()>& build)
{
    return cachedBuild (tintedImages, key, build);
}

Art::CacheSizes Art::cacheSizes() const
{
    CacheSizes sizes;
    sizes.knobComposites = knobComposites.size();
    sizes.litDials = litDials.size();
    sizes.dialAngleTables = dialAngleTables.size();
    sizes.masters = masters.size();
    sizes.sized = sizedImages.size();
    sizes.tinted = tintedImages.size();
    return sizes;
}
} // namespace morskin
