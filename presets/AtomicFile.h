#pragma once

#include <filesystem>
#include <string_view>

namespace halvex::presets
{

/** Replaces (or creates) a file so that readers only ever see the old or the new text.

    The text goes into a fresh temporary file next to the target (named after the
    target, the process id and a per-process counter, created exclusively), is flushed
    to disk, and the temporary file is then renamed over the target in one step. Any
    failure removes the temporary file and leaves the target as it was. Missing parent
    folders are created first. Returns false on any failure.
*/
bool writeTextFileAtomic (const std::filesystem::path& target, std::string_view text);

} // namespace halvex::presets
