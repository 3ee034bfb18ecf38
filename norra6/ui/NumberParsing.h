#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace norra6::ui
{
/** Reads a typed number with an optional unit: "-12", "-12dB", " -12 db " all give
    -12 with the suffix "dB".

    The text is trimmed; when it ends with suffix (letters compared without regard
    to case) the suffix is removed and the rest trimmed again. What is left must be
    a complete floating-point number as the C library reads it in the "C" locale
    (optional sign, digits, a point as the decimal separator, optional exponent),
    finite and no larger in magnitude than the largest 32-bit float. Anything else
    gives nothing: empty text, a unit alone, a sign alone, trailing characters,
    "inf", "nan", overflow.

    The process locale plays no part: a host that sets a locale with a decimal
    comma does not change what "1.5" means.
*/
std::optional<float> parseNumberWithSuffix (const juce::String& text, const juce::String& suffix);
} // namespace norra6::ui
