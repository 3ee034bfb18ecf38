/*
 * Builds the editor's table of eleven knob definitions. Each one pairs a parameter ID, a caption
 * and the default a reset restores with a drag and step feel made by the local helper. The table
 * is a function-local static, so it is built on the first call and the same array is returned by
 * reference after that.
 */
#include "editor/KnobTable.h"

namespace compui
{
namespace
{
using Grid = norra6::ui::FeelSpec::Grid;

// Fixes the fields no knob varies: fine drag moves at a tenth of the speed, the detent window is
// 0.15, the centre sits at 0.0, and double-click resets. Passing 0.0 for detent and centre radius
// leaves a knob without detents. Only ratio passes a reference of 1.0. defaultValue is left
// untouched here, because each knob's default travels in the definition instead.
norra6::ui::FeelSpec feel (Grid grid, double coarse, double fine, double detent, double centreRadius,
                           double reference = 0.0)
{
    norra6::ui::FeelSpec spec;
    spec.grid = grid;
    spec.coarseStep = coarse;
    spec.fineStep = fine;
    spec.reference = reference;
    spec.fineDragScale = 0.1;
    spec.detentStep = detent;
    spec.detentWindow = 0.15;
    spec.centreValue = 0.0;
    spec.centreRadius = centreRadius;
    spec.resetOnDoubleClick = true;
    return spec;
}
} // namespace

const std::array<KnobDefinition, 11>& knobDefinitions()
{
    // Order matters: the editor fills its row knobs from the front of this array and its utility
    // knobs from the entries after them, which are the two marked true in the last field.
    static const std::array<KnobDefinition, 11> table{ {
        { "input", "INPUT", 0.0, feel (Grid::linear, 0.5, 0.1, 1.0, 0.35), false },
        { "threshold", "THRESHOLD", -18.0, feel (Grid::linear, 1.0, 0.1, 1.0, 0.35), false },
        { "peakReduction", "PEAK REDUCTION", 40.0, feel (Grid::linear, 5.0, 1.0, 0.0, 0.0), false },
        { "ratio", "RATIO", 4.0, feel (Grid::logarithmic, 1.12, 1.025, 0.0, 0.0, 1.0), false },
        { "knee", "KNEE", 6.0, feel (Grid::linear, 1.0, 0.1, 1.0, 0.35), false },
        { "attack", "ATTACK", 35.0, feel (Grid::linear, 5.0, 1.0, 0.0, 0.0), false },
        { "release", "RELEASE", 50.0, feel (Grid::linear, 5.0, 1.0, 0.0, 0.0), false },
        { "mix", "MIX", 100.0, feel (Grid::linear, 5.0, 1.0, 0.0, 0.0), false },
        { "output", "OUTPUT", 0.0, feel (Grid::linear, 0.5, 0.1, 1.0, 0.35), false },
        { "scHpf", "SC HPF", 20.0, feel (Grid::linear, 10.0, 1.0, 0.0, 0.0), true },
        { "link", "LINK", 100.0, feel (Grid::linear, 5.0, 1.0, 0.0, 0.0), true },
    } };

    return table;
}
} // namespace compui
