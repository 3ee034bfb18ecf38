#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace comp
{

/** The plug-in's eighteen parameters, in host index order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace comp
