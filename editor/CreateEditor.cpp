// The one place where the processor meets its editor: the processor's sources
// include no editor header, and the editor is built beside them.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

juce::AudioProcessorEditor* CompressorAudioProcessor::createEditor()
{
    return new CompressorAudioProcessorEditor (*this);
}
