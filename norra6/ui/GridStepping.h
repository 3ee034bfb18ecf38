#pragma once

#include "norra6/ui/FeelSpec.h"

namespace norra6::ui
{
/** The grid index reached from grid coordinate u by a signed number of steps.

    A coordinate within 0.001 of a grid line counts as on it and moves by the full
    count. An off-grid coordinate first lands on the neighbouring line in the
    direction of travel (ceil for steps > 0, floor otherwise), whatever the count,
    so a value between lines never skips the nearer one.
*/
double gridIndexAfterSteps (double u, int steps);

/** One step of a proportional grid on a proportion of travel (0..1): the grid line
    after one step in the direction of the sign of direction, clamped to 0..1. A step
    of 0 or less leaves the proportion as it is.
*/
double stepProportion (double proportion, int direction, double step);

/** The value after a signed number of grid steps of the FeelSpec (its fine step when fine
    is true), clamped to the range between rangeA and rangeB, in either order.
*/
double stepOnGrid (double value, int steps, const FeelSpec& spec, bool fine, double rangeA, double rangeB);
} // namespace norra6::ui
