#pragma once

#include "skin/Art.h"

namespace morskin
{
/** Every file of the skin compiled into the plug-in (the contract and the layer
    images), under its original file name.
*/
std::vector<Art::NamedResource> embeddedSkinResources();
} // namespace morskin
