// The trace raster against the framework's own renderer: the same curves
// filled and stroked both ways over the same background must give the same
// picture, up to anti-aliasing (the raster samples each pixel at four columns;
// the framework measures its coverage exactly) and the strokes' ends (cut
// square to the x axis by the raster, square to the curve by the framework;
// the display's traces end at its edges).

#include "editor/TraceRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr int width = 240, height = 140;
const juce::Colour background{ 0xff30343a };
const juce::Colour ink{ 0xc8f0a040 };

juce::Image blankImage()
{
    juce::Image image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
    image.clear (image.getBounds(), background);
    return image;
}

/** The display's curve through the points, as a framework path. */
juce::Path pathThrough (const std::vector<juce::Point<float>>& points)
{
    juce::Path path;
    const auto n = (int) points.size();
    path.startNewSubPath (points[0]);

    for (int j = 2; j + 2 <= n - 1; j += 2)
        path.quadraticTo (points[(size_t) j], (points[(size_t) j] + points[(size_t) j + 2]) / 2.0f);

    path.lineTo (points.back());
    return path;
}

/** n points spaced evenly from x0 to x1, at heights y(i). */
std::vector<juce::Point<float>> pointsOf (int n, float x0, float x1, std::function<float (int)> y)
{
    std::vector<juce::Point<float>> points;

    for (int i = 0; i < n; ++i)
        points.push_back ({ x0 + (x1 - x0) * (float) i / (float) (n - 1), y (i) });

    return points;
}

struct Difference
{
    double mean = 0.0; // over the pixels either picture changed
    int largest = 0;
    int changed = 0;
};

/** Compares the columns [from, to) of two pictures. */
Difference compare (const juce::Image& a, const juce::Image& b, int from, int to)
{
    Difference d;
    double sum = 0.0;

    for (int y = 0; y < height; ++y)
    {
        for (int x = from; x < to; ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);

            if (p == background && q == background)
                continue;

            const auto diff =
                juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                            std::abs (p.getBlue() - q.getBlue()));
            sum += diff;
            d.largest = juce::jmax (d.largest, diff);
            ++d.changed;
        }
    }

    d.mean = d.changed > 0 ? sum / d.changed : 0.0;
    return d;
}

struct Shape
{
    const char* what;
    std::vector<juce::Point<float>> points;
};

std::vector<Shape> shapes()
{
    return {
        { "gentle wave", pointsOf (121, 0.0f, (float) width,
                                   [] (int i) { return 70.0f + 30.0f * std::sin ((float) i * 0.09f); }) },
        { "steep spikes",
          pointsOf (121, 0.0f, (float) width,
                    [] (int i) { return i % 24 < 2 ? 12.0f : 110.0f - (float) (i % 24) * 2.0f; }) },
        { "flat, then a cliff",
          pointsOf (61, 0.0f, (float) width, [] (int i) { return i < 30 ? 100.5f : 20.25f; }) },
        { "starting inside the picture",
          pointsOf (81, 60.3f, (float) width,
                    [] (int i) { return 60.0f + 25.0f * std::cos ((float) i * 0.2f); }) },
    };
}

std::vector<juce::PixelARGB> rowsOf (juce::Colour colour)
{
    return std::vector<juce::PixelARGB> ((size_t) height, colour.getPixelARGB());
}
} // namespace

TEST (TraceRaster, FillsAndStrokesLikeTheFrameworksRenderer)
{
    for (const auto& shape : shapes())
    {
        const auto path = pathThrough (shape.points);
        const auto firstX = shape.points.front().x, lastX = shape.points.back().x;

        // Below the curve, above it, and strokes as thin and as wide as the display's.
        enum Kind
        {
            below,
            above,
            stroke
        };
        const struct
        {
            Kind kind;
            float strokeWidth;
        } drawings[] = {
            { below, 0.0f }, { above, 0.0f }, { stroke, 1.1f }, { stroke, 2.0f }, { stroke, 5.0f }
        };

        for (const auto& drawing : drawings)
        {
            SCOPED_TRACE (juce::String (shape.what) + ", drawing " + juce::String ((int) drawing.kind) +
                          ", width " + juce::String (drawing.strokeWidth));

            auto reference = blankImage();
            {
                juce::Graphics g (reference);
                g.setColour (ink);

                if (drawing.kind == stroke)
                {
                    g.strokePath (path,
                                  juce::PathStrokeType (drawing.strokeWidth, juce::PathStrokeType::curved,
                                                        juce::PathStrokeType::butt));
                }
                else
                {
                    const auto edge = drawing.kind == below ? (float) height : 0.0f;
                    auto area = path;
                    area.lineTo (lastX, edge);
                    area.lineTo (firstX, edge);
                    area.closeSubPath();
                    g.fillPath (area);
                }
            }

            auto drawn = blankImage();
            {
                juce::Image::BitmapData pixels (drawn, juce::Image::BitmapData::readWrite);
                compui::TraceRaster raster;
                raster.setTarget (pixels, 0, height);
                raster.setCurve (shape.points.data(), (int) shape.points.size());

                if (drawing.kind == below)
                {
                    raster.fillBelow (rowsOf (ink));
                }
                else if (drawing.kind == above)
                {
                    raster.fillAbove (rowsOf (ink));
                }
                else
                {
                    raster.stroke (drawing.strokeWidth, 0.0f, rowsOf (ink));
                }
            }

            // Away from the curve's ends, no pixel differs by more than a
            // fifth of the contrast between ink and background (about 150).
            const auto d = compare (reference, drawn, (int) firstX + 3, width - 3);
            EXPECT_GT (d.changed, 100);
            EXPECT_LT (d.mean, 6.0);
            EXPECT_LE (d.largest, 30);
        }
    }
}

// A repaint of part of the display touches only its rows, and a row whose
// colour is transparent is left alone; the rows it does draw are drawn as in a
// full drawing.
TEST (TraceRaster, DrawsOnlyTheRowsItIsGiven)
{
    const auto points = shapes()[1].points;
    auto colours = rowsOf (ink);

    for (int row = 90; row < 100; ++row)
        colours[(size_t) row] = juce::PixelARGB (0, 0, 0, 0);

    const auto draw = [&] (int rowBegin, int rowEnd)
    {
        auto image = blankImage();
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
        compui::TraceRaster raster;
        raster.setTarget (pixels, rowBegin, rowEnd);
        raster.setCurve (points.data(), (int) points.size());
        raster.fillBelow (colours);
        raster.stroke (5.0f, 2.4f, colours);
        return image;
    };

    const auto full = draw (0, height);
    const auto part = draw (30, 110);

    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const auto inside = y >= 30 && y < 110;
            const auto expected = inside ? full.getPixelAt (x, y) : background;
            ASSERT_EQ (part.getPixelAt (x, y), expected) << x << ", " << y;

            if (y >= 90 && y < 100)
            {
                ASSERT_EQ (full.getPixelAt (x, y), background) << x << ", " << y;
            }
        }
    }
}

// Points on a straight line give that line; elsewhere the curve is the chain
// of quadratic segments, the first of which is not symmetric.
TEST (TraceRaster, FollowsTheCurveThroughItsPoints)
{
    auto image = blankImage();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    compui::TraceRaster raster;
    raster.setTarget (pixels, 0, height);

    const auto line = pointsOf (31, 3.0f, 233.0f, [] (int i) { return 20.0f + 3.0f * (float) i; });
    raster.setCurve (line.data(), (int) line.size());

    for (float x = 3.5f; x < 233.0f; x += 7.3f)
        EXPECT_NEAR (raster.curveYAt (x), 20.0f + 3.0f * (x - 3.0f) / (230.0f / 30.0f), 0.05f) << x;

    // Through (0, 50), (5, 50), (10, 0) and (15, 50), counting the even
    // points: the first segment runs from (0, 50) with control (5, 50) to
    // (7.5, 25), where x is not proportional to the curve's parameter; at
    // x = 5 its parameter is 2 - sqrt 2 and its height 50 - 25 (2 - sqrt 2)^2.
    // The second, symmetric one, from (7.5, 25) with control (10, 0) to
    // (12.5, 25), is at 12.5 in its middle.
    const std::vector<juce::Point<float>> tent{ { 0.0f, 50.0f }, { 2.5f, 50.0f }, { 5.0f, 50.0f },
                                                { 7.5f, 50.0f }, { 10.0f, 0.0f }, { 12.5f, 50.0f },
                                                { 15.0f, 50.0f } };
    raster.setCurve (tent.data(), (int) tent.size());
    const auto t = 2.0f - std::sqrt (2.0f);
    EXPECT_NEAR (raster.curveYAt (5.0f), 50.0f - 25.0f * t * t, 0.05f);
    EXPECT_NEAR (raster.curveYAt (10.0f), 12.5f, 0.05f);
    EXPECT_NEAR (raster.curveYAt (14.0f), 25.0f + 25.0f * 1.5f / 2.5f, 0.05f);
}
