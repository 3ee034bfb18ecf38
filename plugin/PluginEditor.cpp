/*
 * Shows the framework's generic editor for all parameters in a fixed-size window.
 */
#include "plugin/PluginEditor.h"

#include "plugin/PluginProcessor.h"

CompressorAudioProcessorEditor::CompressorAudioProcessorEditor (CompressorAudioProcessor& owner)
    : juce::GenericAudioProcessorEditor (owner)
{
    setSize (1000, 640);
}
