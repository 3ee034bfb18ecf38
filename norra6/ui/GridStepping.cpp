/*
 * Moves values along the three kinds of grid a FeelSpec can describe: even steps over the range,
 * even steps from a reference, or multiplicative steps from a reference. Each kind maps the value
 * to a grid coordinate and lets gridIndexAfterSteps choose the target index. The index is then
 * mapped back, and the result clamped into the range.
 */
#include "norra6/ui/GridStepping.h"

#include <algorithm>
#include <cmath>

namespace norra6::ui
{
namespace
{
constexpr double onGridTolerance = 0.001;
constexpr double smallestLogValue = 0.000001;
} // namespace

double gridIndexAfterSteps (double u, int steps)
{
    // std::round rounds halves away from zero.
    const auto nearest = std::round (u);

    // Example: u = 2.0004 with steps −1 gives 1, while u = 2.4 with steps 3 gives ceil = 3, not 5.
    if (std::abs (u - nearest) <= onGridTolerance)
        return nearest + steps;

    return steps > 0 ? std::ceil (u) : std::floor (u);
}

double stepProportion (double proportion, int direction, double step)
{
    if (!(step > 0.0))
        return proportion;

    // Example with step 0.25: 0.6 going up gives index 3, so 0.75; from 0.75 going up the index is
    // 4, so 1.0.
    const auto k = gridIndexAfterSteps (proportion / step, direction > 0 ? 1 : -1);
    return std::clamp (step * k, 0.0, 1.0);
}

double stepOnGrid (double value, int steps, const FeelSpec& spec, bool fine, double rangeA, double rangeB)
{
    const auto lo = std::min (rangeA, rangeB);
    const auto hi = std::max (rangeA, rangeB);
    const auto step = fine ? spec.fineStep : spec.coarseStep;
    auto result = value;

    switch (spec.grid)
    {
        case FeelSpec::Grid::proportional:
            if (hi > lo && step > 0.0)
            {
                // The value becomes a proportion of the range divided by the step, so the
                // coordinate counts steps from lo.
                const auto k = gridIndexAfterSteps ((value - lo) / (hi - lo) / step, steps);
                result = lo + (hi - lo) * std::clamp (step * k, 0.0, 1.0);
            }
            break;

        case FeelSpec::Grid::linear:
            if (step > 0.0)
                result = spec.reference + step * gridIndexAfterSteps ((value - spec.reference) / step, steps);
            break;

        case FeelSpec::Grid::logarithmic:
            if (step > 1.0)
            {
                const auto base = spec.reference > 0.0 ? spec.reference : 1.0;
                // Values at or below zero are lifted to a tiny positive number so the log stays
                // finite; u counts powers of step above base, e.g. base 1, step 2, value 8 gives u
                // = 3.
                const auto u = std::log (std::max (value, smallestLogValue) / base) / std::log (step);
                result = base * std::pow (step, gridIndexAfterSteps (u, steps));
            }
            break;

        default:
            break;
    }

    return std::clamp (result, lo, hi);
}
} // namespace norra6::ui
