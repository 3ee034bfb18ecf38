/*
 * Checks GlassLookAndFeel's text handling. It covers the value font size chosen from a component's
 * n6TightValue property, the bold value font for labels inside a slider, the slider text box's
 * colours and justification, and the dimming of slider value text when an ancestor is disabled.
 * The helpers render a component into a software ARGB image and pick its most opaque pixel, which
 * the last test reads as the text colour.
 */
#include "norra6/glass/GlassLookAndFeel.h"
#include "norra6/glass/Palette.h"

#include <gtest/gtest.h>

namespace
{
struct TightCase
{
    const char* name;
    std::optional<juce::var> property;
    float height;
};

// The largest alpha among pixels of a rendered component, and the colour there.
juce::Colour strongestPixel (const juce::Image& image)
{
    // Scans row by row and keeps a pixel only when its alpha is strictly higher than the best so
    // far, so ties keep the earliest pixel.
    juce::Colour best = juce::Colours::transparentBlack;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > best.getAlpha())
                best = c;

    return best;
}

juce::Image render (juce::Component& component)
{
    // Starts cleared to transparent so only the component's own painting adds alpha.
    // paintEntireComponent gets true so the component's alpha level is ignored.
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST (GlassLookAndFeel, ValueTypeFollowsTheTightValueProperty)
{
    // An absent or false property gives 13.5; only a true value gives the tighter 10.5.
    for (const auto& c :
         { TightCase{ "absent", std::nullopt, 13.5f }, TightCase{ "false", juce::var (false), 13.5f },
           TightCase{ "true", juce::var (true), 10.5f } })
    {
        juce::Component component;

        if (c.property.has_value())
            component.getProperties().set ("n6TightValue", *c.property);

        EXPECT_FLOAT_EQ (norra6::glass::GlassLookAndFeel::valueTypeFor (component), c.height) << c.name;
    }
}

TEST (GlassLookAndFeel, SliderValueFontIsBoldAtTheSlidersValueSize)
{
    norra6::glass::GlassLookAndFeel laf;
    juce::Slider slider;
    slider.getProperties().set ("n6TightValue", true);

    // The label's parent is a slider carrying the tight property, so getLabelFont returns bold at
    // that slider's 10.5. A label with no slider parent keeps its own 21-point font and is not
    // bold.
    juce::Label inside;
    slider.addAndMakeVisible (inside);

    const auto font = laf.getLabelFont (inside);
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 10.5f);

    juce::Label loose;
    loose.setFont (juce::Font (21.0f));
    EXPECT_FLOAT_EQ (laf.getLabelFont (loose).getHeight(), 21.0f);
    EXPECT_FALSE (laf.getLabelFont (loose).isBold());
}

TEST (GlassLookAndFeel, SliderTextBoxOutlinesEditingInTheCurrentLight)
{
    norra6::glass::GlassLookAndFeel laf;
    laf.setLightColour (juce::Colour (0xff6bd9ff));

    juce::Slider slider;
    std::unique_ptr<juce::Label> box (laf.createSliderTextBox (slider));

    // The editing outline is the current light colour at alpha 0x99, so it follows setLightColour
    // rather than staying a fixed colour.
    EXPECT_EQ (box->findColour (juce::Label::outlineWhenEditingColourId).getARGB(), 0x996bd9ffu);
    EXPECT_EQ (box->findColour (juce::Label::backgroundWhenEditingColourId), norra6::glass::chip);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), norra6::glass::textHi);
    EXPECT_TRUE (box->findColour (juce::Label::backgroundColourId).isTransparent());
    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
}

TEST (GlassLookAndFeel, SliderValueTextDimsWhenAParentIsDisabled)
{
    norra6::glass::GlassLookAndFeel laf;

    juce::Component parent;
    parent.setSize (200, 40);

    juce::Slider slider;
    slider.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (slider);

    juce::Label value;
    value.setLookAndFeel (&laf);
    value.setBounds (0, 0, 200, 40);
    value.setText ("-12.5 dB", juce::dontSendNotification);
    slider.addAndMakeVisible (value);

    const auto lit = strongestPixel (render (value));
    EXPECT_EQ (lit.getAlpha(), 0xff);
    EXPECT_EQ (lit.withAlpha (1.0f), norra6::glass::textHi);

    // Disabling the grandparent, not the label itself, must dim the text to alpha 0x66, so the
    // dimming follows enablement inherited from ancestors.
    parent.setEnabled (false);
    const auto dim = strongestPixel (render (value));
    EXPECT_EQ (dim.getAlpha(), 0x66);

    value.setLookAndFeel (nullptr);
}
