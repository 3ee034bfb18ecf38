/*
 * Table tests for stepOnGrid, which moves a value by a number of steps along the grid a FeelSpec
 * describes and clamps the result to the range. Proportional grids step by a twentieth of the
 * range, or a hundredth when fine. Linear grids are lines spaced by the step through the
 * reference. Logarithmic grids are the reference times powers of the step.
 */
#include "norra6/ui/GridStepping.h"

#include <gtest/gtest.h>

#include <cmath>

using norra6::ui::FeelSpec;
using norra6::ui::stepOnGrid;

namespace
{
// reference defaults to 0, so linear grids pass through zero and a logarithmic grid has no
// positive base unless one is given.
FeelSpec grid (FeelSpec::Grid g, double coarse, double fine, double reference = 0.0)
{
    FeelSpec spec;
    spec.grid = g;
    spec.coarseStep = coarse;
    spec.fineStep = fine;
    spec.reference = reference;
    return spec;
}

struct StepCase
{
    const char* name;
    FeelSpec spec;
    double value;
    int steps;
    bool fine;
    double lo, hi;
    double expected;
};
} // namespace

TEST (GridStepping, StepsLandOnTheGridOfEachKind)
{
    const auto proportional = FeelSpec{};
    const auto linear = grid (FeelSpec::Grid::linear, 1.0, 0.1);
    // Reference 0.5 shifts the lines to 1.5, 2.5 and so on, so 2.0 is off grid and rises to 2.5.
    const auto shiftedLinear = grid (FeelSpec::Grid::linear, 1.0, 0.1, 0.5);
    // Lines lie at 1000 times powers of 2: 1000 goes up to 2000 or down to 500, and 1500 goes to
    // 2000 or 1000. 16000 is a line, and one step up would be 32000, which clamps to 20000.
    const auto log = grid (FeelSpec::Grid::logarithmic, 2.0, 1.5, 1000.0);
    // Without a positive reference the grid is based on 1, so 4 rises to 8. From 0 the expected
    // result is the smallest power of two at or above 0.000001, that is 2^-19.
    const auto logNoBase = grid (FeelSpec::Grid::logarithmic, 2.0, 1.5, 0.0);

    // These rows use a range of 100, so a step is 5, or 1 when fine. 50 down three steps is 35,
    // and 95 up four would be 115, which clamps to 100. An off-grid 52 goes to the neighbouring
    // line, 55 or 50, even with three steps. A reversed range acts as 0..100, and an empty range
    // returns the value.
    const StepCase cases[] = {
        // Default feel: twentieths of the travel, hundredths when fine.
        { "proportional up", proportional, 0.0, 1, false, 0.0, 100.0, 5.0 },
        { "proportional fine up", proportional, 0.0, 1, true, 0.0, 100.0, 1.0 },
        { "proportional three down", proportional, 50.0, -3, false, 0.0, 100.0, 35.0 },
        { "proportional off grid up lands on next line", proportional, 52.0, 3, false, 0.0, 100.0, 55.0 },
        { "proportional off grid down lands on previous line", proportional, 52.0, -3, false, 0.0, 100.0,
          50.0 },
        { "proportional reversed range", proportional, 50.0, 1, false, 100.0, 0.0, 55.0 },
        { "proportional clamps at the top", proportional, 95.0, 4, false, 0.0, 100.0, 100.0 },
        { "proportional empty range leaves the value", proportional, 7.0, 1, false, 7.0, 7.0, 7.0 },
        // Linear grid through the reference.
        { "linear off grid up", linear, 2.4, 1, false, -10.0, 10.0, 3.0 },
        { "linear off grid down", linear, 2.4, -1, false, -10.0, 10.0, 2.0 },
        { "linear within tolerance counts as on the line", linear, 3.0004, 1, false, -10.0, 10.0, 4.0 },
        { "linear two steps from a line", linear, 3.0, -2, false, -10.0, 10.0, 1.0 },
        { "linear fine", linear, 2.0, 1, true, -10.0, 10.0, 2.1 },
        { "linear grid through the reference", shiftedLinear, 2.0, 1, false, -10.0, 10.0, 2.5 },
        { "linear clamps", linear, 9.5, 3, false, -10.0, 10.0, 10.0 },
        // Logarithmic grid of reference times powers of the step.
        { "log up from the reference", log, 1000.0, 1, false, 20.0, 20000.0, 2000.0 },
        { "log down from the reference", log, 1000.0, -1, false, 20.0, 20000.0, 500.0 },
        { "log off grid up", log, 1500.0, 1, false, 20.0, 20000.0, 2000.0 },
        { "log off grid down", log, 1500.0, -1, false, 20.0, 20000.0, 1000.0 },
        { "log clamps", log, 16000.0, 1, false, 20.0, 20000.0, 20000.0 },
        { "log base 1 without a positive reference", logNoBase, 4.0, 1, false, 0.0, 100.0, 8.0 },
        { "log from zero climbs from the smallest value", logNoBase, 0.0, 1, false, 0.0, 100.0,
          std::pow (2.0, std::ceil (std::log (0.000001) / std::log (2.0))) },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (stepOnGrid (c.value, c.steps, c.spec, c.fine, c.lo, c.hi), c.expected, 1e-9) << c.name;
}

// Each row has an unusable step or grid, and stepOnGrid then returns the value only clamped, so 42
// stays 42 and 420 becomes 100.
TEST (GridStepping, UnusableStepsOrGridsLeaveTheValueClamped)
{
    const struct
    {
        const char* name;
        FeelSpec spec;
        double value;
        double expected;
    } cases[] = {
        { "proportional zero step", grid (FeelSpec::Grid::proportional, 0.0, 0.0), 42.0, 42.0 },
        { "linear negative step", grid (FeelSpec::Grid::linear, -1.0, -1.0), 42.0, 42.0 },
        { "log step of one", grid (FeelSpec::Grid::logarithmic, 1.0, 1.0, 10.0), 42.0, 42.0 },
        { "unknown grid", grid (static_cast<FeelSpec::Grid> (7), 1.0, 1.0), 42.0, 42.0 },
        { "unknown grid out of range", grid (static_cast<FeelSpec::Grid> (7), 1.0, 1.0), 420.0, 100.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (stepOnGrid (c.value, 1, c.spec, false, 0.0, 100.0), c.expected) << c.name;
}
