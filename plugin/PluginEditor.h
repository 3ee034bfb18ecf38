#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class CompressorAudioProcessor;

/** The plug-in window. For now the framework's generic parameter editor. */
class CompressorAudioProcessorEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit CompressorAudioProcessorEditor (CompressorAudioProcessor& owner);
};
