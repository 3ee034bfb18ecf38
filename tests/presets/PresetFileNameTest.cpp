/*
 * These tests check the pure naming helpers for presets. fileStemFor maps any preset name to a
 * portable file stem, and fileNameFor appends the preset extension. userPresetDirectoriesFor
 * builds the per-platform user preset folders from paths passed in explicitly. The expected
 * strings pin the exact on-disk names, including the hash suffix that long names get.
 */
#include "presets/PresetFileName.h"
#include "presets/PresetFolders.h"
#include "presets/PresetFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

using namespace halvex::presets;

TEST (PresetFileName, MapsNamesToPortableStems)
{
    struct Case
    {
        std::string name;
        std::string stem;
    };

    // Characters illegal in file names become one '_' each, and bytes that start no valid UTF-8
    // character become one '_' per byte. A leading dot becomes '_', trailing dots and spaces are
    // dropped, and an empty result becomes "preset", so "..." ends as "_". Reserved device names
    // get a '_' prefix in any letter case and with any extension, but only when the whole base
    // name matches.
    const Case cases[] = {
        { "Warm Pad", "Warm Pad" },
        { "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j" },
        { "tab\there", "tab_here" },
        { "del\x7f", "del_" },
        { "c1\xc2\x85!", "c1_!" },        // U+0085 is one character, one '_'
        { "caf\xc3\xa9", "caf\xc3\xa9" }, // other characters stay as they are
        { "\x80"
          "abc\xff",
          "_abc_" },               // bytes that start no character
        { "ab\xe2\x82", "ab__" },  // a truncated sequence: each byte
        { "\xed\xa0\x80", "___" }, // a surrogate: each byte
        { ".hidden", "_hidden" },
        { "../../etc/passwd", "_._.._etc_passwd" },
        { "name. . ", "name" },
        { "...", "_" },
        { "", "preset" },
        { "   ", "preset" },
        { "con", "_con" },
        { "CON.txt", "_CON.txt" },
        { "nul ", "_nul" },
        { "Aux", "_Aux" },
        { "prn.a.b", "_prn.a.b" },
        { "Com1", "_Com1" },
        { "LPT9.mix", "_LPT9.mix" },
        { "com\xc2\xb9", "_com\xc2\xb9" }, // superscript one
        { "lpt\xc2\xb3", "_lpt\xc2\xb3" }, // superscript three
        { "combo", "combo" },
        { "com10", "com10" },
        { "com", "com" },
        { "connect", "connect" },
        { "my con", "my con" },
    };

    for (const auto& c : cases)
    {
        // Printing the input with escapes keeps a failing case that holds raw bytes readable.
        SCOPED_TRACE (testing::PrintToString (c.name));
        EXPECT_EQ (fileStemFor (c.name), c.stem);
    }

    EXPECT_EQ (fileNameFor ("Warm Pad"), "Warm Pad.hxpreset");
}

TEST (PresetFileName, LongNamesAreCutOnACharacterAndKeptApartByAHash)
{
    const std::string longName (200, 'a');
    const auto stem = fileStemFor (longName);

    ASSERT_LE (stem.size(), 96u);
    // The 96 bytes split into 87 bytes of name, a '-' at index 87 and eight lowercase hex digits
    // from index 88.
    EXPECT_EQ (stem.substr (0, 87), std::string (87, 'a'));
    ASSERT_EQ (stem.size(), 96u);
    EXPECT_EQ (stem[87], '-');
    EXPECT_EQ (stem.substr (88).find_first_not_of ("0123456789abcdef"), std::string::npos);

    // The suffix is the low half of FNV-1a over the whole name, from the product's
    // fixed seed ("HalvexP1"): the files users already have are named with it.
    std::uint64_t hash = 0x48616c7665785031ull;
    for (const auto c : longName)
        hash = (hash ^ static_cast<unsigned char> (c)) * 0x100000001b3ull;

    char suffix[9];
    // The mask keeps the low 32 bits, which are printed as exactly eight zero-padded lowercase
    // digits to match the stem tail.
    std::snprintf (suffix, sizeof (suffix), "%08llx", static_cast<unsigned long long> (hash & 0xffffffffu));
    EXPECT_EQ (stem.substr (88), suffix);

    // This name shares the first 87 bytes but has a different remainder, so the visible part
    // matches while the hash tells the two stems apart.
    const auto other = fileStemFor (std::string (87, 'a') + std::string (113, 'b'));
    EXPECT_EQ (other.substr (0, 88), stem.substr (0, 88));
    EXPECT_NE (other, stem);

    // Two-byte characters: the cut never splits one.
    std::string accents;
    for (int i = 0; i < 100; ++i)
        accents += "\xc3\xa9";

    const auto accentStem = fileStemFor (accents);
    EXPECT_LE (accentStem.size(), 96u);
    // A cut at 87 bytes would fall inside a two-byte character, so 86 bytes (43 characters) are
    // kept, then '-' and eight digits, making 95 bytes.
    EXPECT_EQ (accentStem.size(), 86u + 9u);
    EXPECT_TRUE (isWellFormedUtf8 (accentStem));

    // Spaces and dots left at the cut go before the hash is added.
    const auto spaced = fileStemFor (std::string (80, 'a') + std::string (20, ' ') + "tail");
    EXPECT_EQ (spaced.substr (0, 81), std::string (80, 'a') + "-");
    EXPECT_EQ (spaced.size(), 89u);

    // A name just at the limit is not cut.
    EXPECT_EQ (fileStemFor (std::string (96, 'x')), std::string (96, 'x'));
}

// The arguments are the layout, the roaming application-data folder, the home folder, the sandbox
// home and the product folder name, and the layout decides which of the paths are used.
TEST (PresetFolders, BuildsTheDefaultFoldersForEachLayout)
{
    using Folders = std::vector<std::string>;

    EXPECT_EQ (
        userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "/home/ann", "", "Morvane Compressor"),
        (Folders{ "/home/ann/.local/share/Halvex Audio/Presets/Morvane Compressor" }));
    // A sandbox home adds a second folder, after the home one, with the same relative path.
    EXPECT_EQ (userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "/home/ann", "/sandbox/ann",
                                         "Morvane Compressor"),
               (Folders{ "/home/ann/.local/share/Halvex Audio/Presets/Morvane Compressor",
                         "/sandbox/ann/.local/share/Halvex Audio/Presets/Morvane Compressor" }));
    // An empty home is skipped rather than producing a relative path.
    EXPECT_EQ (userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "", "/sandbox/ann", "M"),
               (Folders{ "/sandbox/ann/.local/share/Halvex Audio/Presets/M" }));
    EXPECT_EQ (
        userPresetDirectoriesFor (FolderLayout::macOS, {}, "/Users/ann",
                                  "/Users/ann/Library/Containers/x/Data", "M"),
        (Folders{
            "/Users/ann/Library/Application Support/Halvex Audio/Presets/M",
            "/Users/ann/Library/Containers/x/Data/Library/Application Support/Halvex Audio/Presets/M" }));
    // The Windows layout uses only the application-data path, joined with backslashes, and ignores
    // the home argument.
    EXPECT_EQ (userPresetDirectoriesFor (FolderLayout::windows, "C:\\Users\\ann\\AppData\\Roaming",
                                         "/home/ann", "", "M"),
               (Folders{ "C:\\Users\\ann\\AppData\\Roaming\\Halvex Audio\\Presets\\M" }));
    // With no usable base path the list is empty, never a folder relative to the working
    // directory.
    EXPECT_TRUE (userPresetDirectoriesFor (FolderLayout::windows, "", "/home/ann", "", "M").empty());
    EXPECT_TRUE (userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "", "", "M").empty());

    // The whole list becomes empty, even with both home and sandbox set, for any of these folder
    // names. That covers empty and dot-only names, names with separators or other characters
    // illegal in file names, names ending in a dot or space, names holding control bytes, and
    // names longer than 120 bytes.
    for (const auto& bad :
         std::vector<std::string>{ "", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "a|b", "a<b>", "a\"b",
                                   "a.", "a ", "a\x01", "a\x7f", std::string (121, 'n') })
    {
        SCOPED_TRACE (testing::PrintToString (bad));
        EXPECT_TRUE (
            userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "/home/ann", "/s", bad).empty());
    }

    // 120 bytes is the longest folder name still accepted.
    EXPECT_EQ (
        userPresetDirectoriesFor (FolderLayout::freedesktop, {}, "/h", "", std::string (120, 'n')).size(),
        1u);
}
