/*
 * Tests the tooltip pieces. splitTooltip divides a text at an early spaced dash into title and
 * description. makeTooltipLayout styles the two parts and wraps them. GlassTooltipLookAndFeel uses
 * that layout both to size and place the bubble and to draw it. The last tests check that drawing
 * fits the measured size, and that GlassTooltipWindow inside an editor takes the same bounds the
 * look-and-feel computes.
 */
#include "norra6/glass/BrandFont.h"
#include "norra6/glass/Palette.h"
#include "norra6/ui/GlassTooltipWindow.h"
#include "norra6/ui/TooltipLayout.h"

#include <gtest/gtest.h>

using norra6::ui::GlassTooltipLookAndFeel;
using norra6::ui::detail::makeTooltipLayout;
using norra6::ui::detail::splitTooltip;

namespace
{
const juce::String dash = juce::String::charToString ((juce::juce_wchar) 0x2014);
// The separator is the dash with one space on each side. A bare dash or a plain hyphen does not
// split the text.
const juce::String sep = " " + dash + " ";

juce::String tip (const juce::String& title, const juce::String& description)
{
    return title + sep + description;
}
} // namespace

TEST (Tooltips, TitleIsTheTextBeforeAnEarlySeparator)
{
    struct Case
    {
        juce::String text;
        juce::String title;
    };

    // A title may be at most 47 characters: the 47-character case splits, and with one more
    // character there is no title.
    const auto longTitle = juce::String::repeatedString ("X", 47);

    for (const auto& c :
         { Case{ tip ("INPUT", "Gain before the detector."), "INPUT" },
           Case{ tip (longTitle, "d"), longTitle }, Case{ tip (longTitle + "Y", "d"), {} },
           Case{ sep + "starts with the separator", {} }, Case{ "INPUT - a plain hyphen", {} },
           Case{ "INPUT" + dash + "no spaces", {} }, Case{ "no separator at all", {} } })
    {
        const auto parts = splitTooltip (c.text);
        EXPECT_EQ (parts.title, c.title) << c.text;
        // Whether or not a title is found, title and description join back into the original text.
        EXPECT_EQ (parts.title + parts.description, c.text) << "nothing lost: " << c.text;
    }

    // The separator stays at the head of the description, not at the end of the title.
    EXPECT_TRUE (splitTooltip (tip ("INPUT", "x")).description.startsWith (sep));
}

TEST (Tooltips, LayoutSetsTheTitleBoldBrightAndTheRestRegularMid)
{
    const auto layout =
        makeTooltipLayout (tip ("INPUT", "Gain before the detector and the colour stage, in dB."), 160.0f);

    ASSERT_GE (layout.getNumLines(), 2) << "wraps into one paragraph at the width";
    EXPECT_LE (layout.getWidth(), 160.0f);

    // Only the first run, the title, is bold in textHi at 13 points. Every later run, on any line,
    // is regular textMid.
    const auto& first = *layout.getLine (0).runs.getFirst();
    EXPECT_TRUE (first.font.isBold());
    EXPECT_EQ (first.colour, norra6::glass::textHi);
    EXPECT_FLOAT_EQ (first.font.getHeight(), 13.0f);

    std::vector<const juce::TextLayout::Run*> runs;

    for (const auto& line : layout)
        for (const auto* run : line.runs)
            runs.push_back (run);

    for (size_t i = 1; i < runs.size(); ++i)
    {
        EXPECT_FALSE (runs[i]->font.isBold()) << i;
        EXPECT_EQ (runs[i]->colour, norra6::glass::textMid) << i;
    }

    // Text without a recognised title is set entirely in the description style.
    const auto plain = makeTooltipLayout ("INPUT - a plain hyphen", 316.0f);
    EXPECT_FALSE (plain.getLine (0).runs.getFirst()->font.isBold());
    EXPECT_EQ (plain.getLine (0).runs.getFirst()->colour, norra6::glass::textMid);
}

TEST (Tooltips, BubbleOpensAwayFromTheNearerEdges)
{
    GlassTooltipLookAndFeel laf;
    const juce::Rectangle<int> editor{ 0, 0, 1000, 640 };
    const auto text = tip ("MIX", "Blend of dry and compressed signal.");

    const auto layout = makeTooltipLayout (text, GlassTooltipLookAndFeel::wrapWidth);
    // Bubble size is the layout size rounded up, plus 24 across and 18 down.
    const auto lw = (int) std::ceil (layout.getWidth());
    const auto lh = (int) std::ceil (layout.getHeight());

    struct Case
    {
        const char* where;
        juce::Point<int> pointer;
        juce::Point<int> topLeft;
    };

    // Left of centre the bubble starts 18 right of and 22 below the pointer. Right of centre its
    // right edge is 12 left of the pointer. Below centre its bottom is 8 above the pointer. The
    // exact centre, 500 by 320, counts as upper left.
    for (const auto& c : { Case{ "upper left", { 200, 100 }, { 218, 122 } },
                           Case{ "upper right", { 800, 100 }, { 800 - (lw + 36), 122 } },
                           Case{ "lower left", { 200, 500 }, { 218, 500 - (lh + 26) } },
                           Case{ "lower right", { 800, 500 }, { 800 - (lw + 36), 500 - (lh + 26) } },
                           Case{ "exactly at the centre", { 500, 320 }, { 518, 342 } } })
    {
        const auto bounds = laf.getTooltipBounds (text, c.pointer, editor);
        EXPECT_EQ (bounds, juce::Rectangle<int> (c.topLeft.x, c.topLeft.y, lw + 24, lh + 18)) << c.where;
    }

    // Above the pointer the bubble ends 8 above it; at the edge it is pushed back inside.
    EXPECT_EQ (laf.getTooltipBounds (text, { 490, 630 }, editor).getBottom(), 630 - 8);
    // In a 60-high editor a pointer at 10 puts the bubble below it, which would run past the
    // bottom, so the bubble is moved up to end at 60.
    EXPECT_EQ (laf.getTooltipBounds (text, { 480, 10 }, { 0, 0, 1000, 60 }).getBottom(), 60);
}

TEST (Tooltips, BubbleLargerThanTheEditorIsShrunkToItsCorner)
{
    GlassTooltipLookAndFeel laf;
    const auto text = tip ("LONG", juce::String::repeatedString ("word ", 200));
    // The text wraps to far more than 120 pixels, so the bubble is clamped to the whole 200 by 120
    // editor, starting at its corner.
    EXPECT_EQ (laf.getTooltipBounds (text, { 30, 20 }, { 0, 0, 200, 120 }),
               juce::Rectangle<int> (0, 0, 200, 120));
}

TEST (Tooltips, BubbleIsADarkRoundedGlassCard)
{
    GlassTooltipLookAndFeel laf;
    juce::Image image (juce::Image::ARGB, 200, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        laf.drawTooltip (g, tip ("INPUT", "Gain."), 200, 60);
    }

    // The card's corners are rounded, which leaves the extreme corner pixels transparent.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_EQ (image.getPixelAt (199, 59).getAlpha(), 0) << "rounded corner";

    const auto inside = image.getPixelAt (150, 40);
    EXPECT_EQ (inside.getAlpha(), 0xfb);
    EXPECT_LT (inside.getBrightness(), 0.12f);

    const auto edge = image.getPixelAt (100, 59); // the outline along the bottom
    EXPECT_NEAR (edge.getRed(), norra6::glass::line.getRed(), 12);

    // The title's ink: bright pixels near the text origin.
    float brightest = 0.0f;

    // The search box starts 12 across and 9 down, matching the padding of 24 and 18 split between
    // two sides.
    for (int y = 9; y < 28; ++y)
        for (int x = 12; x < 60; ++x)
            brightest = juce::jmax (brightest, image.getPixelAt (x, y).getBrightness());

    EXPECT_GT (brightest, 0.8f);
}

TEST (Tooltips, TextStaysInsideTheBubbleItWasMeasuredFor)
{
    GlassTooltipLookAndFeel laf;
    const juce::Rectangle<int> editor{ 0, 0, 2000, 2000 };

    juce::StringArray texts{ "A tooltip without a title, in the regular style only.",
                             tip ("INPUT", "Gain before the detector and the colour stage.") };

    // Repeating one word 1 to 40 times gives widths that cross the wrap width at many points. At
    // those points, rounding between measuring and drawing could push a last word onto an extra
    // line.
    for (int n = 1; n <= 40; ++n)
        texts.add (juce::String::repeatedString ("wide ", n).trimEnd());

    for (const auto& text : texts)
    {
        const auto bounds = laf.getTooltipBounds (text, { 10, 10 }, editor);

        // Room below the bubble shows any line that wrapped out of it.
        juce::Image image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight() + 40, true,
                           juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            laf.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        }

        int overflow = 0;

        // Any ink in the 40 rows under the bubble means a line was drawn that getTooltipBounds did
        // not allow for.
        for (int y = bounds.getHeight(); y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                overflow += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

        EXPECT_EQ (overflow, 0) << text;
    }
}

TEST (Tooltips, WindowUsesTheGlassBubbleInsideItsEditor)
{
    juce::Component editor;
    editor.setBounds (0, 0, 1000, 640);

    norra6::ui::GlassTooltipWindow window (&editor, 700);
    EXPECT_EQ (window.getParentComponent(), &editor);
    EXPECT_FALSE (window.isOpaque());
    EXPECT_NE (dynamic_cast<GlassTooltipLookAndFeel*> (&window.getLookAndFeel()), nullptr);

    const auto text = tip ("MIX", "Blend.");
    const auto screen = editor.localPointToGlobal (juce::Point<int> (800, 500));
    // displayTip takes a screen position. The window's bounds are compared with the
    // look-and-feel's result for the same point in editor coordinates.
    window.displayTip (screen, text);

    GlassTooltipLookAndFeel laf;
    EXPECT_EQ (window.getBounds(), laf.getTooltipBounds (text, { 800, 500 }, editor.getLocalBounds()));
    EXPECT_TRUE (window.isVisible());
}
