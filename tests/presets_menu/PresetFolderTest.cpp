#include "MenuTestSupport.h"

#include <cstdlib>

using namespace menutest;

namespace
{
// "Show preset folder" with a stand-in for the desktop's xdg-open: a script on PATH
// that writes down the folder it was asked to open and exits with a chosen status.
class PresetFolderTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        savedPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
        bin = root / "bin";
        fs::create_directories (bin);
        opened = root / "opened.txt";
        first = root / "first" / "Presets";
        second = root / "second" / "Presets";
        makeMenu ({ first.string(), second.string() });
        ::setenv ("PATH", bin.c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv ("PATH", savedPath.c_str(), 1);
        MenuFixture::TearDown();
    }

    void installOpener (int exitStatus)
    {
        const auto script = bin / "xdg-open";
        // Written aside and renamed, so the test never sees the file before its text
        // (the redirection creates it empty first).
        std::ofstream (script) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part'\n/bin/mv '"
                               << opened.string() << ".part' '" << opened.string() << "'\nexit " << exitStatus
                               << "\n";
        fs::permissions (script, fs::perms::owner_all);
    }

    // Chooses "Show preset folder" and waits until the opener ran or a notice came.
    void showFolder()
    {
        box->popupFinished (userId (PresetComboBox::showFolderItem));
        pumpUntil ([&] { return !asked.empty() || fs::exists (opened); });
    }

    std::string savedPath;
    fs::path bin, opened, first, second;
};
} // namespace

TEST_F (PresetFolderTest, CreatesTheFirstFolderOnAFreshSystemAndOpensIt)
{
    installOpener (0);
    showFolder();

    EXPECT_TRUE (fs::is_directory (first));
    EXPECT_FALSE (fs::exists (second));
    EXPECT_EQ (readFile (opened), first.string());
    pumpFor (200);
    EXPECT_TRUE (asked.empty());
}

TEST_F (PresetFolderTest, OpensTheFirstFolderThatExists)
{
    installOpener (0);
    fs::create_directories (second);
    showFolder();

    EXPECT_EQ (readFile (opened), second.string());
    EXPECT_FALSE (fs::exists (first));
}

TEST_F (PresetFolderTest, WithoutAFileManagerTheUserIsToldWhereTheFolderIs)
{
    const auto expected = "No file manager could be opened. Your presets are kept in this folder:\n\n" +
                          juce::String (first.string());

    // No xdg-open at all.
    showFolder();
    ASSERT_EQ (asked.size(), 1u);
    expectNotice ("Preset folder", expected);
    EXPECT_TRUE (fs::is_directory (first));

    // xdg-open is there but finds nothing to open the folder with.
    asked.clear();
    installOpener (3);
    showFolder();
    EXPECT_TRUE (pumpUntil ([&] { return !asked.empty(); }));
    ASSERT_EQ (asked.size(), 1u);
    expectNotice ("Preset folder", expected);
    EXPECT_EQ (readFile (opened), first.string());
}

TEST_F (PresetFolderTest, TheOutcomeOfAnOpenerThatOutlivesTheEditorIsDropped)
{
    const auto script = bin / "xdg-open";
    std::ofstream (script) << "#!/bin/sh\n/bin/sleep 1\nexit 3\n";
    fs::permissions (script, fs::perms::owner_all);

    box->popupFinished (userId (PresetComboBox::showFolderItem));
    box.reset();
    menu.reset();
    pumpFor (1500);
    EXPECT_TRUE (asked.empty());
}
