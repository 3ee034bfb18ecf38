#pragma once

namespace norra6::ui
{
/** How a parameter control feels: how far steps go, where drags snap and what a
    reset restores. A plain value; every control that edits a parameter (knob,
    value box, wheel over a display) holds a copy.

    Step sizes mean different things by grid: for proportional they are fractions
    of the control's travel (following its skew), for linear they are parameter
    units counted from reference, and for logarithmic they are factors on a grid of
    reference times whole powers of the step.
*/
struct FeelSpec
{
    enum class Grid
    {
        proportional = 0,
        linear = 1,
        logarithmic = 2
    };

    Grid grid = Grid::proportional;
    double coarseStep = 0.05;
    double fineStep = 0.01;
    double reference = 0.0;
    /** Factor on mouse movement while the fine-drag modifier is held. */
    double fineDragScale = 0.1;
    /** Spacing of drag detents in parameter units; 0 means none. */
    double detentStep = 0.0;
    /** A dragged value this close to a detent snaps onto it. */
    double detentWindow = 0.15;
    double centreValue = 0.0;
    /** A dragged value this close to centreValue snaps onto it; 0 means no centre detent. */
    double centreRadius = 0.0;
    /** Double-click and reset-click restore defaultValue. */
    bool resetOnDoubleClick = true;
    /** Filled in by the control's owner from the parameter's default. */
    double defaultValue = 0.0;
};
} // namespace norra6::ui
