#pragma once

#include "skin/BoundedCache.h"
#include "skin/Look.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace morskin
{
/** The process-wide store of the skin art.

    It reads the embedded skin contract (the geometry of every asset), decodes
    the embedded layer images once, and keeps every image derived from them:
    layers scaled to an exact pixel size, dial marks lit along an arc, finished
    knob composites and tinted copies. Every derived image is cached under a key
    of all its inputs, quantised, so that repainting an unchanged control never
    decodes or resamples; each cache is bounded by clearing.

    All of it runs on the message thread while components paint; nothing here
    locks, so no other thread may call in.
*/
class Art : public juce::DeletedAtShutdown
{
public:
    /** One asset of the contract. All layers of an asset share its frame and
        registration, in frame units (= pixels of the @1x images).
    */
    struct Asset
    {
        bool valid = false;           ///< true once read from a contract
        std::array<float, 2> frame{}; ///< width and height of the @1x frame
        juce::Point<float> centre;    ///< where the asset is placed and about which the knob turns
        juce::Point<float> capCentre; ///< centre of the knob's top face; pointer layers turn about it
        float skirtR = 0.0f;          ///< radius of the knob skirt
        float tilt = 0.0f;            ///< viewing tilt of the face, in degrees
    };

    /** The bytes of one embedded file. */
    struct Resource
    {
        const char* data = nullptr;
        int size = 0;
    };

    /** An embedded file under its original file name. */
    struct NamedResource
    {
        juce::String originalFilename;
        Resource resource;
    };

    /** Lists the embedded files. Called once, when the resource index is built. */
    using ResourceLister = std::function<std::vector<NamedResource>()>;

    static constexpr int knobCompositeLimit = 97;
    static constexpr int litDialLimit = 97;
    static constexpr int dialAngleTableLimit = 17;
    static constexpr int sizedLimit = 401;
    static constexpr int tintedLimit = 201;

    /** The shared instance over the art compiled into the plug-in; created on
        first use and deleted at framework shutdown.
    */
    static Art& instance();

    /** An art store over other files than the embedded ones (used by tools and
        tests). The lister's bytes must outlive the store.
    */
    explicit Art (ResourceLister lister);
    ~Art() override;

    /** Reads the contract of a look unless its asset table already holds
        entries. A contract that is missing or does not parse leaves the table
        empty, and the next call tries again.
    */
    void loadContract (Look look);

    /** The named asset of a look's table, or an asset whose `valid` is false. */
    const Asset& asset (const juce::String& name, Look look = Look::r2) const;

    /** The embedded bytes of a file, by exact original file name, or nullptr. */
    const Resource* resourceFor (const juce::String& originalFilename);

    /** The decoded layer "<prefix>_<name>@<scale>x.png" as an ARGB image, or a
        null image. Decoded once; a missing file is remembered as missing.
    */
    juce::Image master (Look look, const juce::String& name, int scale);

    /** The layer at exactly width x height pixels (each at least 1), or a null
        image when the layer has no master. A master of the exact size is
        returned as it is; otherwise the larger master is halved while it is at
        least twice the request, then resampled once to the request.
    */
    juce::Image sized (Look look, const juce::String& name, int width, int height);

    /** Adds `light`, tinted by `colour` and scaled by `amount`, into `dest`.

        Both images are premultiplied ARGB of the same size. Each colour channel
        grows by the light's channel x colour channel / 255 x amount, limited to
        255, and alpha is raised to the largest channel so the pixel stays a
        valid premultiplied colour. Pixels under fully transparent light are left
        alone; the colour's own alpha is ignored.
    */
    static void addLight (juce::Image& dest, const juce::Image& light, juce::Colour colour, float amount);

    /** A px x px image of the dial layer `name` + `layer`, lit in `colour` x
        `gain` between two angles with soft 0.75 degree edges, or a null image.

        Angles are radians in the rotary convention (0 at 12 o'clock, clockwise),
        between pi and 3 pi: a full turn is taken off before they are compared
        with the angle of each pixel on the tilted dial. Colour is quantised to
        5 bits per channel and angles to quarter degrees before caching.
    */
    juce::Image dialLit (const juce::String& name, int px, float fromAngle, float toAngle,
                         juce::Colour colour, float gain, const juce::String& layer);

    /** The cached knob composite under `key`, built by `build` on a miss. A null
        result is handed back but not cached.
    */
    juce::Image knobComposite (const juce::String& key, const std::function<juce::Image()>& build);

    /** The cached tinted layer under `key`, built by `build` on a miss. A null
        result is handed back but not cached.
    */
    juce::Image tinted (const juce::String& key, const std::function<juce::Image()>& build);

    /** How many entries each cache holds now; for diagnostics and tests. */
    struct CacheSizes
    {
        int knobComposites = 0;
        int litDials = 0;
        int dialAngleTables = 0;
        int masters = 0;
        int sized = 0;
        int tinted = 0;
    };

    CacheSizes cacheSizes() const;

private:
    Art();

    const std::vector<float>& angleTableFor (const juce::String& name, int px, const Asset& dial);
    juce::Image cachedBuild (BoundedCache<juce::Image>& cache, const juce::String& key,
                             const std::function<juce::Image()>& build);

    ResourceLister lister;

    BoundedCache<juce::Image> knobComposites{ knobCompositeLimit };
    BoundedCache<juce::Image> litDials{ litDialLimit };
    BoundedCache<std::vector<float>> dialAngleTables{ dialAngleTableLimit };
    std::map<juce::String, Resource> resourceIndex;
    BoundedCache<juce::Image> masters{ 0 };
    BoundedCache<juce::Image> sizedImages{ sizedLimit };
    BoundedCache<juce::Image> tintedImages{ tintedLimit };
    std::map<Look, std::map<juce::String, Asset>> assetTables;
    const Asset emptyAsset{};

    static Art* sharedInstance;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Art)
};
} // namespace morskin
