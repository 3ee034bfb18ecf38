#include "tools/render/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace morvane::render
{

std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod (utf8.c_str(), &end);

    // strtod also accepts "inf", "nan" and hex floats; none of them is a
    // sensible knob position, so only finite decimal values that use every
    // character pass.
    if (end != utf8.c_str() + utf8.size() || errno == ERANGE || !std::isfinite (value) ||
        trimmed.containsAnyOf ("xX"))
        return std::nullopt;

    return value;
}

std::optional<int> parseInteger (const juce::String& text)
{
    const auto trimmed = text.trim();
    const auto digits =
        trimmed.startsWithChar ('-') || trimmed.startsWithChar ('+') ? trimmed.substring (1) : trimmed;

    if (digits.isEmpty() || !digits.containsOnly ("0123456789") || digits.length() > 9)
        return std::nullopt;

    return trimmed.getIntValue();
}

} // namespace morvane::render
