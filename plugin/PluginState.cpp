// The state chunk: the parameter tree plus the record of the preset shown,
// guarded by a fingerprint of the saved values.

#include "plugin/PluginProcessor.h"
#include "plugin/StateChunkReader.h"

namespace
{
// Each save writes these three keys afresh, and each load strips them again before the tree
// reaches the parameter state.
const juce::Identifier shownPresetKey ("hlvxShownPreset");
const juce::Identifier shownUserPresetKey ("hlvxShownUserPreset");
const juce::Identifier shownCheckKey ("hlvxShownPresetCheck");
const juce::Identifier stateVersionKey ("stateVersion");
} // namespace

// The check is written only when a second read of the record still names a preset. The fingerprint
// is taken over the tree as it stands, including the two properties just set.
void CompressorAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = apvts.copyState(); // flushes parameter values under the tree lock

    const auto shown = shownPreset.read();

    // A negative index means no factory preset. Removing the key keeps a value already in the tree
    // from being saved again.
    if (shown.factoryIndex >= 0)
        state.setProperty (shownPresetKey, shown.factoryIndex, nullptr);
    else
        state.removeProperty (shownPresetKey, nullptr);

    if (shown.userPresetName.isNotEmpty())
        state.setProperty (shownUserPresetKey, shown.userPresetName, nullptr);
    else
        state.removeProperty (shownUserPresetKey, nullptr);

    const auto again = shownPreset.read();

    if (again.factoryIndex < 0 && again.userPresetName.isEmpty())
        state.removeProperty (shownCheckKey, nullptr);
    else
        state.setProperty (shownCheckKey, halvex::presets::ShownPresetRecord::fingerprint (state), nullptr);

    // Resetting first means the block holds nothing when createXml fails.
    destination.reset();

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void CompressorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A null result leaves the whole state and the shown-preset record unchanged.
    const auto xml = comp::readStateChunkXml (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (!tree.isValid() || !tree.hasType (apvts.state.getType()))
        return;

    // A chunk without the key reads as version 1, which turns on the legacy tube makeup.
    const int version = tree.getProperty (stateVersionKey, 1);

    int index = -1;
    juce::String name;

    // The record's values are taken only when the stored check equals the fingerprint recomputed
    // here; otherwise the index stays -1 and the name stays empty. A stored -5 is clamped to -1.
    if (tree.getProperty (shownCheckKey).toString() == halvex::presets::ShownPresetRecord::fingerprint (tree))
    {
        if (tree.hasProperty (shownPresetKey))
            index = juce::jmax (-1, static_cast<int> (tree.getProperty (shownPresetKey)));
        name = tree.getProperty (shownUserPresetKey).toString();
    }

    tree.removeProperty (shownPresetKey, nullptr);
    tree.removeProperty (shownUserPresetKey, nullptr);
    tree.removeProperty (shownCheckKey, nullptr);

    legacyTubeMakeup.store (version < 2, std::memory_order_relaxed);
    apvts.replaceState (tree);

    // The record is written after replaceState, and restoreCount is bumped once per accepted
    // chunk.
    shownPreset.write (index, name);
    ++shownPreset.restoreCount;
}
