#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace compui
{
/** The display's history traces, drawn straight into the pixels of an RGB image.

    Filling and stroking a long, jagged curve through the framework's software
    renderer builds an edge table for every path at every frame (flattening,
    stroking, sorting the crossings of each scan line), and that was most of
    the editor's time while it animates. A history is a function of x, so it
    can be drawn column by column instead: the curve is sampled at
    `subColumns` points per pixel; a pixel's coverage is the share of its
    height inside the shape at each sample, averaged over its samples, so it
    is exact vertically and sampled horizontally.

    A shape's colour is given per pixel row (premultiplied; a fully
    transparent row is skipped), which is how the display's vertical
    gradients and its fade above the knob strip are drawn.

    Coordinates are the image's pixels; only the part of the curve over the
    image's columns is sampled and drawn. Drawing touches only the rows
    [rowBegin, rowEnd) given to the raster, so a repaint of part of the
    display draws only that part.
*/
class TraceRaster
{
public:
    static constexpr int subColumns = 4;

    /** The image to draw into (RGB) and the rows that may be touched. */
    void setTarget (juce::Image::BitmapData& pixels, int rowBegin, int rowEnd);

    /** Sets the curve and samples it across the target's width: from point 0,
        one quadratic segment for every even j ≥ 2 with j + 2 ≤ count − 1
        (control point j, ending halfway between points j and j + 2), then a
        straight line to the last point. The points' x must rise. Fewer than
        3 points leave no curve.
    */
    void setCurve (const juce::Point<float>* points, int count);

    /** Fills the area below the curve (larger y) over the curve's x range. */
    void fillBelow (const std::vector<juce::PixelARGB>& rowColours);

    /** Fills the area above the curve (smaller y) over the curve's x range. */
    void fillAbove (const std::vector<juce::PixelARGB>& rowColours);

    /** Strokes the curve, moved down by yOffset: every point within width / 2
        of it, so joints are round; the ends are cut square to the x axis at
        the curve's first and last x (the display's curves end at its edges).
    */
    void stroke (float width, float yOffset, const std::vector<juce::PixelARGB>& rowColours);

    /** The curve's height at x, read between its samples (NaN outside them). */
    float curveYAt (float x) const noexcept;

private:
    struct Segment
    {
        float x0, x1;
        juce::Point<float> start, control, end;
    };

    static void blend (std::uint8_t* pixel, float share, const juce::PixelARGB& colour) noexcept;
    void fillRegion (bool below, const std::vector<juce::PixelARGB>& rowColours);

    std::vector<Segment> segments;
    std::vector<float> samples;         // y at each sample column, NaN outside the curve
    int sampleBegin = 0, sampleEnd = 0; // sample columns within the curve

    juce::Image::BitmapData* target = nullptr;
    int rowBegin = 0, rowEnd = 0;

    std::vector<float> spanTop, spanBottom;    // per sample column, a stroke's extent
    std::vector<std::pair<int, int>> fullRows; // per column, the rows a fill covers at every sample
};
} // namespace compui
