#pragma once

#include <utility>
#include <vector>

namespace comp
{

/** A factory program: a name and the raw values it sets. Every parameter it
    does not list goes back to its default, so a program always defines the
    whole parameter state. */
struct Preset
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
    const char* description; // one sentence a host may show beside the name
};

/** The eight factory programs in host program order; built once, immutable. */
const std::vector<Preset>& factoryPresets();

} // namespace comp
