#pragma once

#include "plugin/PluginProcessor.h"

namespace testparams
{

/** The raw (plain-unit) value of a parameter, as the audio thread reads it. */
inline float raw (CompressorAudioProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

/** Sets a parameter in plain units with host notification, as a host's automation does. */
inline void setRaw (CompressorAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace testparams
