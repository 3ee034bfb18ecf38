/*
 * Rasterises a curve, given as a point list, straight into an RGB bitmap with its own
 * anti-aliasing. setTarget fixes the bitmap and the band of rows that may be touched. setCurve
 * turns the points into a chain of quadratic segments and samples the curve's y at S sub-columns
 * per pixel. fillBelow, fillAbove and stroke then blend per-row colours from those samples. A
 * pixel's coverage is the sum of its sub-column samples' overlaps with its row, divided by S, and
 * rows that every sample fully covers are blended at full strength in horizontal runs.
 */
#include "editor/TraceRaster.h"

#include "editor/PixelBlend.h"

#include <cmath>
#include <limits>

namespace compui
{
namespace
{
constexpr auto S = TraceRaster::subColumns;

/** The share of the row [row, row + 1) inside [top, bottom]. */
float overlap (int row, float top, float bottom) noexcept
{
    // The part of the row inside [top, bottom]; e.g. row 3 with top 3.25 and bottom 10 gives min
    // (4, 10) − max (3, 3.25) = 0.75, and an empty or inverted span clamps to 0.
    return juce::jlimit (0.0f, 1.0f, juce::jmin ((float) row + 1.0f, bottom) - juce::jmax ((float) row, top));
}
} // namespace

void TraceRaster::setTarget (juce::Image::BitmapData& pixels, int firstRow, int endRow)
{
    jassert (pixels.pixelFormat == juce::Image::RGB);
    target = &pixels;
    // The band is clamped to the bitmap; later passes also stop at the size of the colour table.
    rowBegin = juce::jmax (0, firstRow);
    rowEnd = juce::jmin (pixels.height, endRow);
}

void TraceRaster::setCurve (const juce::Point<float>* points, int count)
{
    segments.clear();
    // Every sample starts as NaN, and only [sampleBegin, sampleEnd) is filled below; without a
    // target there are no samples at all.
    samples.assign (target != nullptr ? (size_t) (target->width * S) : 0u,
                    std::numeric_limits<float>::quiet_NaN());
    sampleBegin = sampleEnd = 0;

    // With fewer than three points, or no target, no segments exist, so fills and strokes return
    // at once.
    if (count < 3 || target == nullptr)
        return;

    // A straight piece is a quadratic with its control point halfway.
    const auto add = [this] (juce::Point<float> a, juce::Point<float> c, juce::Point<float> b) {
        segments.push_back ({ a.x, b.x, a, c, b });
    };

    auto current = points[0];

    // Each even-indexed point from 2 is a control point, and each segment ends at the midpoint
    // between that point and the next even-indexed one. With 7 points: (p0, p2, mid p2–p4), (mid
    // p2–p4, p4, mid p4–p6), then the straight end piece to p6.
    for (int j = 2; j + 2 <= count - 1; j += 2)
    {
        const auto end = (points[j] + points[j + 2]) * 0.5f;
        add (current, points[j], end);
        current = end;
    }

    add (current, (current + points[count - 1]) * 0.5f, points[count - 1]);

    // Sample columns sit at the middle of each S-th of a pixel.
    const auto first = segments.front().x0, last = segments.back().x1;
    // Sample s sits at x = (s + 0.5) / S, so the first sample at or after x0 is ceil (x0·S − 0.5)
    // and the last at or before x1 is floor (x1·S − 0.5); both are clamped to the sample array.
    sampleBegin = juce::jlimit (0, (int) samples.size(), (int) std::ceil (first * (float) S - 0.5f));
    sampleEnd =
        juce::jlimit (sampleBegin, (int) samples.size(), (int) std::floor (last * (float) S - 0.5f) + 1);
    size_t segment = 0;

    for (int s = sampleBegin; s < sampleEnd; ++s)
    {
        const auto x = ((float) s + 0.5f) / (float) S;

        // The segment cursor only moves forward, since x rises with s and the segments run left to
        // right.
        while (segment + 1 < segments.size() && x > segments[segment].x1)
            ++segment;

        const auto& g = segments[segment];

        // Solve x(t) = x on the segment; x rises along it, so the root wanted
        // is the one where the slope is positive (written without a division
        // by the leading coefficient, which is 0 for the symmetric segments).
        const auto b = 2.0f * (g.control.x - g.start.x);
        const auto a = g.start.x - 2.0f * g.control.x + g.end.x;
        const auto c = g.start.x - x;
        const auto root = std::sqrt (juce::jmax (0.0f, b * b - 4.0f * a * c));
        // −2c / (b + √disc) is the rationalised form of (−b + √disc) / 2a. For a straight piece a
        // = 0 and it reduces to t = (x − x0) / (x1 − x0). A non-positive denominator falls back to
        // the segment start.
        const auto t = b + root > 0.0f ? juce::jlimit (0.0f, 1.0f, -2.0f * c / (b + root)) : 0.0f;
        const auto u = 1.0f - t;
        samples[(size_t) s] = u * u * g.start.y + 2.0f * t * u * g.control.y + t * t * g.end.y;
    }
}

float TraceRaster::curveYAt (float x) const noexcept
{
    // Linear interpolation between the two neighbouring samples; where only one neighbour exists
    // its value is returned, and beyond the sampled span the result is NaN.
    const auto position = x * (float) S - 0.5f;
    const auto i = (int) std::floor (position);
    const auto frac = position - (float) i;
    const auto valid = [this] (int k) { return k >= sampleBegin && k < sampleEnd; };

    if (valid (i) && valid (i + 1))
        return samples[(size_t) i] + frac * (samples[(size_t) i + 1] - samples[(size_t) i]);

    if (valid (i))
        return samples[(size_t) i];

    if (valid (i + 1))
        return samples[(size_t) i + 1];

    return std::numeric_limits<float>::quiet_NaN();
}

void TraceRaster::blend (std::uint8_t* pixel, float share, const juce::PixelARGB& colour) noexcept
{
    // Coverage maps to a level of 0 … 256 with rounding; a level of 0 leaves the pixel untouched.
    const auto level = (int) (share * 256.0f + 0.5f);

    if (level > 0)
        pixels::blendColour (pixel, colour, (std::uint32_t) juce::jmin (256, level));
}

void TraceRaster::fillBelow (const std::vector<juce::PixelARGB>& rowColours)
{
    fillRegion (true, rowColours);
}

void TraceRaster::fillAbove (const std::vector<juce::PixelARGB>& rowColours)
{
    fillRegion (false, rowColours);
}

void TraceRaster::fillRegion (bool below, const std::vector<juce::PixelARGB>& rowColours)
{
    if (segments.empty() || target == nullptr || sampleBegin >= sampleEnd)
        return;

    const auto rows = juce::jmin (rowEnd, (int) rowColours.size());
    // The pixel columns that hold at least one sample; fullRows is indexed by column, and columns
    // before firstColumn keep the empty pair.
    const auto firstColumn = sampleBegin / S, endColumn = (sampleEnd - 1) / S + 1;
    const auto stride = target->lineStride;
    fullRows.assign ((size_t) endColumn, { 0, 0 });

    for (int column = firstColumn; column < endColumn; ++column)
    {
        const auto sBegin = juce::jmax (column * S, sampleBegin),
                   sEnd = juce::jmin (column * S + S, sampleEnd);
        auto lowest = std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::lowest();

        for (int k = sBegin; k < sEnd; ++k)
        {
            lowest = juce::jmin (lowest, samples[(size_t) k]);
            highest = juce::jmax (highest, samples[(size_t) k]);
        }

        // Partial rows lie between the samples' smallest and largest y; at an
        // end of the curve, where some samples are missing, every row is
        // partial. The rest of the shape's side is covered at every sample.
        auto partialBegin = (int) std::floor (lowest), partialEnd = (int) std::ceil (highest);
        // Below the curve, the solid rows run from the lowest sample down to the band's end; above
        // it, they run from the band's top to the highest sample.
        int fullBegin = below ? partialEnd : rowBegin, fullEnd = below ? rows : partialBegin;

        // A column at a curve end has fewer than S samples, but its share is still divided by S,
        // so its pixels get only the coverage of the samples present and get no solid rows.
        if (sEnd - sBegin < S)
        {
            (below ? partialEnd : partialBegin) = below ? rows : rowBegin;
            fullBegin = fullEnd = 0;
        }

        partialBegin = juce::jmax (partialBegin, rowBegin);
        partialEnd = juce::jmin (partialEnd, rows);
        fullBegin = juce::jmax (fullBegin, rowBegin);
        fullEnd = juce::jmin (fullEnd, rows);

        auto* pixel = target->getPixelPointer (column, partialBegin);

        for (int row = partialBegin; row < partialEnd; ++row, pixel += stride)
        {
            float share = 0.0f;

            for (int k = sBegin; k < sEnd; ++k)
            {
                const auto y = samples[(size_t) k];
                // Below the curve, a sample covers the row from its y downward; above the curve,
                // it covers from the row's top down to its y.
                share += below ? overlap (row, y, (float) row + 1.0f) : overlap (row, (float) row, y);
            }

            blend (pixel, share / (float) S, rowColours[(size_t) row]);
        }

        fullRows[(size_t) column] = { fullBegin, fullEnd };
    }

    // Row by row: the rows every sample covers, in runs of neighbouring
    // columns, one colour per row.
    for (int row = rowBegin; row < rows; ++row)
    {
        const auto& colour = rowColours[(size_t) row];

        // A fully transparent row colour is skipped only in this solid pass.
        if (colour.getAlpha() == 0)
            continue;

        auto* line = target->getLinePointer (row);
        const auto inside = [this, row] (int c)
        { return row >= fullRows[(size_t) c].first && row < fullRows[(size_t) c].second; };

        // Neighbouring columns that are solid in this row are merged into one run and blended with
        // a single call.
        for (int column = firstColumn; column < endColumn;)
        {
            if (!inside (column))
            {
                ++column;
                continue;
            }

            auto end = column + 1;

            while (end < endColumn && inside (end))
                ++end;

            pixels::blendColourOverRow (line, column, end, colour);
            column = end;
        }
    }
}

void TraceRaster::stroke (float width, float yOffset, const std::vector<juce::PixelARGB>& rowColours)
{
    if (segments.empty() || target == nullptr || sampleBegin >= sampleEnd || width <= 0.0f)
        return;

    const auto rows = juce::jmin (rowEnd, (int) rowColours.size());
    const auto radius = width * 0.5f;
    // m is how many sample columns the radius reaches on each side.
    const auto m = (int) std::floor (radius * (float) S);

    // Each sample column's extent: every point of the curve within the radius
    // lends it a chord of the disc around that point (sampled d columns
    // away). One pass per offset keeps the loop simple enough for the
    // compiler to vectorise.
    spanTop.assign (samples.size(), std::numeric_limits<float>::max());
    spanBottom.assign (samples.size(), std::numeric_limits<float>::lowest());
    auto* top = spanTop.data();
    auto* bottom = spanBottom.data();
    const auto* y = samples.data();

    for (int d = -m; d <= m; ++d)
    {
        const auto dx = (float) d / (float) S;
        // Half the chord of the disc at horizontal distance dx; e.g. radius 1 and dx 0.6 give h =
        // 0.8, and beyond the radius h is 0.
        const auto h = std::sqrt (juce::jmax (0.0f, radius * radius - dx * dx));
        // Limits s so that s + d stays inside the sampled span.
        const auto sBegin = juce::jmax (sampleBegin, sampleBegin - d),
                   sEnd = juce::jmin (sampleEnd, sampleEnd - d);

        for (int s = sBegin; s < sEnd; ++s)
        {
            const auto a = y[s + d] - h, b = y[s + d] + h;
            top[s] = a < top[s] ? a : top[s];
            bottom[s] = b > bottom[s] ? b : bottom[s];
        }
    }

    // Each pixel's share is the mean of its samples' overlaps with its row.
    const auto firstColumn = sampleBegin / S, endColumn = (sampleEnd - 1) / S + 1;
    const auto stride = target->lineStride;

    for (int column = firstColumn; column < endColumn; ++column)
    {
        const auto sBegin = juce::jmax (column * S, sampleBegin),
                   sEnd = juce::jmin (column * S + S, sampleEnd);
        auto outerTop = std::numeric_limits<float>::max(), outerBottom = std::numeric_limits<float>::lowest();
        // The inner span is where every sample's span overlaps, so a row inside it is covered by
        // all of them.
        auto innerTop = std::numeric_limits<float>::lowest(), innerBottom = std::numeric_limits<float>::max();

        for (int s = sBegin; s < sEnd; ++s)
        {
            outerTop = juce::jmin (outerTop, top[s]);
            outerBottom = juce::jmax (outerBottom, bottom[s]);
            innerTop = juce::jmax (innerTop, top[s]);
            innerBottom = juce::jmin (innerBottom, bottom[s]);
        }

        // The full-strength shortcut only applies to columns that have all S samples.
        const auto complete = sEnd - sBegin == S;
        const auto rowFirst = juce::jmax (rowBegin, (int) std::floor (outerTop + yOffset));
        const auto rowLast = juce::jmin (rows, (int) std::ceil (outerBottom + yOffset));
        auto* pixel = target->getPixelPointer (column, rowFirst);

        for (int row = rowFirst; row < rowLast; ++row, pixel += stride)
        {
            const auto& colour = rowColours[(size_t) row];
            // The row's top moved back into curve space, since yOffset shifts the whole stroke
            // down by that many pixels.
            const auto rowTop = (float) row - yOffset;

            if (complete && rowTop >= innerTop && rowTop + 1.0f <= innerBottom)
            {
                pixels::blendColour (pixel, colour, 256u);
                continue;
            }

            float share = 0.0f;

            for (int s = sBegin; s < sEnd; ++s)
                share += overlap (row, top[s] + yOffset, bottom[s] + yOffset);

            blend (pixel, share / (float) S, colour);
        }
    }
}
} // namespace compui
