#pragma once

#include "presets/PresetFormat.h"
#include "presets/PresetResult.h"
#include "presets/PresetStore.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace halvex::presets
{

struct ShownPresetRecord;

/** Everything the preset code knows about the plug-in that uses it.

    The preset code never includes the processor: the processor fills one of these
    (its product code, folder name, the parameters presets must leave alone, optional
    hooks) and hands it over. It is a plain movable value without state of its own;
    the store is rebuilt from it for each operation, so a new file or folder is seen
    at once.
*/
struct Adapter
{
    Adapter (juce::AudioProcessor& processorToUse, std::string productCodeToUse, std::string folderNameToUse)
        : processor (processorToUse), productCode (std::move (productCodeToUse)),
          folderName (std::move (folderNameToUse))
    {
    }

    /** Whose parameters are captured and applied. */
    juce::AudioProcessor& processor;

    /** Written into every preset and required when loading. */
    std::string productCode;

    /** The last component of the default preset folders. */
    std::string folderName;

    /** Parameters that presets never cover (the host's bypass is never covered anyway). */
    std::vector<std::string> excludedIds;

    /** Runs once before a preset's parameters are applied. */
    std::function<void()> beforeApply;

    /** Runs once after a preset's parameters and extras are applied. */
    std::function<void()> afterApply;

    /** Returning true leaves that parameter untouched while applying. */
    std::function<bool (const std::string& parameterId)> skipParameter;

    /** May fill the extras of a preset that is being saved. */
    std::function<void (Preset&)> captureExtras;

    /** Reads the extras of a preset that is being applied. */
    std::function<void (const Preset&)> applyExtras;

    /** Where the processor keeps the name of the shown user preset; may be null. */
    ShownPresetRecord* shownPreset = nullptr;

    /** Explicit preset folders; empty means the default folders for folderName. */
    std::vector<std::string> folders;

    /** The store for this plug-in's presets. */
    Store makeStore() const;
};

/** The parameters a user preset holds, in the processor's own order: every parameter
    with a string ID except the host's bypass parameter, the excluded IDs, and IDs that
    a preset file cannot hold.
*/
std::vector<juce::HostedAudioProcessorParameter*> coveredParameters (const Adapter& adapter);

/** Makes a preset of the current values of the covered parameters.

    The name is taken as typed; saving validates and trims it.
*/
Preset capturePreset (const Adapter& adapter, std::string_view typedName);

/** Sets every covered parameter from a loaded preset, with host notification but
    without a change gesture.

    A covered parameter the preset does not mention goes back to its default, so a
    preset always defines the whole sound; IDs the plug-in does not know are ignored.
    Values are chosen so that reading a parameter back gives exactly the stored value.
    Refused, changing nothing, for another product or off the message thread.
*/
Result applyPreset (const Adapter& adapter, const Preset& preset);

/** The shown user preset's name from the adapter's record (empty without one). */
std::string shownUserPresetName (const Adapter& adapter);

/** Writes the shown user preset's name into the adapter's record, when there is one. */
void setShownUserPresetName (const Adapter& adapter, std::string_view name);

} // namespace halvex::presets
