#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace halvex::presets
{

/** Which preset the user last saw: a factory program, a user preset, or none.

    The processor owns one of these. The host's program interface, the state
    chunk, the user-preset code and the editor all read and write it. The two
    fields are guarded by a spin lock that is held only while they are copied;
    the counters let the editor notice that a state restore or a host program
    change replaced the record behind its back.
*/
struct ShownPresetRecord
{
    /** A copy of the two guarded fields. */
    struct Shown
    {
        int factoryIndex = -1;
        juce::String userPresetName;
    };

    juce::SpinLock lock;
    int factoryIndex = -1;       // guarded by lock; -1 for none
    juce::String userPresetName; // guarded by lock; empty for none
    std::atomic<int> restoreCount{ 0 };
    std::atomic<int> programCount{ 0 };

    /** Copies both fields under the lock. */
    Shown read() const;

    /** Replaces both fields under the lock. Does not touch the counters. */
    void write (int newFactoryIndex, const juce::String& newUserPresetName);

    /** A short hash of the parameter values in a state tree.

        Every direct "PARAM" child contributes "id=value;" in child order, using
        the property texts exactly as the XML writer writes them; the text is
        hashed code point by code point (h = h * 101 + c, modulo 2^64) and
        written as lower-case hex. A state whose values were edited after it
        was saved therefore no longer matches its stored check.
    */
    static juce::String fingerprint (const juce::ValueTree& tree);
};

} // namespace halvex::presets
