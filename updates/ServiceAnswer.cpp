#include "updates/ServiceAnswer.h"

#include "updates/VersionCompare.h"

namespace halvex::updates
{
namespace
{
// The deepest nesting of arrays and objects, brackets inside strings not counted.
// Stops counting once the limit is passed.
int nestingDepth (const juce::String& body)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;

    for (auto p = body.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            deepest = juce::jmax (deepest, ++depth);

            if (deepest > maxJsonNesting)
                break;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return deepest;
}

// A property's text when it is a JSON string, "" otherwise.
juce::String textOf (const juce::var& object, const char* name)
{
    const auto& value = object[name];
    return value.isString() ? value.toString() : juce::String();
}
} // namespace

std::optional<ServiceAnswer> readServiceAnswer (const juce::String& body, const juce::String& token)
{
    if (nestingDepth (body) > maxJsonNesting)
        return std::nullopt;

    const auto json = juce::JSON::parse (body);

    if (!json.isObject())
        return std::nullopt;

    auto latest = textOf (json, "latest");

    if (latest.isEmpty())
        latest = textOf (json, (token + "Version").toRawUTF8());

    if (latest.isEmpty())
        latest = textOf (json, "version");

    latest = latest.trim();

    if (!isPlausibleVersion (latest))
        return std::nullopt;

    ServiceAnswer answer;
    answer.latest = latest;
    answer.page = textOf (json, "page").trim();

    if (const auto& download = json["download"]; download.isObject())
        answer.download = textOf (download, token.toRawUTF8()).trim();

    return answer;
}
} // namespace halvex::updates
