#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>

namespace morvane::render
{

/** The result of a step that can fail: either a value, or one line of text that
    names what went wrong. The renderer reports failures as values so that every
    error reaches main() and is printed exactly once, with the temporary output
    already cleaned up by the time it is shown. */
template <typename Value>
class Outcome
{
public:
    static Outcome success (Value v) { return Outcome (std::move (v), {}); }
    static Outcome failure (juce::String message) { return Outcome (std::nullopt, std::move (message)); }

    bool ok() const noexcept { return stored.has_value(); }
    explicit operator bool() const noexcept { return ok(); }

    /** Only for a success; check ok() first. */
    const Value& value() const
    {
        jassert (ok());
        return *stored;
    }

    Value& value()
    {
        jassert (ok());
        return *stored;
    }
    const juce::String& error() const noexcept { return message; }

private:
    Outcome (std::optional<Value> v, juce::String m) : stored (std::move (v)), message (std::move (m)) {}

    std::optional<Value> stored;
    juce::String message;
};

/** Quotes a user-supplied word for an error message, e.g. "thresh". */
inline juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

} // namespace morvane::render
