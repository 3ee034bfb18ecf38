#include "plugin/PluginProcessor.h"

#include "presets/PresetAdapter.h"

// What the user-preset code needs to know about this plug-in. Bypass stays out of
// presets: loading a sound must never switch the processing on or off.
halvex::presets::Adapter CompressorAudioProcessor::makeUserPresetAdapter()
{
    halvex::presets::Adapter adapter (*this, "Qb2x", "Morvane Compressor");
    adapter.excludedIds = { comp::ids::bypass };
    adapter.shownPreset = &shownPreset;
    adapter.folders = userPresetFolders;
    return adapter;
}
