#pragma once

#include <juce_core/juce_core.h>

namespace halvex::updates
{
/** Gives the calling thread its name and moves it to a background scheduling
    class, so that a network check never competes with the host's audio or
    interface threads.

    On Linux the name is cut to the 15 bytes the kernel keeps, and the thread
    moves to the batch policy with a nice value of at least 10, the nearest
    thing to macOS's utility class that an unprivileged process may choose.
    On macOS the thread takes the utility quality-of-service class.
*/
void nameAndLowerCurrentThread (const juce::String& name);

/** The longest thread name the platform keeps, in bytes (0 = no limit). */
int maxThreadNameBytes();
} // namespace halvex::updates
