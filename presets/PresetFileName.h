#pragma once

#include <string>
#include <string_view>

namespace halvex::presets
{

/** The extension of every preset file. */
static constexpr std::string_view presetFileExtension = ".hxpreset";

/** Maps any preset name to a file stem that every desktop file system accepts.

    Characters that Windows or macOS refuse in file names become '_', a leading dot
    (a hidden file) becomes '_', trailing spaces and dots go, device names such as
    "con" or "com1" get a '_' in front, and a stem longer than 96 bytes is cut and
    given a hash of the whole name so that long names stay apart.

    The display name lives inside the file, so the stem only has to be unique enough;
    two names that differ only in a replaced character share a stem (and a file).
*/
std::string fileStemFor (std::string_view name);

/** fileStemFor(name) followed by the preset extension. */
std::string fileNameFor (std::string_view name);

/** True when the file name is longer than the extension and ends in it, ignoring the
    capitals of ASCII letters (so "Pad.HXPRESET" counts).
*/
bool hasPresetExtension (std::string_view fileName) noexcept;

/** True for the printable characters that Windows or macOS refuse in file and
    folder names: " * / : < > ? \ | */
bool isForbiddenInFileNames (char32_t c) noexcept;

/** ASCII-only case folding, the rule every name and file-name comparison here uses. */
std::string asciiLowercase (std::string_view text);
bool equalsIgnoringAsciiCase (std::string_view a, std::string_view b) noexcept;

} // namespace halvex::presets
