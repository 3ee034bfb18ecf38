/*
 * Copies and replaces the shown-preset fields under the spin lock and hashes a state tree's
 * parameter values; fingerprint takes no lock, reading only the tree passed in.
 */
#include "presets/ShownPresetRecord.h"

namespace halvex::presets
{

ShownPresetRecord::Shown ShownPresetRecord::read() const
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    return { factoryIndex, userPresetName };
}

void ShownPresetRecord::write (int newFactoryIndex, const juce::String& newUserPresetName)
{
    const juce::SpinLock::ScopedLockType scoped (lock);
    factoryIndex = newFactoryIndex;
    userPresetName = newUserPresetName;
}

juce::String ShownPresetRecord::fingerprint (const juce::ValueTree& tree)
{
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    juce::String text;

    for (const auto& child : tree)
        if (child.hasType (paramType))
            text << child.getProperty (idProperty).toString() << "="
                 << child.getProperty (valueProperty).toString() << ";";

    std::uint64_t h = 0;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
        h = h * 101u + static_cast<std::uint64_t> (p.getAndAdvance());

    // Zero gets its own case because the digit loop below would write nothing.
    if (h == 0)
        return "0";

    static constexpr const char* digits = "0123456789abcdef";
    char buffer[17]{};
    int pos = 16;

    // Digits fill the buffer from its end with no leading zeros, e.g. h = 0x1a gives "1a"; sixteen
    // digits fit, leaving buffer[16] as the terminator.
    while (h != 0)
    {
        buffer[--pos] = digits[h & 0xfu];
        h >>= 4;
    }

    return juce::String (buffer + pos);
}

} // namespace halvex::presets
