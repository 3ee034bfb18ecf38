#include "UpdateUiSupport.h"

#include "editor/UpdateChip.h"

using halvex::updates::Checker;
using namespace updatetest;

namespace
{
/** The shared checker holding what an earlier run cached, as a notice loads it. */
struct CachedAnswer
{
    CachedAnswer (const juce::String& latest, const juce::String& dismissed)
    {
        freshConfigHome();
        storeValues ({ { "updates.Qb2x.latest", latest },
                       { "updates.Qb2x.dismissed", dismissed },
                       { "updates.Qb2x.checkedAt", juce::String (epochNow() - hourMs) } });
        checker->useService ({ "Qb2x", "1.2.2", "http://127.0.0.1:9/api/updates" });
        checker->configure();
    }

    juce::SharedResourcePointer<Checker> checker;
};

bool anyPixelDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;

    return false;
}
} // namespace

// The chip names a newer version until the user puts that version off; a
// version that is not newer, or none, shows nothing and leaves the chip hidden.
TEST (UpdateChip, AnnouncesANewerVersionThatWasNotPutOff)
{
    struct Case
    {
        const char* latest;
        const char* dismissed;
        const char* text;
    };

    const Case cases[] = {
        { "1.3.0", "", "UPDATE 1.3.0" },
        { "1.3.0", "1.3.0", "" },
        { "1.3.1", "1.3.0", "UPDATE 1.3.1" },
        { "1.3.0", "1.3.0 ", "UPDATE 1.3.0" },
        { "1.2.2", "", "" },
        { "1.2.1", "", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.latest) + " put off: " + c.dismissed);
        CachedAnswer cached (c.latest, c.dismissed);
        compui::UpdateChip chip;
        chip.setChecker (&cached.checker.get());
        EXPECT_EQ (chip.getText(), c.text);
        EXPECT_EQ (chip.isVisible(), juce::String (c.text).isNotEmpty());
    }

    compui::UpdateChip unattached;
    unattached.setChecker (nullptr);
    EXPECT_EQ (unattached.getText(), "");
    EXPECT_FALSE (unattached.isVisible());
}

// Putting the version off while the chip shows it clears the chip on its next
// refresh, as the editor's next frame does.
TEST (UpdateChip, RefreshFollowsADismissal)
{
    CachedAnswer cached ("1.3.0", "");
    compui::UpdateChip chip;
    chip.setChecker (&cached.checker.get());
    ASSERT_EQ (chip.getText(), "UPDATE 1.3.0");

    cached.checker->dismissLatest();
    EXPECT_EQ (chip.getText(), "UPDATE 1.3.0");
    chip.refresh();
    EXPECT_EQ (chip.getText(), "");
    EXPECT_FALSE (chip.isVisible());
}

// The word is drawn at the chip's right end; an empty chip draws nothing.
TEST (UpdateChip, PaintsTheWordAtItsRightEnd)
{
    CachedAnswer cached ("1.3.0", "");
    compui::UpdateChip chip;
    chip.setBounds (0, 0, 118, 24);
    chip.setChecker (&cached.checker.get());

    const auto shown = testsupport::render (chip);
    EXPECT_TRUE (anyPixelDrawn (shown, { 60, 0, 54, 24 }));
    EXPECT_FALSE (anyPixelDrawn (shown, { 0, 0, 4, 24 })) << "the word keeps its 4-pixel inset";

    cached.checker->dismissLatest();
    chip.refresh();
    chip.setVisible (true); // painted regardless, as a parent's snapshot would
    EXPECT_FALSE (anyPixelDrawn (testsupport::render (chip), chip.getLocalBounds()));
}

// A click, or Return or Space without modifiers, opens the notice; other keys
// go on to the editor. Without an announcement the chip takes nothing.
TEST (UpdateChip, ClickReturnAndSpaceOpenTheNotice)
{
    CachedAnswer cached ("1.3.0", "");
    compui::UpdateChip chip;
    chip.setBounds (0, 0, 118, 24);
    chip.setChecker (&cached.checker.get());

    int opened = 0;
    chip.onClick = [&] { ++opened; };

    struct Case
    {
        juce::KeyPress key;
        bool consumed;
    };

    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::spaceKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress ('b'), false },
        { juce::KeyPress (juce::KeyPress::escapeKey), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        const auto before = opened;
        EXPECT_EQ (chip.keyPressed (c.key), c.consumed);
        EXPECT_EQ (opened - before, c.consumed ? 1 : 0);
    }

    // Let go anywhere: the chip is small, the press counts.
    const auto before = opened;
    chip.mouseDown (testsupport::mouseEventAt (chip, { 50.0f, 12.0f }));
    chip.mouseUp (testsupport::mouseEventAt (chip, { 300.0f, 90.0f }));
    EXPECT_EQ (opened - before, 1);

    cached.checker->dismissLatest();
    chip.refresh();
    const auto whileEmpty = opened;
    EXPECT_FALSE (chip.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    chip.mouseUp (testsupport::mouseEventAt (chip, { 50.0f, 12.0f }));
    EXPECT_EQ (opened, whileEmpty);
}
