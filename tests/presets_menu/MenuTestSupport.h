#pragma once

#include "plugin/PluginProcessor.h"
#include "presets/PresetAdapter.h"
#include "presets/PresetStore.h"
#include "presets/menu/PresetComboBox.h"
#include "presets/menu/UserPresetMenu.h"
#include "tests/support/BareXServer.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace menutest
{
namespace fs = std::filesystem;
using namespace halvex::presets;

using testsupport::ignoreXErrorsAsHostsDo;
using testsupport::pumpUntil;

inline void pumpFor (int milliseconds)
{
    testsupport::pump (milliseconds);
}

/** One dialog the menu asked for, with the callback its buttons would call. */
struct AskedDialog
{
    PresetDialog dialog;
    PresetDialogCallback answer;

    void accept (const juce::String& text = {}) const { answer ({ true, text }); }
    void cancel() const { answer ({ false, {} }); }
};

inline std::string readFile (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

/** The editor's side of the preset box, as small as it can be: the real processor, an
    owner component, the menu (its folders a fresh temporary one) and the box with the
    factory presets as items 1 to 8. Dialogs are answered through a presenter that
    records them.
*/
class MenuFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ignoreXErrorsAsHostsDo();
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("morvane-menu-" + std::to_string (::getpid()) + "-" + std::to_string (++counter));
        fs::remove_all (root);
        fs::create_directories (root);
        folder = root / "Presets";
        makeMenu ({ folder.string() });
    }

    void TearDown() override
    {
        box.reset();
        menu.reset();
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    void makeMenu (std::vector<std::string> folders)
    {
        box.reset();
        menu.reset();
        auto adapter = processor.makeUserPresetAdapter();
        adapter.folders = std::move (folders);
        menu = std::make_unique<UserPresetMenu> (std::move (adapter), owner);
        menu->setDialogPresenter (
            [this] (const PresetDialog& dialog, PresetDialogCallback answer) {
                asked.push_back ({ dialog, std::move (answer) });
            });

        box = std::make_unique<PresetComboBox>();
        box->setTextWhenNothingSelected ("PRESETS");

        for (int i = 0; i < processor.getNumPrograms(); ++i)
            box->addItem (processor.getProgramName (i), i + 1);

        box->userItemBase = 10000;
        box->setMenu (menu.get());
        box->setBounds (0, 0, 184, 28);
        owner.setSize (600, 400);
        owner.addAndMakeVisible (*box);
    }

    /** Saves the current settings as a user preset, straight through the store. */
    void savePreset (const std::string& name)
    {
        ASSERT_TRUE (menu->makeStore().save (capturePreset (menu->getAdapter(), name), false).wasOk())
            << name;
    }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }

    void setParam (const char* id, float plainValue)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    juce::String recordedName() const { return processor.shownPreset.read().userPresetName; }

    /** The last dialog asked for; fails the test when there is none. */
    const AskedDialog& lastDialog()
    {
        if (asked.empty())
        {
            ADD_FAILURE() << "no dialog was shown";
            static const AskedDialog none{ {}, [] (const PresetDialogAnswer&) {} };
            return none;
        }

        return asked.back();
    }

    void expectNotice (const juce::String& title, const juce::String& message)
    {
        const auto& d = lastDialog().dialog;
        EXPECT_EQ (d.kind, PresetDialog::Kind::notice);
        EXPECT_EQ (d.title, title);
        EXPECT_EQ (d.message, message);
        EXPECT_EQ (d.actionButton, "OK");
    }

    int userId (int relative) const { return box->userItemBase + relative; }

    fs::path root, folder;
    CompressorAudioProcessor processor;
    juce::Component owner;
    std::unique_ptr<UserPresetMenu> menu;
    std::unique_ptr<PresetComboBox> box;
    std::vector<AskedDialog> asked;
};

} // namespace menutest
