/*
 * Two helper processes repeatedly save a preset under one name into a private temporary folder
 * while this process loads that file in a tight loop. Every load must see a whole preset from a
 * single writer and round. isOneWritersPreset recognises such a preset by checking the writer
 * letter and round, stored as parameters, against the body size and the tag extra. After both
 * writers exit, the test checks their exit codes, the last stored round and what is left in the
 * folder.
 */
#include "presets/PresetStore.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <filesystem>

#include <unistd.h>

using namespace halvex::presets;
namespace fs = std::filesystem;

namespace
{
// A preset written by the save hammer is whole when all of it comes from one writer
// and one round.
bool isOneWritersPreset (const Preset& preset)
{
    if (preset.name != "Contended" || preset.parameters.size() != 2 || preset.extras.size() != 2)
        return false;

    const auto letter = static_cast<char> (preset.parameters[0].second);
    const auto round = static_cast<int> (preset.parameters[1].second);
    const auto& body = preset.extras[0].second;

    // The body length depends on the round, so a read that mixes two saves shows a wrong size. For
    // example, round 7 gives 150000 + 2 * 40000 = 230000 bytes of its letter. The tag extra must
    // repeat the same letter and round, for example "A:7".
    return (letter == 'A' || letter == 'B') &&
           body.size() == static_cast<size_t> (150000 + (round % 5) * 40000) &&
           body.find_first_not_of (letter) == std::string::npos &&
           preset.extras[1].second == std::string (1, letter) + ":" + std::to_string (round);
}
} // namespace

TEST (PresetConcurrency, TwoProcessesSavingOneNameAlwaysLeaveOneWholePreset)
{
    // The process id keeps concurrent runs of this test out of each other's folder. remove_all
    // clears whatever a killed earlier run left behind.
    const auto folder = fs::temp_directory_path() / ("morvane-hammer-" + std::to_string (::getpid()));
    fs::remove_all (folder);
    fs::create_directories (folder);

    const Store store ("Qb2x", { folder.string() });
    const auto path = (folder / "Contended.hxpreset").string();
    const juce::String rounds ("150");

    juce::ChildProcess first, second;
    ASSERT_TRUE (first.start (juce::StringArray{ PRESET_SAVE_HAMMER, folder.string(), "A", rounds }, 0));
    ASSERT_TRUE (second.start (juce::StringArray{ PRESET_SAVE_HAMMER, folder.string(), "B", rounds }, 0));

    // Read alongside the writers: every read must see one complete preset.
    int reads = 0, broken = 0;
    juce::String firstBroken;

    // The loop polls with no sleep so loads overlap with saves as often as possible, and it ends
    // only once both children have exited.
    while (first.isRunning() || second.isRunning())
    {
        Preset preset;

        // Before the first save lands the file does not exist, and such iterations are not counted
        // as reads.
        if (fs::exists (path))
        {
            const auto result = store.load (path, preset);
            ++reads;

            if (result.failed() || !isOneWritersPreset (preset))
            {
                if (++broken == 1)
                    firstBroken = result.message;
            }
        }
    }

    EXPECT_EQ (first.getExitCode(), 0u);
    EXPECT_EQ (second.getExitCode(), 0u);
    EXPECT_EQ (broken, 0) << "first bad read: " << firstBroken << " (" << reads << " reads)";
    // This guards against a run where both writers finished before any load happened, which would
    // pass with nothing checked.
    EXPECT_GT (reads, 0);

    Preset last;
    ASSERT_TRUE (store.load (path, last).wasOk());
    EXPECT_TRUE (isOneWritersPreset (last));
    EXPECT_EQ (static_cast<int> (last.parameters[1].second), 149) << "the last save of either writer wins";

    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator (folder))
        files.push_back (entry.path().filename().string());

    // Only the preset itself may remain, so any file left behind by a save shows up in this
    // listing.
    EXPECT_EQ (files, std::vector<std::string>{ "Contended.hxpreset" }) << "no temporary file is left";

    fs::remove_all (folder);
}
