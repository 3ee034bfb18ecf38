#include "presets/PresetAdapter.h"

#include "presets/PresetFolders.h"
#include "presets/ShownPresetRecord.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace halvex::presets
{

namespace
{
constexpr const char* wrongProductText = "This preset belongs to a different plugin.";
constexpr const char* wrongThreadText = "Presets must be loaded from the plugin window.";

constexpr int maxNudgeSteps = 4;

// The value to send so that the parameter's own snapping lands exactly on target.
// A float parameter stores the denormalised, snapped value and normalises it again
// when read, which can move the last bit; a neighbour a few float steps away
// usually survives that round trip unchanged.
float valueLandingOn (const juce::RangedAudioParameter& parameter, float target)
{
    const auto snap = [&parameter] (float x)
    { return parameter.convertTo0to1 (parameter.convertFrom0to1 (x)); };

    if (snap (target) == target)
        return target;

    auto up = target;
    auto down = target;

    for (int step = 0; step < maxNudgeSteps; ++step)
    {
        up = std::nextafter (up, 1.0f);

        if (snap (up) == target)
            return up;

        down = std::nextafter (down, 0.0f);

        if (snap (down) == target)
            return down;
    }

    return target;
}
} // namespace

Store Adapter::makeStore() const
{
    return Store (productCode, folders.empty() ? defaultUserPresetDirectories (folderName) : folders);
}

std::vector<juce::HostedAudioProcessorParameter*> coveredParameters (const Adapter& adapter)
{
    std::vector<juce::HostedAudioProcessorParameter*> covered;
    const auto* bypass = adapter.processor.getBypassParameter();

    for (auto* parameter : adapter.processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);

        if (withId == nullptr || parameter == bypass)
            continue;

        const auto id = withId->getParameterID().toStdString();

        if (std::find (adapter.excludedIds.begin(), adapter.excludedIds.end(), id) !=
                adapter.excludedIds.end() ||
            !detail::isValidParameterId (id))
            continue;

        covered.push_back (withId);
    }

    return covered;
}

Preset capturePreset (const Adapter& adapter, std::string_view typedName)
{
    Preset preset;
    preset.product = adapter.productCode;
    preset.name = std::string (typedName);

    for (auto* parameter : coveredParameters (adapter))
        preset.parameters.emplace_back (parameter->getParameterID().toStdString(), parameter->getValue());

    if (adapter.captureExtras)
        adapter.captureExtras (preset);

    return preset;
}

Result applyPreset (const Adapter& adapter, const Preset& preset)
{
    if (preset.product != adapter.productCode)
        return Result::fail (ResultCode::wrongProduct, wrongProductText);

    if (!juce::MessageManager::existsAndIsCurrentThread())
        return Result::fail (ResultCode::wrongThread, wrongThreadText);

    // The first value stored under an ID is the one that counts.
    std::unordered_map<std::string, float> stored;

    for (const auto& [id, value] : preset.parameters)
        stored.emplace (id, value);

    if (adapter.beforeApply)
        adapter.beforeApply();

    for (auto* parameter : coveredParameters (adapter))
    {
        const auto id = parameter->getParameterID().toStdString();

        if (adapter.skipParameter && adapter.skipParameter (id))
            continue;

        const auto found = stored.find (id);

        // A file never holds a value that is not finite, but a preset built in code
        // could; such a value is treated like a missing one rather than sent on.
        auto target = (found != stored.end() && std::isfinite (found->second)) ? found->second
                                                                               : parameter->getDefaultValue();

        if (target < 0.0f)
            target = 0.0f;
        else if (target > 1.0f)
            target = 1.0f;

        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            target = valueLandingOn (*ranged, target);

        parameter->setValueNotifyingHost (target);
    }

    if (adapter.applyExtras)
        adapter.applyExtras (preset);

    if (adapter.afterApply)
        adapter.afterApply();

    return Result::ok();
}

std::string shownUserPresetName (const Adapter& adapter)
{
    if (adapter.shownPreset == nullptr)
        return {};

    juce::String name;

    {
        const juce::SpinLock::ScopedLockType lock (adapter.shownPreset->lock);
        name = adapter.shownPreset->userPresetName;
    }

    return name.toStdString();
}

void setShownUserPresetName (const Adapter& adapter, std::string_view name)
{
    if (adapter.shownPreset == nullptr)
        return;

    const auto text = juce::String::fromUTF8 (name.data(), static_cast<int> (name.size()));
    const juce::SpinLock::ScopedLockType lock (adapter.shownPreset->lock);
    adapter.shownPreset->userPresetName = text;
}

} // namespace halvex::presets
