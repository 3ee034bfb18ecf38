#pragma once

#include <juce_core/juce_core.h>

namespace halvex::updates
{
/** What one build of the plug-in asks the maker's update service, and where.

    The product code, the installed version, the endpoint and the maker's
    downloads page are defined here and nowhere else.
*/
struct Service
{
    /** The product code the service knows this plug-in by. */
    juce::String productCode;

    /** The installed version, the plug-in's own. */
    juce::String currentVersion;

    /** The update service's URL; its path is "/api/updates". */
    juce::String endpoint;

    /** This build's product code, version and the maker's endpoint. */
    static Service forThisBuild();
};

/** The platform this build asks about: "mac", "win" or "linux". The service's
    answer is read with the same token, so a build never announces or offers
    another platform's file.
*/
juce::String platformToken();

/** The maker's downloads page, opened when a release names no usable page. */
juce::String downloadsPage();
} // namespace halvex::updates
