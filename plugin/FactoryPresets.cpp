/*
 * Holds the factory programs as one list that is built on first use and returned by reference, so
 * program indices stay fixed for the host. Each entry lists plain parameter values, not 0..1
 * positions. setCurrentProgram first returns every parameter to its default, then converts each
 * listed value with convertTo0to1 and skips any name that matches no parameter ID. Choice values
 * are item indices, so mode 0.0 selects FET and fetRatio 4.0 selects ALL.
 */
#include "plugin/FactoryPresets.h"

namespace comp
{

const std::vector<Preset>& factoryPresets()
{
    // A function-local static is built once, on the first call from any thread. The empty value
    // list of the first entry leaves every parameter at its default, and the default mode is
    // Clean.
    static const std::vector<Preset> presets{
        { "Default (Clean)",
          {},
          "The starting point: the Clean character with every control at its default." },
        { "Vocal - FET Punch",
          { { "mode", 0.0f },
            { "input", 6.0f },
            { "fetRatio", 0.0f },
            { "attack", 45.0f },
            { "release", 25.0f },
            { "output", -3.0f } },
          "FET character at 4:1, driven 6 dB harder, for a vocal that stands forward." },
        { "Vocal - Opto Smooth",
          { { "mode", 1.0f }, { "peakReduction", 45.0f }, { "output", 2.0f } },
          "Opto character with moderate peak reduction, for an even and smooth vocal level." },
        { "Bass - Tube Warm",
          { { "mode", 2.0f },
            { "threshold", -26.0f },
            { "ratio", 4.0f },
            { "attack", 50.0f },
            { "release", 35.0f },
            { "autoGain", 1.0f } },
          "Tube character at 4:1 from -26 dB with automatic makeup, for a warm and steady bass." },
        { "Drum Bus - Glue",
          { { "mode", 3.0f },
            { "threshold", -22.0f },
            { "ratio", 2.0f },
            { "knee", 12.0f },
            { "attack", 85.0f },
            { "autoRelease", 1.0f },
            { "autoGain", 1.0f } },
          "Clean character at 2:1 with a soft 12 dB knee and automatic release, to glue a drum bus "
          "together." },
        { "Drums - All-Buttons Crush",
          { { "mode", 0.0f },
            { "input", 9.0f },
            { "fetRatio", 4.0f },
            { "attack", 60.0f },
            { "release", 55.0f },
            { "mix", 55.0f } },
          "FET character with all ratio buttons in, driven 9 dB and blended at 55 %, for crushed room "
          "drums." },
        { "Parallel - 20:1 Smash",
          { { "mode", 0.0f },
            { "input", 12.0f },
            { "fetRatio", 3.0f },
            { "attack", 70.0f },
            { "release", 40.0f },
            { "mix", 35.0f } },
          "FET character at 20:1, driven 12 dB and blended at 35 % under the dry signal, for parallel "
          "compression." },
        { "Master - Gentle Leveler",
          { { "mode", 1.0f }, { "peakReduction", 25.0f } },
          "Opto character with light peak reduction, for gentle levelling on a mix bus." },
    };
    return presets;
}

} // namespace comp
