/*  Renders the skin's contact sheet: every knob size at five positions, resting
    and hovered, in each mode's light colour, at one and at two device pixels
    per point, then some knob states and rows of lit words. The sheet is for
    eyes, not for tests: it is how the art and its compositing are reviewed.

    Usage: morvane-contact-sheet <output.png>
*/

#include "norra6/glass/BrandFont.h"
#include "norra6/glass/Palette.h"
#include "skin/Art.h"
#include "skin/Draw.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The knob sweeps 0.8 of a turn, about 288 degrees. Every knob2 call on the sheet uses this same
// pair of angles.
constexpr float startAngle = 3.769911527633667f; // 2 pi x 0.6
constexpr float endAngle = 8.796459197998047f;   // 2 pi x 1.4

struct ModeLight
{
    const char* name;
    juce::Colour colour;
};

// Order matters: drawStates takes entry 0 as the FET light, and drawWords indexes words by row and
// uses (row + 1) % 4 as the next word.
const ModeLight modeLights[] = { { "FET", juce::Colour (0xffff4a2b) },
                                 { "OPTO", juce::Colour (0xfff2c14e) },
                                 { "TUBE", juce::Colour (0xffff9d45) },
                                 { "CLEAN", juce::Colour (0xff6bd9ff) } };

const float positions[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };

struct KnobSize
{
    const char* name;
    float cell;
};

// Entry 0 must stay the largest. drawStates uses its cell as the width of every state column, and
// sectionWidth takes the widest block.
const KnobSize knobSizes[] = { { "hero", 150.0f }, { "secondary", 116.0f }, { "small", 80.0f } };

constexpr float labelWidth = 92.0f;
constexpr float headerHeight = 22.0f;
constexpr float margin = 16.0f;

void caption (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
              juce::Justification justification, bool bright = false)
{
    g.setColour (bright ? norra6::glass::textHi : norra6::glass::textDim);
    g.setFont (norra6::brandFont (bright ? 13.0f : 11.0f, bright));
    g.drawText (text, area, justification, true);
}

float blockWidth (const KnobSize& size)
{
    // A label column plus ten cells, five resting and five hovered. For hero: 92 + 10 x 150 = 1592
    // points.
    return labelWidth + 10.0f * size.cell;
}
float blockHeight (const KnobSize& size)
{
    // Two caption rows, the group titles and the position labels, above one row per mode light.
    // For hero: 44 + 4 x 150 = 644.
    return headerHeight * 2.0f + 4.0f * size.cell;
}

// One size: four light rows; five positions resting, then five hovered.
float drawSizeBlock (juce::Graphics& g, const KnobSize& size, float top)
{
    caption (g, juce::String ("knob_") + size.name, { margin, top, 300.0f, headerHeight },
             juce::Justification::centredLeft, true);

    const auto columnsLeft = margin + labelWidth;

    for (int hovered = 0; hovered < 2; ++hovered)
    {
        // The hovered group starts five cells to the right of the resting group and lies flush
        // against it.
        const auto groupLeft = columnsLeft + (float) hovered * 5.0f * size.cell;
        caption (g, hovered ? "hovered" : "resting", { groupLeft, top, 5.0f * size.cell, headerHeight },
                 juce::Justification::centred);

        // Each position label shows two decimals, so 0.25 reads "0.25" and 0 reads "0.00".
        for (int i = 0; i < 5; ++i)
            caption (g, juce::String (positions[i], 2),
                     { groupLeft + (float) i * size.cell, top + headerHeight, size.cell, headerHeight },
                     juce::Justification::centred);
    }

    auto y = top + 2.0f * headerHeight;

    for (const auto& light : modeLights)
    {
        caption (g, light.name, { margin, y, labelWidth, size.cell }, juce::Justification::centredLeft);

        for (int hovered = 0; hovered < 2; ++hovered)
            for (int i = 0; i < 5; ++i)
            {
                const juce::Rectangle<float> cell{
                    columnsLeft + ((float) hovered * 5.0f + (float) i) * size.cell, y, size.cell, size.cell
                };
                // The arguments after the colour follow the same order as the State fields in
                // drawStates: enabled, hover, focused, a scale of 1, bipolar. Only hover changes
                // here, 0 or 1.
                morskin::draw::knob2 (g, cell, positions[i], startAngle, endAngle, size.name, light.colour,
                                      true, hovered ? 1.0f : 0.0f, false, 1.0f, false);
            }

        y += size.cell;
    }

    // Equal to the distance y moved, since four light rows of one cell each follow the two caption
    // rows.
    return blockHeight (size);
}

// States that the grid above does not show, in the FET light.
float drawStates (juce::Graphics& g, float top)
{
    struct State
    {
        const char* label;
        float position;
        bool enabled;
        float hover;
        bool focused;
        bool bipolar;
    };

    const State states[] = {
        { "disabled", 0.6f, false, 1.0f, false, false },   { "focused", 0.6f, true, 0.0f, true, false },
        { "bipolar 0.5", 0.5f, true, 0.0f, false, true },  { "bipolar 0.2", 0.2f, true, 0.0f, false, true },
        { "bipolar 0.8", 0.8f, true, 0.55f, false, true }, { "hover 0.55", 0.4f, true, 0.55f, false, false }
    };

    caption (g, "states (FET light)", { margin, top, 300.0f, headerHeight }, juce::Justification::centredLeft,
             true);

    const auto columnsLeft = margin + labelWidth;
    // Every column is a hero cell wide, so the six states line up under their labels for all
    // sizes; smaller knobs sit centred in the wider column.
    const auto heroCell = knobSizes[0].cell;

    for (int i = 0; i < (int) std::size (states); ++i)
        caption (g, states[i].label,
                 { columnsLeft + (float) i * heroCell, top + headerHeight, heroCell, headerHeight },
                 juce::Justification::centred);

    // One row per size, each knob centred in a column as wide as a hero cell.
    auto y = top + 2.0f * headerHeight;

    for (const auto& size : knobSizes)
    {
        caption (g, size.name, { margin, y, labelWidth, size.cell }, juce::Justification::centredLeft);

        for (int i = 0; i < (int) std::size (states); ++i)
        {
            const auto& s = states[i];
            const auto cell =
                juce::Rectangle<float> (size.cell, size.cell)
                    .withCentre ({ columnsLeft + ((float) i + 0.5f) * heroCell, y + size.cell * 0.5f });
            morskin::draw::knob2 (g, cell, s.position, startAngle, endAngle, size.name, modeLights[0].colour,
                                  s.enabled, s.hover, s.focused, 1.0f, s.bipolar);
        }

        y += size.cell;
    }

    // Two caption rows plus one row per size: 44 + 150 + 116 + 80 = 390 points.
    return y - top;
}

// Word rows as the mode selector shows them: one word lit per row, in its light.
float drawWords (juce::Graphics& g, float top)
{
    caption (g, "lit words", { margin, top, 300.0f, headerHeight }, juce::Justification::centredLeft, true);

    // One font for every word cell, with extra kerning.
    const auto font = norra6::brandFont (12.5f, false).withExtraKerningFactor (0.1f);
    auto y = top + headerHeight;
    constexpr float wordWidth = 78.0f;
    constexpr float rowHeight = 30.0f;

    for (int row = 0; row < 4; ++row)
    {
        caption (g, modeLights[row].name, { margin, y, labelWidth, rowHeight },
                 juce::Justification::centredLeft);

        for (int word = 0; word < 4; ++word)
        {
            const juce::Rectangle<float> cell{ margin + labelWidth + (float) word * wordWidth, y, wordWidth,
                                               rowHeight };
            // Per row, the word matching the row gets the first level 1 and the following word
            // gets the second level 1. Row 3 lights CLEAN and gives the second level to FET,
            // because (3 + 1) % 4 wraps to 0.
            morskin::draw::litWord (g, modeLights[word].name, cell, font, juce::Justification::centred,
                                    modeLights[row].colour, word == row ? 1.0f : 0.0f,
                                    word == (row + 1) % 4 ? 1.0f : 0.0f, true, 1.0f, false, true, false);
        }

        // The same row stacked, with side marks, and disabled on the right.
        for (int word = 0; word < 4; ++word)
        {
            // The second group starts after the first group's four words and a 40-point gap.
            const juce::Rectangle<float> cell{ margin + labelWidth + 4.0f * wordWidth + 40.0f +
                                                   (float) word * wordWidth,
                                               y, wordWidth, rowHeight };
            morskin::draw::litWord (g, modeLights[word].name, cell, font, juce::Justification::centredLeft,
                                    modeLights[row].colour, word == row ? 1.0f : 0.0f, 0.0f, true, 1.0f, true,
                                    true, false);

            // The third group sits the same distance further right: four word widths plus 40
            // points.
            const auto off = cell.translated (4.0f * wordWidth + 40.0f, 0.0f);
            morskin::draw::litWord (g, modeLights[word].name, off, font, juce::Justification::centred,
                                    modeLights[row].colour, word == row ? 1.0f : 0.0f, 0.0f, false, 1.0f,
                                    false, true, false);
        }

        y += rowHeight;
    }

    // The header plus four rows of 30 points: 142.
    return headerHeight + 4.0f * rowHeight;
}

// Everything at one density, in points; returns the height used.
float drawSection (juce::Graphics& g, const juce::String& title, float top)
{
    // The title row is 28 points high, and the blocks start at 36, leaving 8 points below it.
    caption (g, title, { margin, top, 800.0f, 28.0f }, juce::Justification::centredLeft, true);
    auto y = top + 36.0f;

    for (const auto& size : knobSizes)
        y += drawSizeBlock (g, size, y) + margin;

    y += drawStates (g, y) + margin;
    y += drawWords (g, y) + margin;
    return y - top;
}

float sectionWidth()
{
    auto w = 0.0f;

    for (const auto& size : knobSizes)
        w = juce::jmax (w, blockWidth (size));

    // Set by the widest block plus a margin on each side. With hero widest: 1592 + 32 = 1624
    // points.
    return w + 2.0f * margin;
}
} // namespace

int main (int argc, char** argv)
{
    // Sets up JUCE's GUI side for the process, which the fonts and image drawing below depend on.
    juce::ScopedJuceInitialiser_GUI juce;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: morvane-contact-sheet <output.png>\n");
        // Exit code 2 is kept for wrong usage; 1 means the art or the file could not be produced.
        return 2;
    }

    // A relative argument resolves against the working directory; an absolute one is used as
    // given.
    const juce::File output =
        juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));

    auto& art = morskin::Art::instance();
    art.loadContract (morskin::Look::r2);

    // Only the hero asset is checked, as a sign that the contract loaded at all.
    if (!art.asset ("knob_hero").valid)
    {
        std::fprintf (stderr, "the embedded skin contract has no knob_hero\n");
        return 1;
    }

    // Measure one section in points on a scratch image, then lay out the sheet:
    // the section at one device pixel per point, then again at two.
    float sectionHeight = 0.0f;
    {
        // A 1x1 image clips nearly all drawing; the pass only collects the height that drawSection
        // returns, with an empty title.
        juce::Image scratch (juce::Image::ARGB, 1, 1, true);
        juce::Graphics g (scratch);
        sectionHeight = drawSection (g, {}, 0.0f);
    }

    // Twice the section width leaves room for the copy drawn at two device pixels per point.
    const auto width = juce::roundToInt (2.0f * sectionWidth());
    // Three section heights: one for the first copy and two for the doubled copy below it.
    const auto height = juce::roundToInt (3.0f * sectionHeight);

    // A software image keeps the pixels in memory for the PNG writer.
    juce::Image sheet (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (norra6::glass::glassBg);

        drawSection (g, "1 device pixel per point", 0.0f);

        juce::Graphics::ScopedSaveState saved (g);
        // The translation is applied after the scale, so the offset is not doubled. The second
        // copy starts exactly one section height down, right below the first.
        g.addTransform (juce::AffineTransform::scale (2.0f).translated (0.0f, sectionHeight));
        drawSection (g, "2 device pixels per point", 0.0f);
    }

    output.getParentDirectory().createDirectory();
    // The PNG is written to a sibling .tmp file and then moved, so a failed write never leaves a
    // partial file under the output name.
    const auto temp = output.getSiblingFile (output.getFileName() + ".tmp");
    temp.deleteFile();

    {
        // The inner scope closes the stream before the move.
        juce::FileOutputStream stream (temp);

        if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream (sheet, stream))
        {
            std::fprintf (stderr, "could not write %s\n", temp.getFullPathName().toRawUTF8());
            return 1;
        }
    }

    if (!temp.moveFileTo (output))
    {
        std::fprintf (stderr, "could not move the sheet to %s\n", output.getFullPathName().toRawUTF8());
        return 1;
    }

    // Reports the final path and the pixel size of the sheet.
    std::printf ("%s (%d x %d)\n", output.getFullPathName().toRawUTF8(), width, height);
    return 0;
}
