#pragma once

#include <juce_core/juce_core.h>

namespace morskin
{
/** A generation of the skin art. Each look names its resources with its own
    prefix, so a later generation could be embedded beside this one.
*/
enum class Look
{
    r2
};

/** The resource prefix of a look: "r2" for Look::r2. */
inline juce::String prefixFor (Look look)
{
    switch (look)
    {
        case Look::r2:
            break;
    }

    return "r2";
}
} // namespace morskin
