#include "plugin/FactoryPresets.h"

namespace comp
{

const std::vector<Preset>& factoryPresets()
{
    static const std::vector<Preset> presets{
        { "Default (Clean)", {} },
        { "Vocal - FET Punch",
          { { "mode", 0.0f },
            { "input", 6.0f },
            { "fetRatio", 0.0f },
            { "attack", 45.0f },
            { "release", 25.0f },
            { "output", -3.0f } } },
        { "Vocal - Opto Smooth", { { "mode", 1.0f }, { "peakReduction", 45.0f }, { "output", 2.0f } } },
        { "Bass - Tube Warm",
          { { "mode", 2.0f },
            { "threshold", -26.0f },
            { "ratio", 4.0f },
            { "attack", 50.0f },
            { "release", 35.0f },
            { "autoGain", 1.0f } } },
        { "Drum Bus - Glue",
          { { "mode", 3.0f },
            { "threshold", -22.0f },
            { "ratio", 2.0f },
            { "knee", 12.0f },
            { "attack", 85.0f },
            { "autoRelease", 1.0f },
            { "autoGain", 1.0f } } },
        { "Drums - All-Buttons Crush",
          { { "mode", 0.0f },
            { "input", 9.0f },
            { "fetRatio", 4.0f },
            { "attack", 60.0f },
            { "release", 55.0f },
            { "mix", 55.0f } } },
        { "Parallel - 20:1 Smash",
          { { "mode", 0.0f },
            { "input", 12.0f },
            { "fetRatio", 3.0f },
            { "attack", 70.0f },
            { "release", 40.0f },
            { "mix", 35.0f } } },
        { "Master - Gentle Leveler", { { "mode", 1.0f }, { "peakReduction", 25.0f } } },
    };
    return presets;
}

} // namespace comp
