/*
 * Turns the generated MorvaneSkin resource table into a list of original file names paired with
 * their bytes, in the table's order.
 */
#include "skin/EmbeddedSkin.h"

#include "MorvaneSkin.h"

namespace morskin
{
std::vector<Art::NamedResource> embeddedSkinResources()
{
    std::vector<Art::NamedResource> files;
    files.reserve ((size_t) MorvaneSkin::namedResourceListSize);

    for (int i = 0; i < MorvaneSkin::namedResourceListSize; ++i)
    {
        const auto* resourceName = MorvaneSkin::namedResourceList[i];
        int size = 0;

        // A name whose lookup returns null is left out, so the list can be shorter than the table.
        if (const auto* data = MorvaneSkin::getNamedResource (resourceName, size))
            files.push_back (
                { MorvaneSkin::getNamedResourceOriginalFilename (resourceName), { data, size } });
    }

    return files;
}
} // namespace morskin
