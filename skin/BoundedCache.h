#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

namespace morskin
{
/** A string-keyed cache that is bounded by clearing.

    Inserting a new key into a cache that already holds `limit` or more entries
    empties it first. Nothing is evicted one by one, so there is no bookkeeping
    per entry on the paint path; caches are keyed on quantised inputs and only
    overflow when something keeps producing new keys, and then a fresh start is
    as good as any eviction order. A limit of 0 or below means unbounded.
*/
template <typename Value>
class BoundedCache
{
public:
    explicit BoundedCache (int maximumEntries) : limit (maximumEntries) {}

    /** The stored value, or nullptr. */
    const Value* find (const juce::String& key) const
    {
        const auto it = entries.find (key);
        return it != entries.end() ? &it->second : nullptr;
    }

    /** Stores a value under a key, clearing the whole cache first when the key
        is new and the cache is full. Returns the stored value.
    */
    const Value& store (const juce::String& key, Value value)
    {
        if (limit > 0 && entries.find (key) == entries.end() && (int) entries.size() >= limit)
            entries.clear();

        auto& slot = entries[key];
        slot = std::move (value);
        return slot;
    }

    int size() const noexcept { return (int) entries.size(); }
    bool isEmpty() const noexcept { return entries.empty(); }
    int getLimit() const noexcept { return limit; }

private:
    int limit;
    std::unordered_map<juce::String, Value> entries;
};
} // namespace morskin
