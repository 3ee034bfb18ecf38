#pragma once

// Loading the built plug-in binaries as a DAW does, shared by the host suites.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace hosttest
{
inline std::unique_ptr<juce::AudioPluginInstance> loadWith (juce::AudioPluginFormat& format,
                                                            const juce::String& fileOrId, juce::String& error)
{
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, fileOrId);

    if (types.isEmpty())
    {
        error = "no plug-in found in " + fileOrId;
        return nullptr;
    }

    return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadVst3 (juce::String& error)
{
    static juce::VST3PluginFormat format;
    return loadWith (format, MORVANE_VST3_BUNDLE, error);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadLv2 (juce::String& error)
{
    // Only the bundle in the build tree: a home folder of its own keeps an
    // installed copy in ~/.lv2 out of the world that lilv builds.
    static const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    static juce::LV2PluginFormat format;
    format.searchPathsForPlugins (
        juce::FileSearchPath (juce::File (MORVANE_LV2_BUNDLE).getParentDirectory().getFullPathName()), false,
        false);
    return loadWith (format, MORVANE_LV2_URI, error);
}
} // namespace hosttest
