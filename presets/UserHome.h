#pragma once

#include <string>

namespace halvex::presets
{

/** The value of one environment variable, empty when it is unset. */
std::string environmentValue (const char* name);

/** The home folder of the user account, from the password database.

    Hosts can run the plug-in with a HOME of their own (sandboxes do), so the account's
    real home is looked up for the real user id first; HOME is only the fallback when
    the lookup fails or gives an empty path. Empty when neither is known.
*/
std::string accountHomeDirectory();

/** HOME, but only when it is set, not empty and not the account home: the home a
    sandboxed host gave us. Empty otherwise.
*/
std::string sandboxHomeDirectory();

} // namespace halvex::presets
