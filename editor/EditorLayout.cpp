/*
 * Lays out every child of the compressor editor from its current size. resized derives one scale
 * from the width and height, then places the header from the right edge inward, the footer row,
 * the knob strip above the footer, the threshold box, the two meters and the display, and last the
 * knob bar. layoutR2Row then spreads the current mode's knob row across the strip. It reads the
 * uiScale that resized stores and appends to the knob bar's divider list, which resized empties
 * beforehand. Later steps read bounds fixed by earlier ones, so the steps in resized run in order.
 */
#include "editor/ModePresentation.h"
#include "editor/PluginEditor.h"
#include "norra6/glass/BrandFont.h"

#include <cmath>

namespace
{
// The layout rounds to the nearest pixel, halves away from zero.
int rnd (double value)
{
    return (int) std::lround (value);
}
} // namespace

// Runs top to bottom: the strip is placed from the footer, the threshold box and display from the
// strip, and the update chip's final place from the meter width.
void CompressorAudioProcessorEditor::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    // 1. One UI scale for everything.
    const auto s = juce::jlimit (0.72, 1.35, juce::jmin ((double) W / 1000.0, (double) H / 640.0));
    // s is the smaller of W / 1000 and H / 640, kept within 0.72 … 1.35. At 1200 × 640 it is 1.0;
    // at 500 × 400 the 0.5 from the width is raised to 0.72. It is stored because paint and
    // layoutR2Row read uiScale instead of working it out again.
    uiScale = (float) s;
    lookAndFeel.uiScale = juce::jmax ((float) s, 0.05f);

    for (auto& knob : knobs)
        knob->setUiScale ((float) s);

    for (auto& knob : utilityKnobs)
        knob->setUiScale ((float) s);

    // 2. Margins.
    const auto m10 = rnd (10 * s), m16 = rnd (16 * s), m24 = rnd (24 * s);

    // 3. The update chip's first place (moved once the meters are known).
    updateChip.setBounds (W - rnd (118 * s) - m16, rnd (46 * s) + m10, rnd (118 * s), m24);

    // 4. Header: options, bypass and preset box from the right, the character
    // selector centred in the space left beside the logo.
    const auto hh = juce::jmin (H, rnd (46 * s));
    headerArea = { 0, 0, W, hh };
    // p is the header's vertical padding; ih, the height left for its controls, is floored at 0
    // when the header is shorter than 2p.
    const auto p = rnd (9 * s);
    const auto ih = juce::jmax (0, hh - 2 * p);
    // r is the width still free between the margins; placeRight takes each control from its right
    // end, so the controls are placed right to left.
    auto r = juce::jmax (0, W - 2 * m16);

    // A control gets its wanted width or whatever is left, sits against the previous one and
    // shrinks r. At s = 1 and W = 1000, r starts at 968, the options button lands at x = 954 and,
    // after the 8 px gap, the bypass button at 860.
    const auto placeRight = [&] (juce::Component& c, int wanted)
    {
        const auto w = juce::jmin (r, wanted);
        c.setBounds (m16 + r - w, p, w, ih);
        r -= w;
    };

    placeRight (optionsButton, rnd (30 * s));
    // Gaps are also taken with jmin, so r cannot go below 0 once the header is too narrow.
    r -= juce::jmin (r, rnd (8 * s));
    placeRight (bypassButton, rnd (86 * s));
    r -= juce::jmin (r, m10);
    placeRight (presetBox, rnd (184 * s));

    {
        // The selector's space runs from 210·s past the left margin, kept for the logo and product
        // word, to the preset box's left edge. At s = 1 and W = 1000 that is x = 226, 440 px wide,
        // ending at the preset box's x = 666.
        const auto spaceX = m16 + rnd (210 * s);
        const auto t = juce::jmax (0, r - rnd (210 * s));
        const auto reference =
            juce::Rectangle<int> (spaceX, p, t, ih)
                .withSizeKeepingCentre (juce::jmin (rnd (380 * s), t), juce::jmin (rnd (30 * s), ih));
        // reference only fixes the centre. The selector itself is 330·s wide around it: centred at
        // 446 in that example, so it starts at x = 281.
        modeSelector.setScale ((float) s);
        modeSelector.setBounds (reference.withSizeKeepingCentre (rnd (330 * s), ih));
    }

    // 5. Footer.
    const auto fh = juce::jmin (H - hh, rnd (58 * s));
    // The footer takes 58·s from the bottom, but no more than the header leaves. y0 and fi are its
    // inner band after 7·s of padding at top and bottom.
    footerArea = { 0, H - fh, W, fh };
    const auto y0 = H - fh + rnd (7 * s);
    const auto fi = juce::jmax (0, fh - 2 * rnd (7 * s));

    // 6. The utility knobs' captions share one inset so their knobs line up.
    auto* scHpfKnob = utilityKnobs[0].get();
    auto* linkKnob = utilityKnobs[1].get();
    // Taken from the wider of the two captions and clamped to 0 … 14·s. A 40 px caption at s = 1
    // leaves 49 − 1 − 40 = 8.
    const auto inset = juce::jlimit (
        0, rnd (14 * s),
        rnd (49 * s) - 1 - juce::jmax (scHpfKnob->captionTextWidth(), linkKnob->captionTextWidth()));
    scHpfKnob->setCaptionInset (inset);
    linkKnob->setCaptionInset (inset);

    // 7. Footer row, from the left: SC HPF, EXT SC, LISTEN; LINK at the right
    // end with AUTO GAIN and AUTO REL to its left.
    {
        // The knobs are at least 36 px and 60·s + 2 tall, so they can be taller than the footer's
        // band and are centred on it. At s = 1 the band is 44 px and the knobs 62, so ky = y0 − 9
        // and they overhang by 9 px above and below.
        const auto kh = juce::jmax (36, fi, rnd (60 * s) + 2);
        const auto ky = y0 + (fi - kh) / 2;
        const auto bh = rnd (28 * s);
        const auto by = y0 + (fi - bh) / 2;
        const auto total = W - 2 * m16;
        r = total;

        const auto scWidth = rnd (196 * s);
        // When even the SC HPF knob does not fit, it is centred on the margins and overhangs both
        // sides equally.
        const auto scX = r < scWidth ? m16 - (scWidth - r) / 2 : m16;
        scHpfKnob->setBounds (scX, ky, scWidth, kh);
        r -= juce::jmin (r, scWidth);

        // slotStart is the left margin plus everything consumed so far, which is where the next
        // slot begins.
        const auto slotStart = [&] { return m16 + (total - r); };
        r -= juce::jmin (r, m10);

        const auto buttonWidth = rnd (74 * s);
        // Each button keeps its full width. If less than that is left, its slot shrinks and the
        // button is centred on the shorter slot.
        const auto placeSlot = [&] (juce::Component& button)
        {
            const auto slot = juce::jmin (r, buttonWidth);
            const auto slotX = slotStart();
            button.setBounds (slotX + (slot - buttonWidth) / 2, by, buttonWidth, bh);
            r -= slot;
        };

        placeSlot (extScButton);
        r -= juce::jmin (r, rnd (8 * s));
        placeSlot (listenButton);

        // LINK is pinned to the right margin and takes nothing from r.
        const auto linkWidth = rnd (180 * s);
        linkKnob->setBounds (W - m16 - linkWidth, ky, linkWidth, kh);

        // The auto buttons are laid leftward from 44·s left of LINK, and only visible ones take a
        // slot, so with AUTO GAIN hidden AUTO REL moves into its place. At s = 1 and W = 1000,
        // AUTO GAIN spans 666 … 760 and AUTO REL 564 … 658.
        auto end = W - m16 - linkWidth - rnd (44 * s);
        const auto slot = rnd (94 * s);

        if (autoGainButton.isVisible())
        {
            autoGainButton.setBounds (end - slot, by, slot, bh);
            end -= slot + rnd (8 * s);
        }

        if (autoRelButton.isVisible())
            autoRelButton.setBounds (end - slot, by, slot, bh);
    }

    // 8. The knob strip above the footer.
    stripArea = { rnd (14 * s), H - fh - rnd (2 * s) - rnd (186 * s), W - 2 * rnd (14 * s), rnd (186 * s) };

    // 9. Threshold box, meters, display.
    if (thresholdBox != nullptr)
    {
        // The box's own scale is s kept within 1 … 2.5. The box sits at the strip's right end,
        // 55·s above the strip's top.
        thresholdBox->setScale (juce::jmin (2.5f, juce::jmax (1.0f, (float) s)));
        thresholdBox->setBounds (stripArea.getRight() - rnd (190 * s), stripArea.getY() - rnd (55 * s),
                                 rnd (182 * s), rnd (48 * s));
    }

    // mh is the height between header and footer, which the display gets. Each meter takes 46 % of
    // it and sits 10·s inside the display's top corners.
    const auto mh = H - hh - fh;
    const auto meterWidth = rnd (38 * s);
    const auto meterHeight = rnd (0.46 * mh);
    inputMeter.setBounds (m10, hh + m10, meterWidth, meterHeight);
    outputMeter.setBounds (W - meterWidth - m10, hh + m10, meterWidth, meterHeight);

    // The display works in its own coordinates, which start at the header's bottom. Each meter's
    // bounds are therefore moved up by hh and widened slightly to give the well painted behind it.
    const auto wellFor = [hh] (juce::Rectangle<int> meter)
    { return meter.translated (0, -hh).expanded (3, 2).toFloat(); };

    display.setLayoutFields (wellFor (inputMeter.getBounds()), wellFor (outputMeter.getBounds()),
                             (float) (stripArea.getY() - hh), (float) s);
    display.setBounds (0, hh, W, mh);
    // The update chip's second placement: with the meter width known, it moves left of the output
    // meter, 10·s clear of it.
    updateChip.setBounds (W - meterWidth - m10 - m10 - rnd (118 * s), rnd (46 * s) + m10, rnd (118 * s), m24);

    // The notice is laid out after the chip's final move, against the chip's current bounds.
    if (updateNotice != nullptr)
        updateNotice->layOut (getLocalBounds(), updateChip.getBounds(), (float) s);

    // 10. The knob bar, a little larger than the strip so its glow can fade out.
    knobBar.scale = (float) s;
    {
        // Grown by a fixed 26 px on every side, not scaled. layoutR2Row measures the dividers and
        // band from this new origin, so these bounds must be set before that call.
        const auto grown = stripArea.expanded (26);
        knobBar.setBounds (grown.getX(), grown.getY(), juce::jmax (0, grown.getWidth()),
                           juce::jmax (0, grown.getHeight()));
    }
    // Cleared here because layoutR2Row only appends.
    knobBar.dividers.clear();

    // 11. The knob row.
    const auto rowInset = rnd (6 * s);
    // The row keeps 6·s clear at the top and bottom of the strip; its height is floored at 0.
    layoutR2Row (stripArea.getY() + rowInset, juce::jmax (0, stripArea.getHeight() - 2 * rowInset));
    knobBar.repaint();
}

// Reads uiScale and knobBar's position, so resized must have set both first.
void CompressorAudioProcessorEditor::layoutR2Row (int rowTop, int rowHeight)
{
    const auto s = (double) uiScale;
    const auto W = getWidth();
    const auto m16 = rnd (16 * s);

    // knob() wraps a named control from getKnob. The third field marks the ratio selector, which
    // only the default mode places.
    const auto knob = [this] (const char* id, bool hero = false) {
        return RowEntry{ getKnob (id), hero, false };
    };
    const RowEntry selector{ &ratioSelector, false, true };
    std::vector<std::vector<RowEntry>> groups;

    // Each mode lists its groups left to right; a group holding a single hero is centred on the
    // editor below.
    switch (laidOutMode)
    {
        case compui::opto:
            groups = { { knob ("input") },
                       { knob ("peakReduction", true) },
                       { knob ("mix"), knob ("output") } };
            break;
        case compui::tube:
            groups = { { knob ("input") },
                       { knob ("threshold", true), knob ("ratio"), knob ("attack"), knob ("release") },
                       { knob ("mix"), knob ("output") } };
            break;
        case compui::clean:
            groups = { { knob ("input") },
                       { knob ("threshold", true), knob ("ratio"), knob ("knee"), knob ("attack"),
                         knob ("release") },
                       { knob ("mix"), knob ("output") } };
            break;
        default:
            groups = { { knob ("input", true), knob ("attack"), knob ("release"), selector },
                       { knob ("mix"), knob ("output") } };
            break;
    }

    // A hero counts 1.4 units of width, the selector 0.6, and every other knob 1.0.
    const auto weightOf = [] (const RowEntry& e) { return e.hero ? 1.4 : (e.selector ? 0.6 : 1.0); };
    const auto groupWeight = [&] (const std::vector<RowEntry>& group)
    {
        auto sum = 0.0;
        for (const auto& e : group)
            sum += weightOf (e);
        return sum;
    };

    // 1. Total width in units: the weights plus a 0.4 gap between groups.
    auto G = 0.4 * (double) (groups.size() - 1);
    // For the opto groups, 0.4 · 2 for the gaps plus 1 + 1.4 + 2 gives G = 5.2.
    for (const auto& group : groups)
        G += groupWeight (group);

    // 2. Unit width, limited so the knobs never grow beyond their art.
    const auto a = (unsigned) juce::jmax (0, W - 2 * m16);
    // c is the editor's centre line, from the available width halved in whole pixels. u is capped
    // at 118·s, so on a wide editor the row is narrower than the strip. At W = 1000 and s = 1: a =
    // 968, c = 500, u = min(186.2, 118) = 118.
    const auto c = (double) m16 + (double) (a / 2u);
    const auto u = juce::jmin ((double) a / G, 118.0 * s);

    // 3. The row is centred, unless a group is a lone hero: then that hero is.
    auto x = c - G * u / 2.0;
    // x starts where the whole row is centred: 500 − 5.2 · 118 / 2 = 193.2 in the opto example.
    auto earlier = 0.0;

    for (const auto& group : groups)
    {
        // earlier holds the units of all groups before this one, gaps included, so x = c −
        // (earlier + 0.7)·u puts the hero's centre, 0.7 units into its group, on c. For opto, x =
        // 500 − 2.1 · 118 = 252.2 and the peakReduction knob is centred at 500. If two groups
        // qualify, the later one decides.
        if (group.size() == 1 && group.front().hero)
            x = c - (0.7 + earlier) * u;

        earlier += groupWeight (group) + 0.4;
    }

    // 4 and 5. Place the entries; a divider between groups sits midway between
    // the neighbouring arts.
    const auto artHalfWidth = [s] (const RowEntry& e)
    { return (e.hero ? 61.0 : (e.selector ? 16.0 : 46.0)) * s; };
    // artHalfWidth gives half the width of each entry's drawn art, which is independent of its
    // slot width, so the dividers fall in the visible gap between arts.
    auto previousArtRight = 0.0;

    for (size_t gi = 0; gi < groups.size(); ++gi)
    {
        if (gi > 0)
            x += 0.4 * u;

        for (size_t ei = 0; ei < groups[gi].size(); ++ei)
        {
            const auto& e = groups[gi][ei];
            const auto width = weightOf (e) * u;
            const auto centre = x + width / 2.0;

            // A divider comes before the first entry of every group except the first. It sits
            // halfway between the previous art's right edge and this one's left edge and is stored
            // relative to knobBar. In the opto example (357.2 + 439) / 2 = 398.1, which is 410.1
            // in knobBar's coordinates because the bar starts at x = −12.
            if (gi > 0 && ei == 0)
            {
                const auto artLeft = centre - artHalfWidth (e);
                knobBar.dividers.push_back ((float) ((previousArtRight + artLeft) / 2.0 - knobBar.getX()));
            }

            e.control->setBounds (rnd (x), rowTop, rnd (width), rowHeight);

            if (e.selector)
                ratioSelector.setScale ((float) s);

            previousArtRight = centre + artHalfWidth (e);
            x += width;
        }
    }

    // 6. The band the dividers span.
    const auto yc = rowTop + 23.0 * s + (rowHeight - 42.0 * s) / 2.0 - knobBar.getY();
    // yc is the band's centre in knobBar's coordinates: 23·s below the row's top, plus half of
    // what the row has beyond 42·s. The band reaches 32·s to either side of it.
    knobBar.bandTop = (float) (yc - 32.0 * s);
    knobBar.bandBottom = (float) juce::jmax (yc - 32.0 * s, yc + 32.0 * s);
}
