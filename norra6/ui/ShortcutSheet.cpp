/*
 * Draws a card over the dimmed editor that lists shortcut rows, and sizes the card to its content.
 * show creates the sheet once in a holder the caller owns, copies the rows into the inner list and
 * lays it out. resized derives the card, the viewport and the key column from contentHeightFor and
 * keyLabelWidth, which must follow the spacing that ListComponent::paint draws with. A click
 * outside the card and a bare Escape both end in close.
 */
#include "norra6/ui/ShortcutSheet.h"

#include "norra6/glass/BrandFont.h"
#include "norra6/glass/Palette.h"

namespace norra6::ui
{
namespace
{
juce::Font kerned (float height, bool bold, float kerning)
{
    auto font = brandFont (height, bold);
    font.setExtraKerningFactor (kerning);
    return font;
}

juce::StringArray tokensOf (const juce::String& keys)
{
    // Split at single spaces, keeping empty tokens: no quoting, no trimming.
    juce::StringArray tokens;
    tokens.addTokens (keys, " ", {});
    return tokens;
}

float keyLabelWidth (const juce::String& keys)
{
    float sum = 0.0f;

    for (const auto& token : tokensOf (keys))
    {
        // Mirrors the advance in ListComponent::paint: a word takes its text width, and a cap
        // takes its text width plus 12. Each token then adds 4 more. Example: "CTRL Z" is
        // width(CTRL)+16 plus width(Z)+16.
        const auto width = ShortcutSheet::isWordToken (token)
                               ? ShortcutSheet::wordFont().getStringWidthFloat (token)
                               : ShortcutSheet::keyCapFont().getStringWidthFloat (token) + 12.0f;
        sum += width + 4.0f;
    }

    return sum;
}
} // namespace

juce::Font ShortcutSheet::keyCapFont()
{
    return kerned (9.5f, true, 0.08f);
}

juce::Font ShortcutSheet::wordFont()
{
    return brandFont (11.5f, false);
}

bool ShortcutSheet::isWordToken (const juce::String& token)
{
    // Labels from labelFor are upper-case, so every token becomes a cap. Any token with a
    // lower-case letter is drawn as plain text instead.
    return token.isEmpty() || token == "+" || token.containsAnyOf ("abcdefghijklmnopqrstuvwxyz");
}

int ShortcutSheet::contentHeightFor (const std::vector<ShortcutSet::Row>& rows)
{
    int y = 0;
    juce::String current;

    for (const auto& row : rows)
    {
        if (row.section != current)
        {
            current = row.section;
            // The first heading sits at 0 with no gap. Rows whose section is empty before any
            // named section get no heading. Example: sections A, A, B give 24+25+25+10+24+25 =
            // 133.
            y += y <= 0 ? headingHeight : headingGap + headingHeight;
        }

        y += rowHeight;
    }

    return y;
}

ShortcutSheet::ShortcutSheet()
{
    setTitle ("Keyboard shortcuts");
    setDescription ("The plugin's shortcut and gesture guide");
    setWantsKeyboardFocus (true);
    setTooltip (juce::String (juce::CharPointer_UTF8 (
        "KEYBOARD SHORTCUTS \xe2\x80\x94 gesture and key guide; Esc or click outside closes")));

    // Only the vertical bar is shown. The list is sized to the viewport's width, so nothing
    // scrolls sideways.
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (scrollBarThickness);

    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, glass::textFaint);
    bar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);

    // The list is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&list, false);
    addAndMakeVisible (viewport);
}

ShortcutSheet::~ShortcutSheet() = default;

void ShortcutSheet::show (juce::Component& parent, std::unique_ptr<ShortcutSheet>& holder,
                          const ShortcutSet& set)
{
    // The holder owns the sheet and the parent only hosts it as a child, so repeated calls reuse
    // one instance.
    if (holder == nullptr)
    {
        holder = std::make_unique<ShortcutSheet>();
        parent.addChildComponent (*holder);
    }

    auto& sheet = *holder;
    sheet.setBounds (0, 0, parent.getWidth(), parent.getHeight());
    sheet.list.rows = set.rows;

    // setBounds above laid out the old rows (or none), so the new rows need a fresh layout. A
    // sheet of zero width is skipped.
    if (sheet.getWidth() > 0)
        sheet.resized();

    sheet.setVisible (true);
    // Bringing the sheet to front and taking focus lets Escape reach keyPressed.
    sheet.toFront (true);
    sheet.grabKeyboardFocus();
}

void ShortcutSheet::close()
{
    setVisible (false);

    if (onClose)
        onClose();
}

void ShortcutSheet::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto content = contentHeightFor (list.rows);

    // Card width is the sheet width held within 340..680, less 60: a 1000-wide sheet gives 620, a
    // 300-wide one 280. Height is content plus 76, capped at 80% of the sheet. The floor of 97
    // leaves the viewport one 25-pixel row.
    const auto pw = juce::jlimit (340, 680, w) - 60;
    const auto ph = juce::jmax (juce::jmin (content + 76, (int) (0.8 * h)), 97);
    panel = { (w - pw) / 2, (h - ph) / 2, pw, ph };

    // Insets of 22 per side, 40 on top and 32 below (72 in all) leave room for the title and
    // footer drawn in paint.
    viewport.setBounds (panel.getX() + 22, panel.getY() + 40, pw - 44, ph - 72);

    float widest = 0.0f;

    for (const auto& row : list.rows)
        widest = juce::jmax (widest, keyLabelWidth (row.keys));

    // The key column fits the widest label but stays within 110..240 pixels.
    list.keyColumn = juce::jlimit (110, 240, (int) std::ceil (widest));
    // The list is as wide as the viewport minus its bar (at least 52, then less 2) and as tall as
    // the content plus 4, so scrolling starts only when the content is taller than the viewport.
    list.setBounds (list.getX(), list.getY(),
                    juce::jmax (viewport.getWidth() - viewport.getScrollBarThickness(), 52) - 2, content + 4);
    list.repaint();
}

void ShortcutSheet::paint (juce::Graphics& g)
{
    // Dims the whole parent, since the sheet covers it.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));

    const auto card = panel.toFloat();
    const auto x = card.getX();
    const auto y = card.getY();
    const auto w = card.getWidth();
    const auto h = card.getHeight();

    juce::Path shape;
    shape.addRoundedRectangle (card, 10.0f);

    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x80), 22, { 0, 8 })
        .drawForPath (g, shape);

    g.setGradientFill (juce::ColourGradient (glass::bar.brighter (0.05f).withAlpha ((juce::uint8) 0xfb),
                                             x + w / 2, y, glass::glassBg.withAlpha ((juce::uint8) 0xfb),
                                             x + w / 2, y + h, false));
    g.fillPath (shape);

    {
        // The highlight line is clipped to the rounded shape so it stays inside the corners.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        g.setColour (glass::textHi.withAlpha ((juce::uint8) 0x0e));
        g.fillRect (juce::Rectangle<float> (x + 6.0f, y + 0.8f, w - 12.0f, 1.0f));
    }

    g.setColour (glass::line);
    g.strokePath (shape, juce::PathStrokeType (1.0f));

    g.setColour (glass::textDim);
    g.setFont (kerned (11.0f, true, 0.22f));
    // The title box is clamped so a very short or narrow card gives an empty box rather than a
    // negative one.
    g.drawText ("KEYBOARD SHORTCUTS",
                juce::Rectangle<float> (x + 22.0f, y + 14.0f, juce::jmax (w - 44.0f, 0.0f),
                                        juce::jmin (juce::jmax (h, 14.0f), 40.0f) - 14.0f),
                juce::Justification::centredLeft, true);

    // The footer band is 32 high, or the whole card if shorter.
    const auto footer = juce::jmin (h, 32.0f);
    g.setColour (glass::textFaint);
    g.setFont (kerned (9.5f, true, 0.10f));
    g.drawText ("ESC OR CLICK OUTSIDE TO CLOSE",
                juce::Rectangle<float> (x + 22.0f, y + h - footer, juce::jmax (w - 44.0f, 0.0f),
                                        juce::jmax (footer - 14.0f, 0.0f)),
                juce::Justification::centredLeft, true);
}

void ShortcutSheet::ListComponent::paint (juce::Graphics& g)
{
    const auto lw = (float) getWidth();
    const auto headingFont = kerned (9.5f, true, 0.18f);
    const auto capFont = keyCapFont();
    const auto plainFont = wordFont();
    const auto descriptionFont = brandFont (13.0f, false);

    float y = 0.0f;
    juce::String current;

    for (const auto& row : rows)
    {
        if (row.section != current)
        {
            current = row.section;
            // Same spacing as contentHeightFor: the gap applies above every heading except one at
            // the very top.
            const auto t = y <= 0.0f ? y : y + (float) headingGap;
            const auto heading = current.toUpperCase();
            // The heading is capped at the list width. The rule after it fills what is left past a
            // gap of up to 8 pixels, and is skipped when no more than 1 pixel remains.
            const auto hw = juce::jmin (lw, headingFont.getStringWidthFloat (heading) + 2.0f);

            g.setColour (glass::textDim);
            g.setFont (headingFont);
            g.drawText (heading, juce::Rectangle<float> (0.0f, t, hw, (float) headingHeight),
                        juce::Justification::centredLeft, false);

            const auto gap = juce::jmin (lw - hw, 8.0f);

            if (lw - hw - gap > 1.0f)
            {
                g.setColour (glass::lineSoft);
                // At t + 11.5, the 1-pixel rule is centred in the 24-pixel heading.
                g.fillRect (juce::Rectangle<float> (hw + gap, t + 11.5f, lw - hw - gap, 1.0f));
            }

            y = t + (float) headingHeight;
        }

        float x = 0.0f;

        for (const auto& token : tokensOf (row.keys))
        {
            if (isWordToken (token))
            {
                const auto tw = plainFont.getStringWidthFloat (token);
                g.setColour (glass::textDim);
                g.setFont (plainFont);
                g.drawText (token, juce::Rectangle<float> (x, y, tw + 2.0f, (float) rowHeight),
                            juce::Justification::centredLeft, false);
                x += tw + 4.0f;
            }
            else
            {
                const auto cw = capFont.getStringWidthFloat (token) + 12.0f;
                // The 17-high cap sits 3.5 below the row top inside the 25-pixel row. Its outline
                // rectangle is inset half a pixel from the fill on each side.
                const juce::Rectangle<float> cap{ x, y + 3.5f, cw, 17.0f };

                g.setColour (glass::chip);
                g.fillRoundedRectangle (cap, 4.0f);
                g.setColour (glass::line);
                g.drawRoundedRectangle ({ x + 0.5f, y + 4.0f, juce::jmax (cw - 1.0f, 0.0f), 16.0f }, 4.0f,
                                        1.0f);
                g.setColour (glass::textMid);
                g.setFont (capFont);
                g.drawText (token, cap, juce::Justification::centred, false);
                // These advances must stay equal to keyLabelWidth's, or the computed key column
                // will not match what is drawn.
                x += cw + 4.0f;
            }
        }

        g.setColour (glass::textMid);
        g.setFont (descriptionFont);
        // Descriptions start at keyColumn + 14 whatever this row's keys measure, so all
        // descriptions line up.
        g.drawText (row.description,
                    juce::Rectangle<float> ((float) keyColumn + 14.0f, y,
                                            juce::jmax (lw - (float) keyColumn - 14.0f, 0.0f),
                                            (float) rowHeight),
                    juce::Justification::centredLeft, true);

        y += (float) rowHeight;
    }
}

void ShortcutSheet::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the viewport go to it, so only the card's margins and the dimmed surround reach
    // here. Both the position and panel are in sheet coordinates.
    if (!panel.contains (e.getPosition()))
        close();
}

bool ShortcutSheet::keyPressed (const juce::KeyPress& key)
{
    // Escape with any modifier held is declined, so it can be handled further up.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && !key.getModifiers().isAnyModifierKeyDown())
    {
        close();
        return true;
    }

    return false;
}

void ShortcutSheet::parentSizeChanged()
{
    // Keeps the sheet covering the parent as the parent resizes; the new bounds run resized.
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}
} // namespace norra6::ui
