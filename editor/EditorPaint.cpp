/*
 * Paints the editor's own chrome and the knob bar's dividers. The editor fills its background,
 * then draws the logo and product word shifted by the header's wake offset and faded with
 * wakeAlpha[0], then the header's bottom line. It undoes the shift before drawing the footer's top
 * lines, which fade with wakeAlpha[2]. FloatingBar draws each divider position that layoutR2Row
 * stored as a one-pixel vertical bar across the band from bandTop to bandBottom.
 */
#include "editor/Logo.h"
#include "editor/PluginEditor.h"
#include "editor/Theme.h"
#include "norra6/glass/BrandFont.h"

void CompressorAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto s = uiScale;
    const auto hh = headerArea.getHeight();

    g.fillAll (comp::theme::field);

    // The opening animation fades the header in with the first group of
    // controls (sliding it down into place) and the footer lines with the last.
    const auto headerAlpha = wakeAlpha[0];
    const auto footerAlpha = wakeAlpha[2];
    // Restores the transform and opacity when paint returns, the early return below included.
    juce::Graphics::ScopedSaveState beforeHeader (g);
    g.addTransform (juce::AffineTransform::translation (0.0f, wakeOffset[0]));

    // Logo, then the product word beside it.
    auto titleLeft = 16.0f;

    if (const auto logo = compui::makerLogo(); logo.isValid())
    {
        // The logo is at most 22 px tall and stays 9 px clear of the header's top and bottom. Its
        // width follows the image's aspect ratio, and the word starts 14 px past it.
        const auto height = (float) juce::jmin (hh - 18, 22);

        if (height > 0.0f)
        {
            const auto width = height * (float) logo.getWidth() / (float) logo.getHeight();
            g.setOpacity (headerAlpha);
            g.drawImage (logo, juce::Rectangle<float> (16.0f, 9.0f, width, height),
                         juce::RectanglePlacement::stretchToFit);
            titleLeft = 16.0f + width;
        }
    }

    {
        auto font = norra6::brandFont (10.0f * s, true);
        font.setExtraKerningFactor (0.28f);
        g.setFont (font);
        g.setColour (comp::theme::textDim.withMultipliedAlpha (headerAlpha));
        const auto left = titleLeft + 14.0f;
        g.drawText ("MORVANE",
                    juce::Rectangle<float> (left, 9.0f, juce::jmax (0.0f, (float) W - 16.0f - left),
                                            (float) juce::jmax (0, hh - 18)),
                    juce::Justification::centredLeft, true);
    }

    // With no width, only the logo and word are drawn.
    if (W < 1)
        return;

    g.setOpacity (1.0f);
    const auto alpha = [] (float fraction)
    { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * fraction)); };
    g.setColour (comp::theme::line.withAlpha (alpha (0.7f * headerAlpha)));
    g.fillRect (0, hh - 1, W, 1);
    // Takes the header's slide back off, so the footer lines stay in place.
    g.addTransform (juce::AffineTransform::translation (0.0f, -wakeOffset[0]));

    const auto footerTop = footerArea.getY();
    g.setColour (comp::theme::line.withAlpha (alpha (0.7f * footerAlpha)));
    g.fillRect (0, footerTop, W, 1);
    // A faint white line just under the footer's line.
    g.setColour (juce::Colours::white.withAlpha (alpha (0.045f * footerAlpha)));
    g.fillRect (0, footerTop + 1, W, 1);
}

void CompressorAudioProcessorEditor::FloatingBar::paint (juce::Graphics& g)
{
    const auto height = bandBottom - bandTop;

    // Also skips an empty or inverted band.
    if (!(height > 0.0f))
        return;

    // Transparent at both ends of the band and at one colour from 30 % to 70 % of it, so each
    // divider fades out at top and bottom.
    juce::ColourGradient gradient (juce::Colour (0x00e4dfd3), 0.0f, bandTop, juce::Colour (0x00e4dfd3), 0.0f,
                                   bandBottom, false);
    gradient.addColour (0.3, juce::Colour (0x1fe4dfd3));
    gradient.addColour (0.7, juce::Colour (0x1fe4dfd3));
    g.setGradientFill (gradient);

    for (const auto x : dividers)
        g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (x), bandTop, 1.0f, height));
}
