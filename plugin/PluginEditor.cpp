#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

CompressorAudioProcessorEditor::CompressorAudioProcessorEditor (CompressorAudioProcessor& processor)
    : juce::GenericAudioProcessorEditor (processor)
{
    setSize (1000, 640);
}
