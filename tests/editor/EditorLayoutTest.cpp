// Where everything goes: the default size in numbers, and every size from the
// smallest to the largest in all four characters by the rules the layout keeps.

#include "EditorTestSupport.h"

#include <cmath>

namespace editortest
{
namespace
{
using Rect = juce::Rectangle<int>;

int rnd (double v)
{
    return (int) std::lround (v);
}

const char* const characterNames[] = { "FET", "OPTO", "TUBE", "CLEAN" };

// The knob row's groups per character, as parameter IDs ("selector" for the
// ratio word row).
std::vector<std::vector<std::string>> groupsFor (int mode)
{
    switch (mode)
    {
        case 1:
            return { { "input" }, { "peakReduction" }, { "mix", "output" } };
        case 2:
            return { { "input" }, { "threshold", "ratio", "attack", "release" }, { "mix", "output" } };
        case 3:
            return { { "input" },
                     { "threshold", "ratio", "knee", "attack", "release" },
                     { "mix", "output" } };
        default:
            return { { "input", "attack", "release", "selector" }, { "mix", "output" } };
    }
}
} // namespace

class EditorLayoutTest : public EditorFixture
{
protected:
    juce::Component& rowControl (const std::string& id)
    {
        if (id == "selector")
            return editor->getRatioSelector();

        return *editor->getKnob (id);
    }
};

TEST_F (EditorLayoutTest, DefaultSizePlacesEveryPartWhereTheLayoutSays)
{
    auto& e = openEditor();
    setMode (0);

    EXPECT_FLOAT_EQ (e.getUiScale(), 1.0f);
    EXPECT_FLOAT_EQ (e.getCompLookAndFeel().uiScale, 1.0f);
    EXPECT_EQ (e.getHeaderBounds(), Rect (0, 0, 1000, 46));
    EXPECT_EQ (e.getFooterBounds(), Rect (0, 582, 1000, 58));
    EXPECT_EQ (e.getKnobStripBounds(), Rect (14, 394, 972, 186));

    // Header, from the right: options, bypass, preset box; the character
    // selector centred in the space beside the logo.
    EXPECT_EQ (e.getOptionsButton().getBounds(), Rect (954, 9, 30, 28));
    EXPECT_EQ (e.getBypassButton().getBounds(), Rect (860, 9, 86, 28));
    EXPECT_EQ (e.getPresetBox().getBounds(), Rect (666, 9, 184, 28));
    EXPECT_EQ (e.getModeSelector().getBounds(), Rect (281, 9, 330, 28));

    // Footer row.
    EXPECT_EQ (e.getKnob ("scHpf")->getBounds(), Rect (16, 580, 196, 62));
    EXPECT_EQ (e.getPushButton ("EXT SC")->getBounds(), Rect (222, 597, 74, 28));
    EXPECT_EQ (e.getPushButton ("LISTEN")->getBounds(), Rect (304, 597, 74, 28));
    EXPECT_EQ (e.getKnob ("link")->getBounds(), Rect (804, 580, 180, 62));

    // Meters, display, threshold box, update chip and the knob bar.
    EXPECT_EQ (e.getInputMeter().getBounds(), Rect (10, 56, 38, 247));
    EXPECT_EQ (e.getOutputMeter().getBounds(), Rect (952, 56, 38, 247));
    EXPECT_EQ (e.getDisplay().getBounds(), Rect (0, 46, 1000, 536));
    EXPECT_EQ (e.getDisplay().getLeftWell(), juce::Rectangle<float> (7, 8, 44, 251));
    EXPECT_EQ (e.getDisplay().getRightWell(), juce::Rectangle<float> (949, 8, 44, 251));
    EXPECT_FLOAT_EQ (e.getDisplay().getStripTop(), 348.0f);
    EXPECT_EQ (e.getThresholdBox()->getBounds(), Rect (796, 339, 182, 48));
    EXPECT_EQ (e.getUpdateChip().getBounds(), Rect (824, 56, 118, 24));
    EXPECT_EQ (e.getKnobBar().getBounds(), Rect (-12, 368, 1024, 238));

    // FET's row: the hero input knob 1.4 units of 118 wide, starting at
    // 500 - 6.4 x 118 / 2; one divider midway between the ratio words' art
    // and the mix knob's.
    EXPECT_EQ (e.getKnob ("input")->getBounds(), Rect (122, 400, 165, 174));
    EXPECT_EQ (e.getRatioSelector().getBounds(), Rect (524, 400, 71, 174));
    ASSERT_EQ (e.getKnobBar().dividers.size(), 1u);
    EXPECT_NEAR (e.getKnobBar().dividers[0], 626.8f, 0.01f);
    EXPECT_NEAR (e.getKnobBar().bandTop, 400 + 23 + 66 - 368 - 32, 0.01f);
    EXPECT_NEAR (e.getKnobBar().bandBottom, 400 + 23 + 66 - 368 + 32, 0.01f);
}

TEST_F (EditorLayoutTest, AutoButtonsSitLeftOfTheLinkKnobInClean)
{
    auto& e = openEditor();
    setMode (3);

    EXPECT_EQ (e.getPushButton ("AUTO GAIN")->getBounds(), Rect (666, 597, 94, 28));
    EXPECT_EQ (e.getPushButton ("AUTO REL")->getBounds(), Rect (564, 597, 94, 28));
}

struct SizeCase
{
    int width, height;
    float scale;
};

class EditorSizesTest : public EditorLayoutTest, public testing::WithParamInterface<SizeCase>
{
};

// Every character at the smallest, default, largest and two odd sizes: the scale,
// the bands, the row inside the strip in its order, one divider between groups,
// the OPTO hero centred, and nothing outside the window.
TEST_P (EditorSizesTest, EveryCharacterLaysOutByTheRules)
{
    const auto size = GetParam();
    auto& e = openEditor (size.width, size.height);
    ASSERT_EQ (e.getWidth(), size.width);
    ASSERT_EQ (e.getHeight(), size.height);

    const auto s = (double) size.scale;
    const auto W = size.width, H = size.height;
    const auto m16 = rnd (16 * s);

    for (int mode = 0; mode < 4; ++mode)
    {
        SCOPED_TRACE (characterNames[mode]);
        setMode (mode);
        ASSERT_EQ (e.getLaidOutMode(), mode);

        EXPECT_NEAR (e.getUiScale(), size.scale, 1e-6);
        EXPECT_EQ (e.getHeaderBounds(), Rect (0, 0, W, rnd (46 * s)));
        EXPECT_EQ (e.getFooterBounds(), Rect (0, H - rnd (58 * s), W, rnd (58 * s)));
        const auto strip = e.getKnobStripBounds();
        EXPECT_EQ (strip.getHeight(), rnd (186 * s));
        EXPECT_EQ (strip.getBottom(), e.getFooterBounds().getY() - rnd (2 * s));

        const auto groups = groupsFor (mode);
        const auto a = W - 2 * m16;
        const auto centre = m16 + a / 2;
        auto previousRight = -1;

        for (const auto& group : groups)
            for (const auto& id : group)
            {
                SCOPED_TRACE (id);
                auto& c = rowControl (id);
                EXPECT_TRUE (c.isVisible());
                EXPECT_EQ (c.getY(), strip.getY() + rnd (6 * s));
                EXPECT_EQ (c.getHeight(), strip.getHeight() - 2 * rnd (6 * s));
                EXPECT_GE (c.getX(), previousRight - 1) << "entries overlap";
                EXPECT_GE (c.getX(), 0);
                EXPECT_LE (c.getRight(), W);
                previousRight = c.getRight();
            }

        // One divider between each two groups, between their neighbouring controls.
        const auto& dividers = e.getKnobBar().dividers;
        ASSERT_EQ (dividers.size(), groups.size() - 1);

        for (size_t g = 1; g < groups.size(); ++g)
        {
            const auto x = dividers[g - 1] + (float) e.getKnobBar().getX();
            EXPECT_GT (x, rowControl (groups[g - 1].back()).getBounds().toFloat().getCentreX());
            EXPECT_LT (x, rowControl (groups[g].front()).getBounds().toFloat().getCentreX());
        }

        if (mode == 1)
        {
            EXPECT_NEAR (e.getKnob ("peakReduction")->getBounds().toFloat().getCentreX(), (float) centre,
                         1.0f);
        }

        // The footer knobs may reach past the window's bottom (their art is
        // taller than the footer); what takes their clicks may not.
        for (auto* child : e.getChildren())
            if (child->isVisible() && child != &e.getKnobBar() && child != e.getKnob ("scHpf") &&
                child != e.getKnob ("link"))
            {
                EXPECT_GE (child->getX(), -1) << child->getName();
                EXPECT_LE (child->getRight(), W + 1) << child->getName();
                EXPECT_LE (child->getBottom(), H) << child->getName();
            }

        for (const auto* id : { "scHpf", "link" })
        {
            auto& slider = e.getKnob (id)->getSlider();
            const auto clickable = e.getLocalArea (&slider, slider.getHitRectangle());
            EXPECT_TRUE (e.getLocalBounds().contains (clickable)) << id;
        }

        // Header controls inside the header, footer controls inside the footer.
        for (juce::Component* c :
             { (juce::Component*) &e.getPresetBox(), (juce::Component*) &e.getBypassButton(),
               (juce::Component*) &e.getOptionsButton(), (juce::Component*) &e.getModeSelector() })
        {
            EXPECT_GE (c->getY(), 0);
            EXPECT_LE (c->getBottom(), e.getHeaderBounds().getBottom());
        }

        for (const auto* text : { "EXT SC", "LISTEN" })
            EXPECT_TRUE (e.getFooterBounds().contains (e.getPushButton (text)->getBounds())) << text;
    }
}

INSTANTIATE_TEST_SUITE_P (Sizes, EditorSizesTest,
                          testing::Values (SizeCase{ 840, 540, 0.84f }, SizeCase{ 1000, 640, 1.0f },
                                           SizeCase{ 1600, 980, 1.35f }, SizeCase{ 1200, 640, 1.0f },
                                           SizeCase{ 900, 900, 0.9f }));

TEST_F (EditorLayoutTest, SizeIsLimitedToWhatTheWindowAllows)
{
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 1000);
    EXPECT_EQ (e.getHeight(), 640);

    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 840);
    EXPECT_EQ (constrainer->getMinimumHeight(), 540);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1600);
    EXPECT_EQ (constrainer->getMaximumHeight(), 980);
    EXPECT_TRUE (e.isResizable());
}

TEST_F (EditorLayoutTest, HeaderAndFooterLinesAndTheLogoArePainted)
{
    auto& e = openEditor();
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);

    // The header's bottom line and the footer's top line are lighter than the field.
    const auto field = juce::Colour (0xff050608);
    EXPECT_NE (image.getPixelAt (500, 45), field);
    EXPECT_NE (image.getPixelAt (500, 582), field);

    // The logo: light pixels in the header's left corner, where nothing else is.
    auto lightPixels = 0;
    for (int y = 9; y < 31; ++y)
        for (int x = 16; x < 100; ++x)
            lightPixels += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;

    EXPECT_GT (lightPixels, 50);
}
} // namespace editortest
