// What each character shows: which controls, their sizes and captions, the
// tooltips, the value texts and how far the time knobs step.

#include "EditorTestSupport.h"
#include "editor/ModePresentation.h"
#include "editor/ValueFormatting.h"

namespace editortest
{
namespace
{
// Reads the bytes as UTF-8, so the escaped multi-byte sequences in the expected texts compare
// equal to the editor's juce::String texts.
juce::String u (const char* utf8)
{
    return juce::String (juce::CharPointer_UTF8 (utf8));
}
} // namespace

// The helpers read the live editor's knobs by id. Each one needs openEditor to have run first,
// because they dereference editor.
class EditorPresentationTest : public EditorFixture
{
protected:
    bool shown (const char* id) { return editor->getKnob (id)->isVisible(); }
    juce::String valueText (const char* id)
    {
        auto* knob = editor->getKnob (id);
        // Formatting the slider's own current value gives the text a user would see, so the result
        // follows whatever formatting the current character has installed on that slider.
        return knob->getSlider().getTextFromValue (knob->getSlider().getValue());
    }
};

// Holds one row of expectations per character: the input knob's size property, which optional
// controls are visible, and the output knob's caption.
struct Presentation
{
    int mode;
    const char* inputSize;
    bool threshold, peakReduction, ratio, knee, attackRelease, ratioSelector, autoGain, autoRelease;
    const char* outputCaption;
};

TEST_F (EditorPresentationTest, EachCharacterShowsItsControlsSizesAndCaptions)
{
    // Rows are indexed by mode number below (table[mode]), so they must stay in the order 0, 1, 2,
    // 3.
    const Presentation table[] = {
        { 0, "hero", false, false, false, false, true, true, false, false, "OUTPUT" },
        { 1, "secondary", false, true, false, false, false, false, false, false, "GAIN" },
        { 2, "secondary", true, false, true, false, true, false, true, false, "OUTPUT" },
        { 3, "secondary", true, false, true, true, true, false, true, true, "OUTPUT" },
    };

    auto& e = openEditor();

    // In the order FET, CLEAN, OPTO, TUBE, FET: every change comes from another character.
    for (const auto mode : { 0, 3, 1, 2, 0 })
    {
        // Picks the row by position, for example mode 3 reads the fourth row: secondary input,
        // threshold, ratio, knee, times, AUTO GAIN and AUTO REL shown.
        const auto& row = table[mode];
        SCOPED_TRACE (mode);
        setMode (mode);

        // The size lives in the slider's "morSize" property as a string ("hero" or "secondary"),
        // not in its bounds.
        EXPECT_EQ (e.getKnob ("input")->getSlider().getProperties()["morSize"].toString(), row.inputSize);
        EXPECT_EQ (shown ("threshold"), row.threshold);
        EXPECT_EQ (shown ("peakReduction"), row.peakReduction);
        EXPECT_EQ (shown ("ratio"), row.ratio);
        EXPECT_EQ (shown ("knee"), row.knee);
        EXPECT_EQ (shown ("attack"), row.attackRelease);
        EXPECT_EQ (shown ("release"), row.attackRelease);
        EXPECT_EQ (e.getRatioSelector().isVisible(), row.ratioSelector);
        EXPECT_EQ (e.getPushButton ("AUTO GAIN")->isVisible(), row.autoGain);
        EXPECT_EQ (e.getPushButton ("AUTO REL")->isVisible(), row.autoRelease);

        // These five knobs show in every character.
        for (const auto* always : { "input", "mix", "output", "scHpf", "link" })
            EXPECT_TRUE (shown (always)) << always;

        auto* output = e.getKnob ("output");
        // The caption must change in three places together: the label, the value box's name and
        // the slider's title. In mode 1 all three read "GAIN".
        EXPECT_EQ (output->getCaptionLabel().getText(), row.outputCaption);
        EXPECT_EQ (output->getValueBox().getName(), row.outputCaption);
        EXPECT_EQ (output->getSlider().getTitle(), row.outputCaption);
    }

    // The loop ends in mode 0, where both of these knobs are hidden, yet they still carry the
    // "hero" size.
    EXPECT_EQ (e.getKnob ("peakReduction")->getSlider().getProperties()["morSize"].toString(), "hero");
    EXPECT_EQ (e.getKnob ("threshold")->getSlider().getProperties()["morSize"].toString(), "hero");
    EXPECT_TRUE ((bool) e.getKnob ("output")->getSlider().getProperties()["morBipolar"]);
    EXPECT_TRUE ((bool) e.getKnob ("scHpf")->getSlider().getProperties()["morvaneUtility"]);
}

TEST_F (EditorPresentationTest, TooltipsFollowTheCharacterAndReachTheValueBoxes)
{
    auto& e = openEditor();
    setMode (0);

    // Reads the slider's tooltip. The value boxes are checked against it further down.
    auto tipOf = [&] (const char* id) { return e.getKnob (id)->getSlider().getTooltip(); };

    EXPECT_EQ (tipOf ("input"),
               u ("INPUT \xe2\x80\x94 drive into the FET's fixed threshold; more input = more "
                  "compression and grit. \xc2\xb1"
                  "24 dB, double-click resets"));
    EXPECT_EQ (tipOf ("attack"), u ("ATTACK \xe2\x80\x94 how fast gain reduction clamps down; 20\xe2\x80\x93"
                                    "800 \xc2\xb5s in FET. Double-click resets"));

    // FET ALL is picked up on the next frame without a change of character.
    setParam ("fetRatio", 4.0f);
    // fetRatio is not a change of character, so the new tooltip only appears after a frame has
    // run.
    e.stepFrame (16.7f);
    EXPECT_TRUE (tipOf ("attack").contains (u ("14\xe2\x80\x93"
                                               "560 \xc2\xb5s in FET ALL")));
    EXPECT_TRUE (tipOf ("release").contains (u ("30\xe2\x80\x93"
                                                "660 ms in FET ALL")));

    setMode (1);
    EXPECT_EQ (tipOf ("output"), u ("GAIN \xe2\x80\x94 makeup gain after the opto cell; \xc2\xb1"
                                    "24 dB. "
                                    "Double-click resets"));
    EXPECT_TRUE (tipOf ("input").startsWith ("INPUT \xe2\x80\x94 level into the compressor"));

    setMode (2);
    EXPECT_TRUE (tipOf ("ratio").contains (u ("1.5\xe2\x80\x93"
                                              "10:1 in TUBE")));

    // Every knob's value box says what its knob says.
    for (const auto* id : { "input", "threshold", "peakReduction", "ratio", "knee", "attack", "release",
                            "mix", "output", "scHpf", "link" })
        EXPECT_EQ (e.getKnob (id)->getValueBox().getTooltip(), tipOf (id)) << id;

    // These tips are fixed and do not depend on the character.
    EXPECT_EQ (e.getPresetBox().getTooltip(), compui::fixedTips::presetBox());
    EXPECT_TRUE (e.getBypassButton().getTooltip().startsWith (u ("BYPASS \xe2\x80\x94 bypasses")));
    EXPECT_TRUE (e.getPushButton ("AUTO REL")->getTooltip().endsWith ("the RELEASE knob is ignored"));
    EXPECT_EQ (e.getDisplay().hoverTooltip, compui::fixedTips::thresholdLine());
    EXPECT_EQ (e.getTitle(), "Morvane Compressor");
}

TEST_F (EditorPresentationTest, ValueTextsFollowTheCharacter)
{
    auto& e = openEditor();

    // With the stored ratio at 12, TUBE shows 10.00:1 (its range ends at 10) while CLEAN shows
    // 12.00:1, so the text depends on the character and not only on the stored value.
    setParam ("ratio", 12.0f);
    setMode (2);
    EXPECT_EQ (valueText ("ratio"), "10.00:1");
    setMode (3);
    EXPECT_EQ (valueText ("ratio"), "12.00:1");

    setParam ("threshold", -18.0f);
    EXPECT_EQ (valueText ("threshold"), "-18.0 dB");
    // The test expects a value of 21 to read "OFF".
    setParam ("scHpf", 21.0f);
    EXPECT_EQ (valueText ("scHpf"), "OFF");
    // Mix is never set in this test, so this is the value it has after openEditor.
    EXPECT_EQ (valueText ("mix"), "100 %");

    // Attack position 0 is the shortest time of the character.
    setParam ("attack", 0.0f);
    // The same knob position 0 reads 500 in TUBE, 20 in FET and 14 in FET ALL, that is, each
    // character's shortest attack.
    setMode (2);
    EXPECT_EQ (valueText ("attack"), u ("500 \xc2\xb5s"));
    setMode (0);
    EXPECT_EQ (valueText ("attack"), u ("20 \xc2\xb5s"));
    setParam ("fetRatio", 4.0f);
    e.stepFrame (16.7f);
    EXPECT_EQ (valueText ("attack"), u ("14 \xc2\xb5s"));

    // CLEAN with AUTO REL: the release knob is disabled and says so.
    setMode (3);
    EXPECT_TRUE (e.getKnob ("release")->isEnabled());
    setParam ("autoRelease", 1.0f);
    // AUTO REL disables the knob only after a frame has run.
    e.stepFrame (16.7f);
    EXPECT_FALSE (e.getKnob ("release")->isEnabled());
    EXPECT_EQ (valueText ("release"), "AUTO");
    // AUTO REL is still on here. Switching to TUBE alone re-enables the release knob and drops the
    // "AUTO" text.
    setMode (2);
    EXPECT_TRUE (e.getKnob ("release")->isEnabled());
    EXPECT_NE (valueText ("release"), "AUTO");
}

TEST_F (EditorPresentationTest, TypedTimesAreReadInTheCharactersRange)
{
    auto& e = openEditor();
    auto& attackBox = e.getKnob ("attack")->getValueBox();
    // Opens an edit, sets the text without notifying listeners, and commits. It returns whether
    // the commit accepted the text.
    const auto typeAttack = [&] (const juce::String& text)
    {
        attackBox.beginEdit();
        attackBox.getTextEditor().setText (text, false);
        return attackBox.commitEdit();
    };

    setMode (2);
    // In TUBE, 300ms maps to position 100, the top of the knob, and 1.5 s lies outside the range
    // and is refused. cancelEdit then ends the refused edit before the next beginEdit.
    EXPECT_TRUE (typeAttack ("300ms"));
    EXPECT_NEAR (valueOf ("attack"), 100.0f, 0.01f);
    EXPECT_FALSE (typeAttack ("1.5 s"));
    attackBox.cancelEdit();

    setMode (0);
    setParam ("fetRatio", 4.0f);
    e.stepFrame (16.7f);
    // FET ALL ends at 560, so 600us is refused. With fetRatio back at 0 (FET, 20 to 800), the same
    // text is accepted.
    EXPECT_FALSE (typeAttack ("600us"));
    attackBox.cancelEdit();
    setParam ("fetRatio", 0.0f);
    e.stepFrame (16.7f);
    EXPECT_TRUE (typeAttack ("600us"));
    // The position is 100 ln(t / shortest) / ln(longest / shortest). For 600us in FET: 600/20 = 30
    // and 800/20 = 40, so 100 × 3.401 / 3.689 ≈ 92.2.
    EXPECT_NEAR (valueOf ("attack"), 100.0f * std::log (30.0f) / std::log (40.0f), 0.02f);
}

TEST_F (EditorPresentationTest, TimeKnobsStepAboutTenPercentOfTheTime)
{
    auto& e = openEditor();

    struct Case
    {
        int mode;
        double attackCoarse, attackFine, releaseCoarse, releaseFine;
    };

    // 100 ln 1.1 / ln(longest / shortest), to tenths; OPTO has fixed times.
    const Case cases[] = { { 0, 2.6, 0.5, 3.1, 0.6 },
                           { 1, 5.0, 1.0, 5.0, 1.0 },
                           { 2, 1.5, 0.3, 1.3, 0.3 },
                           { 3, 1.0, 0.2, 1.4, 0.3 } };

    // Worked example for FET attack: 100 × ln 1.1 / ln 40 = 100 × 0.0953 / 3.689 ≈ 2.58, which
    // rounds to 2.6. The fine step, 0.5, is about a fifth of it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setMode (c.mode);
        const auto& attack = e.getKnob ("attack")->getSlider().getFeel();
        const auto& release = e.getKnob ("release")->getSlider().getFeel();
        EXPECT_DOUBLE_EQ (attack.coarseStep, c.attackCoarse);
        EXPECT_DOUBLE_EQ (attack.fineStep, c.attackFine);
        EXPECT_DOUBLE_EQ (release.coarseStep, c.releaseCoarse);
        EXPECT_DOUBLE_EQ (release.fineStep, c.releaseFine);
        // The default positions are the same in every character.
        EXPECT_DOUBLE_EQ (attack.defaultValue, 35.0);
        EXPECT_DOUBLE_EQ (release.defaultValue, 50.0);
        // The value box uses the same step sizes as its slider, so keys on the box move the value
        // as far as the knob does.
        EXPECT_DOUBLE_EQ (e.getKnob ("attack")->getValueBox().getFeel().coarseStep, c.attackCoarse);
    }
}

TEST_F (EditorPresentationTest, RatioStepsOnALogarithmicGridDownToItsFloor)
{
    auto& e = openEditor();
    setMode (3);
    auto& slider = e.getKnob ("ratio")->getSlider();

    // From 1.11, one step down with the true flag lands on 1.10. endWheelOrKeyGesture closes the
    // gesture the step opened before the value is read.
    setParam ("ratio", 1.11f);
    slider.applyGridSteps (-1, true);
    slider.endWheelOrKeyGesture();
    EXPECT_NEAR (valueOf ("ratio"), 1.10f, 1e-4f);

    // Up by one coarse step from 4:1 lands on the next power of 1.12.
    setParam ("ratio", 4.0f);
    slider.applyGridSteps (1, false);
    slider.endWheelOrKeyGesture();
    // 4 lies between 1.12^12 ≈ 3.90 and 1.12^13 ≈ 4.36, so one coarse step up lands on 4.36.
    EXPECT_NEAR (valueOf ("ratio"), 4.36f, 0.011f);
}

TEST_F (EditorPresentationTest, ModeKeysChangeTheCharacterAsOneGestureEach)
{
    auto& e = openEditor();
    setMode (0);
    const auto mode = indexOf ("mode");

    // The keys count from 1, so '3' selects mode 2. The change is sent as one begin and one end
    // gesture.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('3')));
    EXPECT_EQ ((int) valueOf ("mode"), 2);
    EXPECT_EQ (gestures.count (mode, true), 1);
    EXPECT_EQ (gestures.count (mode, false), 1);

    // The character already shown: nothing reaches the host.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('3')));
    // The key is still reported as handled, but no new gesture opens.
    EXPECT_EQ (gestures.count (mode, true), 1);

    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('b')));
    EXPECT_GT (valueOf ("bypass"), 0.5f);
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('b')));
    EXPECT_LT (valueOf ("bypass"), 0.5f);
    // Each toggle is a full gesture of its own, so two presses give two ends.
    EXPECT_EQ (gestures.count (indexOf ("bypass"), false), 2);
}
} // namespace editortest

namespace editortest
{
TEST_F (EditorPresentationTest, EachCharacterLightsTheEditorInItsColour)
{
    auto& e = openEditor();
    const struct
    {
        int mode;
        juce::uint32 light;
    } cases[] = { { 0, 0xffff4a2b }, { 1, 0xfff2c14e }, { 2, 0xffff9d45 }, { 3, 0xff6bd9ff } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        setMode (c.mode);
        EXPECT_EQ (e.getCompLookAndFeel().lightColour, juce::Colour (c.light));
        EXPECT_EQ (e.getDisplay().getModeColour(), juce::Colour (c.light));
        EXPECT_EQ (e.getDisplay().getLightColour(), juce::Colour (c.light));

        // The display's glow at its centre leans toward the light's hue, once
        // the new background (painted on the first paint after the change) has
        // faded in.
        e.getDisplay().createComponentSnapshot (e.getDisplay().getLocalBounds(), true, 1.0f);
        // The first snapshot triggers the paint of the new background. settle lets its fade-in
        // finish before the second snapshot is sampled.
        settle();
        const auto image =
            e.getDisplay().createComponentSnapshot (e.getDisplay().getLocalBounds(), true, 1.0f);
        // Samples the pixel in the horizontal centre, two fifths of the way down.
        const auto glow = image.getPixelAt (image.getWidth() / 2, image.getHeight() * 2 / 5);
        const auto light = juce::Colour (c.light);
        // Only the balance of red against blue is compared, not exact colours, since the glow is
        // blended with the background.
        EXPECT_EQ (glow.getRed() > glow.getBlue(), light.getRed() > light.getBlue());
        // The glow must be brighter than the colour 0xff0b0d11.
        EXPECT_GT (glow.getBrightness(), juce::Colour (0xff0b0d11).getBrightness());
    }

    // The value-text highlight of a pressed knob is the light lifted toward white.
    setMode (3);
    EXPECT_EQ (e.getCompLookAndFeel().lightColourHi, juce::Colour (0xff91e2ff));
}
} // namespace editortest

namespace editortest
{
TEST_F (EditorPresentationTest, QuestionMarkOpensTheShortcutSheetWhichTakesTheKeysUntilClosed)
{
    auto& e = openEditor();
    ASSERT_EQ (e.getShortcutSheet(), nullptr);

    // '?' arrives as shift + '/' with '?' as its text character, the way a keyboard delivers it.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('/', juce::ModifierKeys::shiftModifier, '?')));
    ASSERT_NE (e.getShortcutSheet(), nullptr);
    EXPECT_TRUE (e.getShortcutSheet()->isVisible());

    // While it is open, b does nothing; Escape closes it.
    EXPECT_FALSE (e.keyPressed (juce::KeyPress ('b')));
    EXPECT_LT (valueOf ("bypass"), 0.5f);
    EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (e.getShortcutSheet()->isVisible());

    // The sheet lists the editor's rows under their two sections.
    const auto& rows = e.getShortcuts().rows;
    // The checks below use fixed indices, so adding or reordering rows breaks them. Row 7, the
    // first under "MORVANE COMPRESSOR", is key "1".
    ASSERT_EQ (rows.size(), 17u);
    EXPECT_EQ (rows.front().section, "CONTROLS");
    EXPECT_EQ (rows[1].keys, "SHIFT + drag");
    EXPECT_EQ (rows[5].keys, "CTRL + click"); // Ctrl-click resets on Linux
    EXPECT_EQ (rows[7].keys, "1");
    EXPECT_EQ (rows[7].section, "MORVANE COMPRESSOR");
    EXPECT_EQ (rows[11].keys, "B");
}
} // namespace editortest
