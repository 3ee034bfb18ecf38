// Checks the committed skin art against what the art cache and the knob
// drawing rely on: the contract's exact geometry and size, the file set that
// gets embedded, 8-bit RGBA layers at the frame size and twice it, and the
// registration of the pixels (pointers at 12 o'clock on the cap, scale marks
// inside the travel, environment light only on the knob).

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace
{
// Builds one directory object on first use from the compile-time art directory macro. Every helper
// and test resolves file names against it, so the committed files are read in place.
const juce::File& artDir()
{
    static const juce::File dir{ juce::String (MORVANE_SKIN_ART_DIR) };
    return dir;
}

// One row of expected geometry, in pixels at 1x: frame size, footprint centre, the cap centre and
// skirt radius that only knobs have, the tilt, and the layers whose files must exist at both
// densities. Coordinates are multiplied by the scale wherever 2x images are checked.
struct AssetRow
{
    const char* name;
    int frameW, frameH;
    double centreX, centreY;
    std::optional<juce::Point<double>> capCentre;
    std::optional<double> skirtR;
    double tilt;
    std::vector<const char*> layers;
};

// These two lists, together with the five rows, fix the layer count: 3 knobs × 5 layers + 2 dials
// × 4 layers = 23 layers, or 46 files at two densities.
const std::vector<const char*> knobLayers{ "body", "env", "light", "ptr_dark", "ptr_idle" };
const std::vector<const char*> dialLayers{ "base", "hi", "light", "shade" };

// The geometry the drawing code is written against, in contract order.
const std::vector<AssetRow>& assetTable()
{
    // The long decimals are written with all their digits because the contract test compares them
    // with exact double equality. Row order must match the order of the contract's assets object,
    // which that test walks by index.
    static const std::vector<AssetRow> rows{
        { "knob_hero", 132, 132, 66, 66.00006294250488, juce::Point<double> (66, 58.72323274612427), 44.0,
          -16, knobLayers },
        { "knob_secondary", 96, 96, 48, 48.000060081481934, juce::Point<double> (48, 42.70782279968262), 32.0,
          -16, knobLayers },
        { "knob_small", 57, 57, 28.499999999999996, 28.500061154365536,
          juce::Point<double> (28.499999999999996, 25.357793569564816), 19.0, -16, knobLayers },
        { "dial_hero", 132, 132, 66, 66.00006294250488, std::nullopt, std::nullopt, -16, dialLayers },
        { "dial_secondary", 96, 96, 48, 48.000060081481934, std::nullopt, std::nullopt, -16, dialLayers },
    };
    return rows;
}

// Linear search. An unknown name throws instead of returning a reference, and gtest reports the
// exception as a failure of the calling test.
const AssetRow& row (const juce::String& name)
{
    for (const auto& r : assetTable())
        if (name == r.name)
            return r;

    throw std::runtime_error ("unknown asset");
}

juce::String layerFileName (const juce::String& asset, const juce::String& layer, int scale)
{
    return "r2_" + asset + "_" + layer + "@" + juce::String (scale) + "x.png";
}

// Parses the file again on every call. A missing or malformed file gives a void var, so later
// lookups return void values and the tests fail on their comparisons instead of crashing.
juce::var loadContract()
{
    return juce::JSON::parse (artDir().getChildFile ("r2.json").loadFileAsString());
}

// A name the contract lacks gives void, which casts to zero and so shows up as a mismatch in the
// test.
juce::var assetObject (const juce::String& name)
{
    return loadContract()["assets"][juce::Identifier (name)];
}

// The fields of a PNG's IHDR chunk, read from the file itself.
struct PngHeader
{
    // The defaults stand for an unreadable file. isPng stays false, so tests assert on it before
    // trusting the other fields.
    bool isPng = false;
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
};

PngHeader readHeader (const juce::File& file)
{
    juce::MemoryBlock data;
    PngHeader h;

    // 33 bytes is the shortest file that holds the eight-byte signature, the IHDR length and type,
    // its 13 data bytes and its CRC. Anything shorter returns before any offset is read.
    if (!file.loadFileAsData (data) || data.getSize() < 33)
        return h;

    const auto* b = static_cast<const juce::uint8*> (data.getData());
    const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    // The first chunk's type sits at offset 12, after the signature and the four-byte chunk
    // length.
    h.isPng =
        std::equal (std::begin (signature), std::end (signature), b) && std::memcmp (b + 12, "IHDR", 4) == 0;

    // PNG stores chunk fields as big-endian 32-bit values.
    const auto be32 = [b] (int at)
    {
        return (int) (((juce::uint32) b[at] << 24) | ((juce::uint32) b[at + 1] << 16) |
                      ((juce::uint32) b[at + 2] << 8) | b[at + 3]);
    };

    // IHDR data starts at offset 16: width, height, then one byte each for bit depth and colour
    // type.
    h.width = be32 (16);
    h.height = be32 (20);
    h.bitDepth = b[24];
    h.colourType = b[25];
    return h;
}

juce::Image loadLayer (const juce::String& fileName)
{
    juce::FileInputStream in (artDir().getChildFile (fileName));

    if (!in.openedOk())
        return {};

    juce::PNGImageFormat png;
    auto image = png.decodeImage (in);
    // Converting to ARGB lets premultiplied read any pixel as a PixelARGB. An image that failed to
    // decode is returned invalid for the caller to assert on.
    return image.isValid() ? image.convertedToFormat (juce::Image::ARGB) : image;
}

// A pixel's stored (premultiplied) channel: 0 red, 1 green, 2 blue, 3 alpha.
float premultiplied (const juce::Image::BitmapData& d, int x, int y, int c)
{
    // The cast depends on loadLayer having converted the image to ARGB. JUCE stores ARGB pixels
    // premultiplied, so the colour channels already carry the coverage weighting. Any c above 2
    // reads alpha.
    const auto& p = *reinterpret_cast<const juce::PixelARGB*> (d.getPixelPointer (x, y));
    switch (c)
    {
        case 0:
            return p.getRed();
        case 1:
            return p.getGreen();
        case 2:
            return p.getBlue();
        default:
            return p.getAlpha();
    }
}

// The angle the art cache's dial table gives pixel (x, y): degrees, 0 at
// 12 o'clock, clockwise, measured in the untilted plane of the dial.
double dialAngle (const AssetRow& r, int scale, int x, int y)
{
    // Dividing the vertical offset by the cosine of the tilt stretches the foreshortened dial back
    // to a circle. Passing x first and the negated y second to atan2 puts 0 straight above the
    // centre and 90 to its right on the centre's row. The +0.5 measures from pixel centres.
    const auto c = std::cos (r.tilt * 0.01745329238474369);
    return std::atan2 (x + 0.5 - r.centreX * scale, -(y + 0.5 - r.centreY * scale) / c) * 57.2957763671875;
}

bool isEmitter (const juce::String& layer)
{
    // The density test compares only the colour channels of these layers.
    return layer == "env" || layer == "light" || layer == "base";
}
} // namespace

TEST (SkinArtContract, FileHasTheEmbeddedSizeAndNamesTheLook)
{
    const auto file = artDir().getChildFile ("r2.json");
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
    // The byte size is pinned, so any edit to the contract, even to whitespace, shows up here.
    EXPECT_EQ (file.getSize(), 1536);

    juce::var parsed;
    // The Result form of parse makes a syntax error fail the test rather than produce a void var.
    ASSERT_TRUE (juce::JSON::parse (file.loadFileAsString(), parsed).wasOk());
    EXPECT_EQ (parsed["look"].toString(), "r2");
}

TEST (SkinArtContract, AssetsCarryTheirGeometryInContractOrder)
{
    const auto assets = loadContract()["assets"];
    auto* object = assets.getDynamicObject();
    ASSERT_NE (object, nullptr);

    const auto& props = object->getProperties();
    // Must hold before the loop indexes the table with the contract's property index.
    ASSERT_EQ (props.size(), (int) assetTable().size());

    // Numbers must be exactly the contract's doubles (JUCE's parser reads
    // them exactly), and so also the floats the art cache keeps.
    const auto expectNumber = [] (const juce::var& v, double expected, const juce::String& what)
    {
        // Accepting ints lets the contract write whole numbers such as 132 without a decimal
        // point, which JUCE parses as an integer var.
        ASSERT_TRUE (v.isDouble() || v.isInt() || v.isInt64()) << what;
        EXPECT_EQ ((double) v, expected) << what;
        EXPECT_EQ ((float) (double) v, (float) expected) << what;
    };

    const auto expectPair = [&] (const juce::var& v, double a, double b, const juce::String& what)
    {
        ASSERT_TRUE (v.isArray()) << what;
        ASSERT_EQ (v.size(), 2) << what;
        expectNumber (v[0], a, what + "[0]");
        expectNumber (v[1], b, what + "[1]");
    };

    // Walks the properties in stored order, so a reordered contract fails at the name check even
    // when every value is right.
    for (int i = 0; i < props.size(); ++i)
    {
        const auto& r = assetTable()[(size_t) i];
        const auto name = props.getName (i).toString();
        ASSERT_EQ (name, juce::String (r.name)) << "asset " << i;

        const auto& a = props.getValueAt (i);
        expectPair (a["frame"], r.frameW, r.frameH, name + ".frame");
        expectPair (a["centre"], r.centreX, r.centreY, name + ".centre");
        expectNumber (a["tilt"], r.tilt, name + ".tilt");

        // Dials must carry neither key, so a stray capCentre or skirtR in a dial entry fails too.
        if (r.capCentre)
            expectPair (a["capCentre"], r.capCentre->x, r.capCentre->y, name + ".capCentre");
        else
            EXPECT_FALSE (a.hasProperty ("capCentre")) << name;

        if (r.skirtR)
            expectNumber (a["skirtR"], *r.skirtR, name + ".skirtR");
        else
            EXPECT_FALSE (a.hasProperty ("skirtR")) << name;
    }
}

TEST (SkinArtContract, DescriptiveKeysDescribeTheRenders)
{
    struct KnobKeys
    {
        const char* name;
        int px;
        double capR;
        int knurl;
    };
    // The values are compared exactly, so 15.200000000000001 is written as the double the contract
    // holds, not as 15.2.
    const KnobKeys knobs[]{ { "knob_hero", 88, 35.2, 39 },
                            { "knob_secondary", 64, 25.6, 29 },
                            { "knob_small", 38, 15.200000000000001, 18 } };

    for (const auto& k : knobs)
    {
        const auto a = assetObject (k.name);
        EXPECT_EQ ((int) a["px"], k.px) << k.name;
        EXPECT_EQ ((double) a["capR"], k.capR) << k.name;
        EXPECT_EQ ((int) a["knurl"], k.knurl) << k.name;
        EXPECT_EQ (a["pointer"].toString(), "inlay") << k.name;
        // light and env must be JSON booleans, not numbers or strings that would also cast to
        // true.
        EXPECT_TRUE (a["light"].isBool() && (bool) a["light"]) << k.name;
        EXPECT_TRUE (a["env"].isBool() && (bool) a["env"]) << k.name;
        EXPECT_EQ ((double) a["renderScale"], 4.0) << k.name;
    }

    struct DialKeys
    {
        const char* name;
        int px;
        double rb;
        int marks;
    };
    const DialKeys dials[]{ { "dial_hero", 88, 53.5, 50 }, { "dial_secondary", 64, 40.0, 30 } };

    for (const auto& d : dials)
    {
        const auto a = assetObject (d.name);
        EXPECT_EQ ((int) a["px"], d.px) << d.name;
        EXPECT_EQ ((double) a["rb"], d.rb) << d.name;
        // The scale mark test uses this same 144 as the span on each side of 12 o'clock.
        EXPECT_EQ ((double) a["travel"], 144.0) << d.name;
        EXPECT_EQ ((int) a["marks"], d.marks) << d.name;
        EXPECT_EQ ((double) a["renderScale"], 4.0) << d.name;
    }
}

TEST (SkinArtFiles, FolderHoldsExactlyTheContractAndTheLayerImages)
{
    // The build embeds every r2* file it finds, and the art cache expects
    // exactly 47 resources: a stray or missing file changes what ships.
    std::set<juce::String> expected{ "r2.json" };

    for (const auto& r : assetTable())
        for (const auto* layer : r.layers)
            for (int scale : { 1, 2 })
                expected.insert (layerFileName (r.name, layer, scale));

    // The one contract file plus 23 layers at two densities makes 47. A table change that alters
    // the count fails here, before the folder is compared.
    ASSERT_EQ (expected.size(), 47u);

    std::set<juce::String> found;
    // Only top-level files matching r2* are gathered. The logo file does not match, so it is not
    // counted.
    for (const auto& f : artDir().findChildFiles (juce::File::findFiles, false, "r2*"))
        found.insert (f.getFileName());

    // Set equality catches both missing and extra files.
    EXPECT_EQ (found, expected);
}

TEST (SkinArtFiles, EveryLayerIsEightBitRgbaAtItsFrameSizeAndTwiceIt)
{
    for (const auto& r : assetTable())
    {
        for (const auto* layer : r.layers)
        {
            for (int scale : { 1, 2 })
            {
                const auto name = layerFileName (r.name, layer, scale);
                SCOPED_TRACE (name.toStdString());

                // The header is read from the raw bytes because loadLayer converts to ARGB, which
                // would hide the stored bit depth and colour type.
                const auto header = readHeader (artDir().getChildFile (name));
                ASSERT_TRUE (header.isPng);
                EXPECT_EQ (header.bitDepth, 8);
                // In the PNG standard, colour type 6 is truecolour with alpha.
                EXPECT_EQ (header.colourType, 6);
                EXPECT_EQ (header.width, r.frameW * scale);
                EXPECT_EQ (header.height, r.frameH * scale);

                // Decoding as well checks that the image data itself is readable, not only the
                // header.
                const auto image = loadLayer (name);
                ASSERT_TRUE (image.isValid());
                EXPECT_EQ (image.getWidth(), r.frameW * scale);
                EXPECT_EQ (image.getHeight(), r.frameH * scale);
            }
        }
    }
}

TEST (SkinArtFiles, BothDensitiesShowTheSamePicture)
{
    // The @2x layer reduced 2:1 must match the @1x layer; a layer rendered
    // off by a pixel at one density differs by more than half its content.
    for (const auto& r : assetTable())
    {
        for (const auto* layer : r.layers)
        {
            SCOPED_TRACE (juce::String (r.name) + "_" + layer);
            const auto one = loadLayer (layerFileName (r.name, layer, 1));
            const auto two = loadLayer (layerFileName (r.name, layer, 2));
            ASSERT_TRUE (one.isValid() && two.isValid());
            ASSERT_EQ (two.getWidth(), 2 * one.getWidth());
            ASSERT_EQ (two.getHeight(), 2 * one.getHeight());

            // Emitted light is in the colour channels; its alpha only gates.
            const int channels = isEmitter (layer) ? 3 : 4;
            const juce::Image::BitmapData d1 (one, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData d2 (two, juce::Image::BitmapData::readOnly);
            double diff = 0, total = 0;

            for (int y = 0; y < one.getHeight(); ++y)
            {
                for (int x = 0; x < one.getWidth(); ++x)
                {
                    for (int c = 0; c < channels; ++c)
                    {
                        // Averages each 2×2 block of the @2x layer into one @1x pixel. Averaging
                        // premultiplied values means transparent pixels add nothing to the colour.
                        const auto reduced = 0.25 * (premultiplied (d2, 2 * x, 2 * y, c) +
                                                     premultiplied (d2, 2 * x + 1, 2 * y, c) +
                                                     premultiplied (d2, 2 * x, 2 * y + 1, c) +
                                                     premultiplied (d2, 2 * x + 1, 2 * y + 1, c));
                        // total sums the reduced values, so diff / total is the relative L1
                        // difference. A total of 10000, for example, allows a summed difference
                        // just under 1200.
                        diff += std::abs (reduced - premultiplied (d1, x, y, c));
                        total += reduced;
                    }
                }
            }

            // An all-transparent layer would divide by zero in the ratio, so emptiness fails
            // first.
            ASSERT_GT (total, 0.0) << "layer is empty";
            EXPECT_LT (diff / total, 0.12);
        }
    }
}

TEST (SkinArtKnobs, PointerLayersPointToTwelveOClockInsideTheCap)
{
    // The drawing turns these layers about the cap centre in the tilted
    // plane, so they must start out at 12 o'clock and stay on the cap face.
    for (const auto* knob : { "knob_hero", "knob_secondary", "knob_small" })
    {
        const auto& r = row (knob);
        // The cap radius is read from the contract itself, since the table holds none.
        const auto capR = (double) assetObject (knob)["capR"];
        const auto c = std::cos (r.tilt * 0.01745329238474369);

        for (const auto* layer : { "ptr_idle", "ptr_dark", "light" })
        {
            for (int scale : { 1, 2 })
            {
                SCOPED_TRACE (layerFileName (knob, layer, scale).toStdString());
                const auto image = loadLayer (layerFileName (knob, layer, scale));
                ASSERT_TRUE (image.isValid());

                const juce::Image::BitmapData d (image, juce::Image::BitmapData::readOnly);
                // The 1x cap centre is scaled. knob_hero at 2x, for example, gives an x of 132.
                const auto capX = r.capCentre->x * scale, capY = r.capCentre->y * scale;
                double weight = 0, sumX = 0, sumY = 0, farthest = 0;

                for (int y = 0; y < image.getHeight(); ++y)
                {
                    for (int x = 0; x < image.getWidth(); ++x)
                    {
                        // Light layers weigh by intensity, drawn layers by coverage.
                        const auto w = premultiplied (d, x, y, std::string (layer) == "light" ? 0 : 3);
                        // Transparent pixels, and pixels without red in a light layer, carry no
                        // weight.
                        if (w <= 0)
                            continue;

                        weight += w;
                        sumX += w * (x + 0.5);
                        sumY += w * (y + 0.5);
                        // The unforeshortened distance from the cap centre measures a radius on
                        // the flat cap face, so it can be compared with capR.
                        farthest = std::max (farthest, std::hypot (x + 0.5 - capX, (y + 0.5 - capY) / c));
                    }
                }

                ASSERT_GT (weight, 0.0);
                // The weighted centroid must lie within a quarter pixel per scale of the cap's
                // vertical axis.
                EXPECT_NEAR (sumX / weight, capX, 0.25 * scale) << "pointer is not centred on the cap";
                // For knob_hero at 1x, capR 35.2 puts the limit at 58.72 − 10.56 ≈ 48.16, so the
                // centroid must lie above that row.
                EXPECT_LT (sumY / weight, capY - 0.3 * capR * scale) << "pointer does not point up";
                // Allows one pixel per scale beyond the cap radius.
                EXPECT_LE (farthest, (capR + 1.0) * scale) << "pointer reaches beyond the top face";
            }
        }
    }
}

TEST (SkinArtKnobs, BodyStandsOnItsFootprintAndEnvironmentLightsOnlyTheKnob)
{
    for (const auto* knob : { "knob_hero", "knob_secondary", "knob_small" })
    {
        const auto& r = row (knob);

        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (knob) + " @" + juce::String (scale) + "x");
            const auto body = loadLayer (layerFileName (knob, "body", scale));
            const auto env = loadLayer (layerFileName (knob, "env", scale));
            ASSERT_TRUE (body.isValid() && env.isValid());

            const auto alphaAt = [&] (double x, double y)
            { return (int) body.getPixelAt ((int) std::floor (x), (int) std::floor (y)).getAlpha(); };

            const auto cx = r.centreX * scale, cy = r.centreY * scale, skirt = *r.skirtR * scale;

            // Solid across the skirt on the footprint's horizontal axis and
            // at the cap centre; only shadow just outside; clear corners.
            EXPECT_EQ (alphaAt (cx - skirt + 2 * scale, cy), 255);
            EXPECT_EQ (alphaAt (cx + skirt - 2 * scale, cy), 255);
            EXPECT_EQ (alphaAt (r.capCentre->x * scale, r.capCentre->y * scale), 255);
            EXPECT_LT (alphaAt (cx - skirt - 3 * scale, cy), 128);
            EXPECT_LT (alphaAt (cx + skirt + 3 * scale, cy), 128);
            EXPECT_EQ (alphaAt (0, 0), 0);
            EXPECT_EQ (alphaAt (body.getWidth() - 1, body.getHeight() - 1), 0);

            // lit counts env pixels with any alpha. offKnob counts those lying over body alpha
            // below 64, which is shadow or clear area.
            int lit = 0, offKnob = 0;
            for (int y = 0; y < env.getHeight(); ++y)
            {
                for (int x = 0; x < env.getWidth(); ++x)
                {
                    if (env.getPixelAt (x, y).getAlpha() == 0)
                        continue;

                    ++lit;
                    if (body.getPixelAt (x, y).getAlpha() < 64)
                        ++offKnob;
                }
            }

            EXPECT_GT (lit, 0);
            EXPECT_EQ (offKnob, 0) << "environment light falls outside the knob";
        }
    }
}

TEST (SkinArtDials, ScaleMarksAreOnePerStepAndBaseRingSpansTheTravel)
{
    struct DialCase
    {
        const char* name;
        int marks;
    };
    const DialCase cases[]{ { "dial_hero", 50 }, { "dial_secondary", 30 } };
    // Matches the travel the contract test requires of every dial.
    constexpr double travel = 144.0;

    for (const auto& dc : cases)
    {
        const auto& r = row (dc.name);

        for (int scale : { 1, 2 })
        {
            SCOPED_TRACE (juce::String (dc.name) + " @" + juce::String (scale) + "x");

            // Collects the dial angle of every non-transparent pixel and sorts the angles, so gaps
            // in the art become jumps in the list. An invalid image gives an empty list, which the
            // asserts catch.
            const auto anglesOf = [&] (const char* layer)
            {
                const auto image = loadLayer (layerFileName (dc.name, layer, scale));
                std::vector<double> angles;
                for (int y = 0; y < image.getHeight(); ++y)
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (image.getPixelAt (x, y).getAlpha() != 0)
                            angles.push_back (dialAngle (r, scale, x, y));
                std::sort (angles.begin(), angles.end());
                return angles;
            };

            // Marks are separated by gaps in angle; count the runs.
            const auto marks = anglesOf ("light");
            ASSERT_FALSE (marks.empty());
            // The first pixel opens a run, and each jump of over 2 degrees opens another.
            // dial_hero's 50 marks over 288 degrees are 288 / 49 ≈ 5.9 degrees apart between
            // centres.
            int runs = 1;
            for (size_t i = 1; i < marks.size(); ++i)
                if (marks[i] - marks[i - 1] > 2.0)
                    ++runs;

            EXPECT_EQ (runs, dc.marks);
            // Lit over the whole travel, every mark lights completely.
            EXPECT_GE (marks.front(), -travel - 1.0);
            EXPECT_LE (marks.back(), travel + 1.0);
            EXPECT_LE (marks.front(), -travel + 1.0) << "first mark does not sit at the start of the travel";
            EXPECT_GE (marks.back(), travel - 1.0) << "last mark does not sit at the end of the travel";

            // The base ring is one continuous arc over the travel.
            const auto base = anglesOf ("base");
            ASSERT_FALSE (base.empty());
            double widestGap = 0;
            for (size_t i = 1; i < base.size(); ++i)
                widestGap = std::max (widestGap, base[i] - base[i - 1]);

            // Any step under 2 degrees counts as continuous. The bounds below make the ring reach
            // ±144 and overshoot by at most 3 degrees.
            EXPECT_LT (widestGap, 2.0);
            EXPECT_LE (base.front(), -travel);
            EXPECT_GE (base.back(), travel);
            EXPECT_GE (base.front(), -travel - 3.0);
            EXPECT_LE (base.back(), travel + 3.0);
        }
    }
}

TEST (SkinArtFiles, LogoIsALightWordMarkOnTransparency)
{
    const auto file = artDir().getChildFile ("halvex_logo.png");
    const auto header = readHeader (file);
    ASSERT_TRUE (header.isPng);
    EXPECT_EQ (header.width, 394);
    EXPECT_EQ (header.height, 96);
    EXPECT_EQ (header.bitDepth, 8);
    EXPECT_EQ (header.colourType, 6);

    const auto image = loadLayer ("halvex_logo.png");
    ASSERT_TRUE (image.isValid());

    // Pixels with alpha from 1 to 200 are left out of both counts, so anti-aliased edges do not
    // reach the dark ink check.
    int inked = 0, darkInk = 0, clear = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() == 0)
                ++clear;
            else if (p.getAlpha() > 200)
            {
                ++inked;
                if (p.getPerceivedBrightness() < 0.7f)
                    ++darkInk;
            }
        }
    }

    EXPECT_EQ (darkInk, 0) << "the mark must read as light ink on the dark header";
    EXPECT_GT (inked, 1000);
    // For 394 × 96 this means more than 18912 transparent pixels.
    EXPECT_GT (clear, image.getWidth() * image.getHeight() / 2);
}
