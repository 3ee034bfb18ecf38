#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace morvane::render
{

/** Reads a whole string as a finite decimal number ("-30", "0.5", "1e3").
    Unlike juce::String::getDoubleValue it refuses trailing text and empty
    input, so "12dB" or "abc" are reported instead of silently becoming 12 or 0. */
std::optional<double> parseNumber (const juce::String& text);

/** Reads a whole string as a decimal integer, refusing fractions and text. */
std::optional<int> parseInteger (const juce::String& text);

} // namespace morvane::render
