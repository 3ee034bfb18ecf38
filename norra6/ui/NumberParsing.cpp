#include "norra6/ui/NumberParsing.h"

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#if defined(__APPLE__)
#include <xlocale.h>
#endif

namespace norra6::ui
{
namespace
{
// strtod reads numbers in the process locale; the "C" locale object below makes
// the reading independent of whatever locale the host has set. It is created
// once and lives as long as the process.
#if defined(_WIN32)
double strtodInCLocale (const char* begin, char** end)
{
    static const auto cLocale = _create_locale (LC_NUMERIC, "C");
    return _strtod_l (begin, end, cLocale);
}
#else
double strtodInCLocale (const char* begin, char** end)
{
    static const auto cLocale = newlocale (LC_NUMERIC_MASK, "C", static_cast<locale_t> (nullptr));
    return strtod_l (begin, end, cLocale);
}
#endif

// The white space of the "C" locale; other characters are part of the text.
bool isCSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void trimStart (std::string& s)
{
    std::size_t n = 0;

    while (n < s.size() && isCSpace (s[n]))
        ++n;

    s.erase (0, n);
}

void trimEnd (std::string& s)
{
    while (!s.empty() && isCSpace (s.back()))
        s.pop_back();
}

char asciiLower (char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char> (c - 'A' + 'a') : c;
}

// Compares the UTF-8 bytes of the suffix with the end of the text, ASCII letters
// without regard to case and every other byte exactly.
bool endsWithIgnoringCase (const std::string& text, const std::string& suffix)
{
    if (suffix.size() > text.size())
        return false;

    const auto offset = text.size() - suffix.size();

    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (asciiLower (text[offset + i]) != asciiLower (suffix[i]))
            return false;

    return true;
}
} // namespace

std::optional<float> parseNumberWithSuffix (const juce::String& text, const juce::String& suffix)
{
    auto s = text.toStdString();
    trimStart (s);
    trimEnd (s);

    if (const auto unit = suffix.toStdString(); !unit.empty() && endsWithIgnoringCase (s, unit))
    {
        s.erase (s.size() - unit.size());
        trimEnd (s);
    }

    if (s.empty())
        return std::nullopt;

    const auto* begin = s.c_str();
    char* end = nullptr;
    errno = 0;
    const auto value = strtodInCLocale (begin, &end);
    const auto overflowed = errno == ERANGE && std::abs (value) == HUGE_VAL;

    if (end != begin + s.size() || overflowed || !std::isfinite (value))
        return std::nullopt;

    if (std::abs (value) > static_cast<double> (FLT_MAX))
        return std::nullopt;

    return static_cast<float> (value);
}
} // namespace norra6::ui
