/*
 * Runs the preset store against real folders under the system temporary folder. Each test gets a
 * fresh root holding an account folder, left uncreated, and a sandbox folder. It drives save,
 * list, load, rename, remove and ownedFile through a new Store, and checks both the returned code
 * and user-facing message and the bytes and names left on disk. Raw read and write helpers plant
 * foreign, damaged, oddly named or non-regular files beside real presets. FileSizeLimit makes
 * writes fail part-way, to show that failed writes keep old content and leave no temporary files.
 * A last test checks where the account home and the sandbox home come from.
 */
#include "presets/AtomicFile.h"
#include "presets/PresetFileName.h"
#include "presets/PresetStore.h"
#include "presets/UserHome.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace halvex::presets;
using presettest::sameBits;
using presettest::samplePreset;
using presettest::serialized;
namespace fs = std::filesystem;

namespace
{
// Load, rename and remove must all give this exact text for a refused path, whether the refusal is
// for the path's form or for a folder outside the store's own.
const std::string notOwned = "That is not one of this plugin's presets.";

// Real folders under the system's temporary folder, removed afterwards: an account
// folder (not created, as on a fresh system) and a sandbox folder.
class PresetStoreTest : public testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        // The process id plus a per-process counter gives every test its own root, so parallel
        // test processes and consecutive tests never share folders. remove_all clears anything a
        // crashed earlier run left behind.
        root = fs::temp_directory_path() /
               ("morvane-presets-" + std::to_string (::getpid()) + "-" + std::to_string (++counter));
        fs::remove_all (root);
        fs::create_directories (root);
        // Only the path is composed here; the first test asserts it does not exist, so that saving
        // must create the whole chain. Tests that never save create it themselves, directly or
        // through writeRaw.
        account = root / "account" / ".local/share/Halvex Audio/Presets/Morvane Compressor";
        sandbox = root / "sandbox";
        fs::create_directories (sandbox);
    }

    void TearDown() override
    {
        // The error_code overload keeps TearDown from throwing if something under root cannot be
        // removed.
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    // A new Store is built for every call, so no test depends on state carried inside one
    // instance. The account folder is passed first; the twin-name test shows that a name found in
    // both folders is listed from the account folder.
    Store store() const { return Store ("Qb2x", { account.string(), sandbox.string() }); }

    // Writes bytes without going through the store, so tests can plant files with any name and
    // content. It creates missing parent folders first.
    static void writeRaw (const fs::path& path, const std::string& content)
    {
        fs::create_directories (path.parent_path());
        std::ofstream out (path, std::ios::binary);
        out << content;
    }

    // Returns the whole file as bytes. A file that cannot be opened gives an empty string, because
    // the iterator range is then empty.
    static std::string readRaw (const fs::path& path)
    {
        std::ifstream in (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    // Returns entry names of every kind, including folders, sorted so they can be compared with
    // fixed vectors whatever the directory order. A missing folder sets ec and yields the end
    // iterator, so the result is empty instead of an exception.
    static std::vector<std::string> filesIn (const fs::path& folder)
    {
        std::vector<std::string> names;
        std::error_code ec;

        for (const auto& entry : fs::directory_iterator (folder, ec))
            names.push_back (entry.path().filename().string());

        std::sort (names.begin(), names.end());
        return names;
    }

    // Counts as a temporary file any name containing ".tmp-".
    static bool anyTemporaryFileIn (const fs::path& folder)
    {
        const auto names = filesIn (folder);
        return std::any_of (names.begin(), names.end(),
                            [] (const std::string& n) { return n.find (".tmp-") != std::string::npos; });
    }

    // Looks up by exact, case-sensitive name, so a test acts on the path the store itself reports.
    // If nothing matches, it records a non-fatal failure and returns a default Entry, so the test
    // continues and its later checks fail visibly.
    Entry listedEntry (const std::string& name) const
    {
        for (const auto& entry : store().list())
            if (entry.name == name)
                return entry;

        ADD_FAILURE() << "not listed: " << name;
        return {};
    }

    // root contains everything a test touches; account and sandbox are the two preset folders
    // handed to store().
    fs::path root, account, sandbox;
};

// Makes writes fail part-way for this process, even for root: a write past the limit
// returns EFBIG once SIGXFSZ is ignored.
class FileSizeLimit
{
public:
    // Keeps the current limit and SIGXFSZ handler so the destructor can restore them. It ignores
    // SIGXFSZ before lowering only the soft limit, so a write that crosses the limit fails instead
    // of killing the test process. The hard limit is unchanged, which lets the soft limit be
    // raised back.
    explicit FileSizeLimit (rlim_t bytes)
    {
        ::getrlimit (RLIMIT_FSIZE, &previous);
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        auto limited = previous;
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    // Puts back the old limit and then the old handler. Tests scope each instance in a block so
    // later saves and reads run unlimited.
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};
} // namespace

//==============================================================================
TEST_F (PresetStoreTest, FirstSaveCreatesTheFolderChainAndLoadsBackExactly)
{
    ASSERT_FALSE (fs::exists (account));
    EXPECT_TRUE (store().list().empty());

    // Surrounding spaces are trimmed: "  Warm Pad " is stored as "Warm Pad.hxpreset" and listed as
    // "Warm Pad". The expected preset below takes the trimmed name for that reason.
    auto preset = samplePreset ("  Warm Pad ");
    ASSERT_TRUE (store().save (preset, false).wasOk());
    EXPECT_EQ (filesIn (account), std::vector<std::string>{ "Warm Pad.hxpreset" });

    const auto listed = store().list();
    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0].name, "Warm Pad");
    EXPECT_EQ (listed[0].path, (account / "Warm Pad.hxpreset").string());

    Preset loaded;
    ASSERT_TRUE (store().load (listed[0].path, loaded).wasOk());
    preset.name = "Warm Pad";
    EXPECT_TRUE (sameBits (loaded, preset));
}

// Only three of the files present should be listed. The rest are a foreign product, a header with
// a control character, an empty file, a wrong extension, an empty stem, a file in a subfolder, a
// folder with the preset extension and a named pipe. Sorting ignores case, so "Alpha" comes before
// "beta".
TEST_F (PresetStoreTest, ListsSortedIgnoringCaseAndOnlyThisProductsReadablePresets)
{
    for (const auto* name : { "beta", "Alpha", "gamma" })
        ASSERT_TRUE (store().save (samplePreset (name), false).wasOk());

    auto foreign = samplePreset ("Alien");
    foreign.product = "Zz9";
    writeRaw (account / "Alien.hxpreset", serialized (foreign));
    writeRaw (account / "Damaged.hxpreset", "HALVEX-PRESET 1\nproduct Qb2x\nname Dam\x01ged\n");
    writeRaw (account / "Empty.hxpreset", "");
    writeRaw (account / "Other.txt", serialized (samplePreset ("Other")));
    writeRaw (account / ".hxpreset", serialized (samplePreset ("Short")));
    writeRaw (account / "Sub/Nested.hxpreset", serialized (samplePreset ("Nested")));
    fs::create_directories (account / "Folder.hxpreset");
    // Opening a named pipe for reading waits for a writer, so listing has to skip non-regular
    // files instead of opening them.
    ASSERT_EQ (::mkfifo ((account / "Pipe.hxpreset").c_str(), 0644), 0); // must not hang the list

    std::vector<std::string> names;
    for (const auto& entry : store().list())
        names.push_back (entry.name);

    EXPECT_EQ (names, (std::vector<std::string>{ "Alpha", "beta", "gamma" }));

    Preset loaded;
    // The foreign file sits in an owned folder with the right extension, so load reaches its
    // header and reports wrongProduct instead of notOwned.
    const auto result = store().load ((account / "Alien.hxpreset").string(), loaded);
    EXPECT_EQ (result.code, ResultCode::wrongProduct);
    EXPECT_EQ (result.message, "This preset belongs to a different plugin.");
}

TEST_F (PresetStoreTest, ACapitalExtensionIsListedLoadedRenamedAndDeleted)
{
    // The extension is matched ignoring case. After the rename below, the new file gets the
    // lower-case extension.
    writeRaw (account / "Loud.HXPRESET", serialized (samplePreset ("Loud")));

    const auto entry = listedEntry ("Loud");
    Preset loaded;
    ASSERT_TRUE (store().load (entry.path, loaded).wasOk());
    EXPECT_TRUE (sameBits (loaded, samplePreset ("Loud")));

    EXPECT_EQ (store().save (samplePreset ("Loud"), false).message,
               "A preset called \"Loud\" already exists.");

    ASSERT_TRUE (store().rename (entry, "Louder").wasOk());
    EXPECT_EQ (filesIn (account), std::vector<std::string>{ "Louder.hxpreset" });

    ASSERT_TRUE (store().remove (listedEntry ("Louder")).wasOk());
    EXPECT_TRUE (filesIn (account).empty());
}

// The sandbox-only and account-only stores each save one copy. Names compare ignoring case, so
// "Twin" and "TWIN" collapse into one entry, and the account folder's copy wins.
TEST_F (PresetStoreTest, OneNameInTwoFoldersIsListedOnceFromTheAccountFolder)
{
    ASSERT_TRUE (Store ("Qb2x", { sandbox.string() }).save (samplePreset ("Twin"), false).wasOk());
    ASSERT_TRUE (Store ("Qb2x", { account.string() }).save (samplePreset ("TWIN"), false).wasOk());

    const auto listed = store().list();
    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0].name, "TWIN");
    EXPECT_EQ (fs::path (listed[0].path).parent_path(), account);
}

TEST_F (PresetStoreTest, RefusesEveryPathThatIsNotAPresetDirectlyInItsFolders)
{
    ASSERT_TRUE (store().save (samplePreset ("Pad"), false).wasOk());
    const auto good = (account / "Pad.hxpreset").string();
    writeRaw (account / "Sub" / "Pad.hxpreset", serialized (samplePreset ("Pad")));
    writeRaw (root / "Pad.hxpreset", serialized (samplePreset ("Pad")));
    writeRaw (account / ".hxpreset", serialized (samplePreset ("Pad")));
    writeRaw (account / "Pad.txt", serialized (samplePreset ("Pad")));
    fs::create_directories (account / "Dir.hxpreset");
    writeRaw (account / "Pad", "not a preset file name");

    // Every path here must be refused. Some use "..", even one that leads back into the folder, or
    // a backslash "..". Others point into a subfolder or outside root, or are relative. The rest
    // have an empty stem, the wrong extension, name a folder or the folder itself, or contain an
    // embedded NUL. The last is 14 bytes with a NUL after "Pad". A reader that stopped at the NUL
    // would see ".../Pad", which does exist (written above).
    const std::string refused[] = {
        "",
        account.string() + "/../Morvane Compressor/Pad.hxpreset", // ".." even when it leads back in
        account.string() + "\\..\\Pad.hxpreset",
        account.string() + "/Sub/Pad.hxpreset",
        (root / "Pad.hxpreset").string(),
        "Pad.hxpreset",
        account.string() + "/.hxpreset",
        account.string() + "/Pad.txt",
        account.string() + "/Dir.hxpreset",
        account.string() + "/",
        account.string() + "/..",
        account.string() + std::string ("/Pad\0.hxpreset", 14),
    };

    for (const auto& path : refused)
    {
        SCOPED_TRACE (path);
        fs::path owned;
        EXPECT_FALSE (store().ownedFile (path, owned));

        Preset loaded;
        EXPECT_EQ (store().load (path, loaded).message, notOwned);
        EXPECT_EQ (store().rename ({ "Pad", path }, "Other").message, notOwned);
        EXPECT_EQ (store().remove ({ "Pad", path }).message, notOwned);
    }

    // The text is normalised before it is compared, so harmless spellings still count.
    for (const auto& path :
         { good, account.string() + "//Pad.hxpreset", account.string() + "/./Pad.hxpreset" })
    {
        fs::path owned;
        EXPECT_TRUE (store().ownedFile (path, owned)) << path;
    }

    // Refusing must not touch same-named files outside the store's folders.
    EXPECT_TRUE (fs::exists (account / "Sub" / "Pad.hxpreset"));
    EXPECT_TRUE (fs::exists (root / "Pad.hxpreset"));
}

// A clash message names the preset stored in the existing file, not the typed name. "Pad*" clashes
// with "Pad?" because both map to the stem "Pad_". "Broken" has no readable header, so the typed
// name is reported. Each refused save must leave the folder's file list unchanged.
TEST_F (PresetStoreTest, SavingATakenNameReportsTheNameInsideTheExistingFile)
{
    ASSERT_TRUE (store().save (samplePreset ("Warm Pad"), false).wasOk());
    ASSERT_TRUE (store().save (samplePreset ("Pad?"), false).wasOk());
    writeRaw (account / "Broken.hxpreset", "not a preset");

    struct Case
    {
        std::string typed;
        std::string message;
    };

    const Case cases[] = {
        { "Warm Pad", "A preset called \"Warm Pad\" already exists." },
        { " WARM pad ", "A preset called \"Warm Pad\" already exists." },
        { "Pad*", "A preset called \"Pad?\" already exists." },     // same stem
        { "Broken", "A preset called \"Broken\" already exists." }, // unreadable header: the typed name
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const auto before = filesIn (account);
        const auto result = store().save (samplePreset (c.typed), false);
        EXPECT_EQ (result.code, ResultCode::alreadyExists);
        EXPECT_EQ (result.message, c.message);
        EXPECT_EQ (filesIn (account), before);
    }

    // Replacing writes over the existing file in place: still one file, new content.
    auto replacement = samplePreset ("WARM PAD");
    // "WARM PAD" matches "Warm Pad.hxpreset" ignoring case. With overwrite on, that file is
    // rewritten under its old file name, and its content carries the new name, so sameBits against
    // replacement passes.
    replacement.parameters[0].second = 0.125f;
    ASSERT_TRUE (store().save (replacement, true).wasOk());
    EXPECT_EQ (filesIn (account),
               (std::vector<std::string>{ "Broken.hxpreset", "Pad_.hxpreset", "Warm Pad.hxpreset" }));

    Preset loaded;
    ASSERT_TRUE (store().load ((account / "Warm Pad.hxpreset").string(), loaded).wasOk());
    EXPECT_TRUE (sameBits (loaded, replacement));
}

TEST_F (PresetStoreTest, RenamingToOtherCapitalsKeepsOnePresetAndItsValues)
{
    // A rename that differs only in capitals must give one renamed file, not a clash and not two
    // files, and keep the 0.875 value.
    auto preset = samplePreset ("warm pad");
    preset.parameters[0].second = 0.875f;
    ASSERT_TRUE (store().save (preset, false).wasOk());

    ASSERT_TRUE (store().rename (listedEntry ("warm pad"), "Warm Pad").wasOk());
    EXPECT_EQ (filesIn (account), std::vector<std::string>{ "Warm Pad.hxpreset" });

    const auto listed = store().list();
    ASSERT_EQ (listed.size(), 1u);
    EXPECT_EQ (listed[0].name, "Warm Pad");

    Preset loaded;
    ASSERT_TRUE (store().load (listed[0].path, loaded).wasOk());
    preset.name = "Warm Pad";
    EXPECT_TRUE (sameBits (loaded, preset));
}

TEST_F (PresetStoreTest, RenamingOntoAnotherPresetChangesNothing)
{
    ASSERT_TRUE (store().save (samplePreset ("Alpha"), false).wasOk());
    ASSERT_TRUE (store().save (samplePreset ("Beta"), false).wasOk());
    const auto alphaBefore = readRaw (account / "Alpha.hxpreset");
    const auto betaBefore = readRaw (account / "Beta.hxpreset");

    // " beta" is trimmed and matched ignoring case against "Beta". The message uses the stored
    // "Beta", and both files stay byte-identical.
    const auto result = store().rename (listedEntry ("Alpha"), " beta");
    EXPECT_EQ (result.code, ResultCode::alreadyExists);
    EXPECT_EQ (result.message, "A preset called \"Beta\" already exists.");
    EXPECT_EQ (readRaw (account / "Alpha.hxpreset"), alphaBefore);
    EXPECT_EQ (readRaw (account / "Beta.hxpreset"), betaBefore);

    // "..." has no letters or numbers, so it is refused before any file changes.
    EXPECT_EQ (store().rename (listedEntry ("Alpha"), "...").message,
               "Please use letters or numbers in the name.");
    EXPECT_EQ (filesIn (account), (std::vector<std::string>{ "Alpha.hxpreset", "Beta.hxpreset" }));
}

TEST_F (PresetStoreTest, DeletingRemovesTheFileOnce)
{
    ASSERT_TRUE (store().save (samplePreset ("Gone"), false).wasOk());
    const auto entry = listedEntry ("Gone");

    ASSERT_TRUE (store().remove (entry).wasOk());
    EXPECT_TRUE (filesIn (account).empty());
    EXPECT_TRUE (store().list().empty());
    // A second remove of the same entry finds no file and reports missing, not success.
    EXPECT_EQ (store().remove (entry).message, "The preset file is missing.");
}

// Another instance (or the user, by hand) can delete a preset after this one listed it.
// That preset is missing, not foreign; only a path that is ours by its text qualifies.
TEST_F (PresetStoreTest, APresetDeletedAfterListingIsReportedMissing)
{
    ASSERT_TRUE (store().save (samplePreset ("Gone"), false).wasOk());
    ASSERT_TRUE (store().save (samplePreset ("Dangling"), false).wasOk());
    const auto gone = listedEntry ("Gone");
    const auto dangling = listedEntry ("Dangling");
    fs::remove (gone.path);
    fs::remove (dangling.path);
    // A dangling symlink at a listed path counts as a missing preset, just like a deleted file.
    fs::create_symlink (root / "nowhere.hxpreset", dangling.path);

    // "Never" is in an owned folder and was never saved. Its path is ours by its text, so all
    // three operations report missing.
    for (const auto& entry : { gone, dangling, Entry{ "Never", (sandbox / "Never.hxpreset").string() } })
    {
        SCOPED_TRACE (entry.path);
        Preset loaded;
        const auto results = { store().load (entry.path, loaded), store().rename (entry, "Other"),
                               store().remove (entry) };

        for (const auto& result : results)
        {
            EXPECT_EQ (result.code, ResultCode::missing);
            EXPECT_EQ (result.message, "The preset file is missing.");
        }
    }

    // Gone from a folder that is not ours is still not ours.
    Preset loaded;
    // The same missing name outside the store's folders is refused as not owned, and the renames
    // above created no "Other" file.
    EXPECT_EQ (store().load ((root / "Gone.hxpreset").string(), loaded).message, notOwned);
    EXPECT_EQ (store().remove ({ "Gone", (root / "Gone.hxpreset").string() }).message, notOwned);
    EXPECT_FALSE (fs::exists (account / "Other.hxpreset"));
    EXPECT_FALSE (fs::exists (sandbox / "Other.hxpreset"));
}

TEST_F (PresetStoreTest, LongReservedAndHostileNamesStayInsideTheFolder)
{
    // 63 four-byte UTF-8 characters make 252 bytes. The two names differ only in their last
    // letter, so shortening must still keep them apart, as the file count below checks.
    std::string emoji63;
    for (int i = 0; i < 63; ++i)
        emoji63 += "\xf0\x9f\x8e\xb9";

    const std::string names[] = { emoji63 + "a", emoji63 + "b", "con",    "COM\xc2\xb9",
                                  "../escape",   "/tmp/abs",    ".hidden" };

    for (const auto& name : names)
        ASSERT_TRUE (store().save (samplePreset (name), false).wasOk()) << name;

    const auto files = filesIn (account);
    EXPECT_EQ (files.size(), std::size (names));
    // Only the fixture's two folders may exist under root, so no name such as "../escape" or
    // "/tmp/abs" wrote outside the account folder.
    EXPECT_EQ (filesIn (root), (std::vector<std::string>{ "account", "sandbox" }));

    // ".hxpreset" is 9 bytes, so each file name must fit in 105 bytes, leaving at most 96 for the
    // stem.
    for (const auto& file : files)
        EXPECT_LE (file.size(), 96u + 9u) << file;

    // Reserved device names get a "_" prefix, and path separators and a leading dot are replaced
    // with "_". For example, "../escape" becomes "_._escape".
    EXPECT_TRUE (fs::exists (account / "_con.hxpreset"));
    EXPECT_TRUE (fs::exists (account / "_COM\xc2\xb9.hxpreset"));
    EXPECT_TRUE (fs::exists (account / "_._escape.hxpreset"));
    EXPECT_TRUE (fs::exists (account / "_tmp_abs.hxpreset"));

    // Every name comes back from the list exactly as saved.
    std::vector<std::string> listed;
    for (const auto& entry : store().list())
        listed.push_back (entry.name);

    // The listed names equal the typed ones although the file names were changed, so list takes
    // names from the stored content.
    for (const auto& name : names)
        EXPECT_NE (std::find (listed.begin(), listed.end(), name), listed.end()) << name;
}

TEST_F (PresetStoreTest, LoadingRefusesOversizedAndDamagedFiles)
{
    fs::create_directories (account);
    auto big = serialized (samplePreset ("Big"));
    // maxPresetFileBytes + 1 is one byte over the limit, so load refuses it by size.
    big.resize (maxPresetFileBytes + 1, 'x');
    writeRaw (account / "Big.hxpreset", big);
    writeRaw (account / "Bad.hxpreset", serialized (samplePreset ("Bad")) + "x");

    Preset loaded = samplePreset ("Stale");
    auto result = store().load ((account / "Big.hxpreset").string(), loaded);
    EXPECT_EQ (result.code, ResultCode::tooLarge);
    EXPECT_EQ (result.message, "That file is too large to be a preset.");
    // A failed load clears the output, so the stale "Stale" preset does not survive.
    EXPECT_TRUE (loaded.name.empty());

    result = store().load ((account / "Bad.hxpreset").string(), loaded);
    EXPECT_EQ (result.message, "The preset file is damaged.");
    // Both files have valid headers: "Big" is only padded and "Bad" only has a trailing "x". So
    // both are listed even though neither loads.
    EXPECT_EQ (store().list().size(), 2u) << "listing reads headers only; loading is where the damage shows";
}

TEST_F (PresetStoreTest, ListingStopsAtAThousandPresets)
{
    fs::create_directories (account);

    // 1005 valid presets are written, 5 past the cap, so the list must stop at 1000.
    for (int i = 0; i < 1005; ++i)
        writeRaw (account / ("p" + std::to_string (i) + ".hxpreset"),
                  serialized (samplePreset ("p" + std::to_string (i))));

    EXPECT_EQ (store().list().size(), 1000u);
}

TEST_F (PresetStoreTest, WithNoFolderOrNoWritableFolderSavingFailsWithItsMessage)
{
    // A store with no folders cannot save at all and reports noPresetFolder.
    auto result = Store ("Qb2x", {}).save (samplePreset(), false);
    EXPECT_EQ (result.code, ResultCode::noPresetFolder);
    EXPECT_EQ (result.message, "Could not find a place to keep presets.");

    // A folder path that is a regular file cannot hold presets, not even for root.
    const auto notAFolder = root / "file";
    writeRaw (notAFolder, "x");

    // A folder path under a regular file can never be created, so the save fails with writeFailed.
    result = Store ("Qb2x", { (notAFolder / "Presets").string() }).save (samplePreset(), false);
    EXPECT_EQ (result.code, ResultCode::writeFailed);
    EXPECT_EQ (result.message, "Could not write the preset. Check the presets folder and free space.");

    // The next folder takes the preset instead.
    ASSERT_TRUE (
        Store ("Qb2x", { notAFolder.string(), sandbox.string() }).save (samplePreset(), false).wasOk());
    EXPECT_EQ (filesIn (sandbox), std::vector<std::string>{ "Warm Pad.hxpreset" });

    auto wrong = samplePreset();
    wrong.product = "Zz9";
    // Save checks the product and the name before writing anything.
    EXPECT_EQ (store().save (wrong, false).message, "This preset belongs to a different plugin.");
    EXPECT_EQ (store().save (samplePreset ("\x01"), false).message,
               "Preset names cannot contain control characters.");
}

TEST_F (PresetStoreTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile)
{
    const auto target = sandbox / "Keep.hxpreset";
    writeRaw (target, "old content");

    {
        // The 64 KiB limit cuts the 3 MiB write short, so the atomic write must fail, keep "old
        // content" and leave only the original file.
        const FileSizeLimit limit (64 * 1024);
        EXPECT_FALSE (writeTextFileAtomic (target, std::string (3 * 1024 * 1024, 'n')));
    }

    EXPECT_EQ (readRaw (target), "old content");
    EXPECT_EQ (filesIn (sandbox), std::vector<std::string>{ "Keep.hxpreset" });

    // A rename that fails (the target is a folder) also cleans up.
    fs::create_directories (sandbox / "Taken.hxpreset" / "inner");
    // A non-empty folder already sits at the target, so the final rename fails and the temporary
    // file must be removed.
    EXPECT_FALSE (writeTextFileAtomic (sandbox / "Taken.hxpreset", "new"));
    EXPECT_FALSE (anyTemporaryFileIn (sandbox));

    // And the whole save and rename procedures report it.
    auto large = samplePreset ("Large");
    // 200 KiB is larger than the 64 KiB limit used below, so rewriting this preset fails. The
    // expected rename failure relies on rename writing that content again, which the limit cuts
    // short.
    large.extras = { { "blob", std::string (200 * 1024, 'b') } };
    ASSERT_TRUE (store().save (large, false).wasOk());
    const auto before = readRaw (account / "Large.hxpreset");

    {
        const FileSizeLimit limit (64 * 1024);
        EXPECT_EQ (store().save (large, true).message,
                   "Could not write the preset. Check the presets folder and free space.");
        EXPECT_EQ (store().rename (listedEntry ("Large"), "Larger").message, "Could not rename the preset.");
    }

    // After both failures the original file is byte-identical, and neither "Larger" nor a
    // temporary file exists.
    EXPECT_EQ (readRaw (account / "Large.hxpreset"), before);
    EXPECT_EQ (filesIn (account), std::vector<std::string>{ "Large.hxpreset" });
}

TEST (UserHome, AccountHomeComesFromThePasswordDatabaseAndADifferentHomeIsTheSandbox)
{
    // The account home is whatever the password database gives for the real user id.
    const auto* entry = ::getpwuid (::getuid());
    ASSERT_NE (entry, nullptr);
    ASSERT_NE (entry->pw_dir, nullptr);
    EXPECT_EQ (accountHomeDirectory(), entry->pw_dir);

    // HOME is saved before the test changes it and restored at the end. If HOME was unset at the
    // start, it stays unset.
    const auto savedHome = environmentValue ("HOME");
    const auto hadHome = std::getenv ("HOME") != nullptr;

    ::setenv ("HOME", "/some/sandbox/home", 1);
    // HOME does not move the account home. The sandbox home is HOME only when it differs from the
    // account home: it is empty when HOME equals pw_dir or is unset.
    EXPECT_EQ (accountHomeDirectory(), entry->pw_dir); // HOME does not move the account home
    EXPECT_EQ (sandboxHomeDirectory(), "/some/sandbox/home");

    ::setenv ("HOME", entry->pw_dir, 1);
    EXPECT_EQ (sandboxHomeDirectory(), "");

    ::unsetenv ("HOME");
    EXPECT_EQ (sandboxHomeDirectory(), "");
    // environmentValue gives an empty string for an unset variable.
    EXPECT_EQ (environmentValue ("HOME"), "");

    if (hadHome)
        ::setenv ("HOME", savedHome.c_str(), 1);
}
