/*  Renders the interface kit's widgets as the editor will show them, for eyes
    rather than tests: a level meter frame by frame through two hits, the mode
    and ratio word rows in each mode's light, the keyboard shortcut sheet and
    tooltip bubbles. Real components, painted at two device pixels per point.

    Usage: morvane-kit-sheet <output-folder>
    Writes meter-motion.png, word-rows.png, shortcut-sheet.png and tooltips.png.
*/

#include "plugin/PluginProcessor.h"
#include "norra6/glass/BrandFont.h"
#include "norra6/glass/FlatMeter.h"
#include "norra6/glass/Palette.h"
#include "norra6/ui/GlassTooltipWindow.h"
#include "norra6/ui/ShortcutSheet.h"
#include "skin/WordRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Every image is allocated at this many device pixels per point, and Canvas scales its context by
// the same factor so all drawing code works in points; a 1000 x 640 canvas becomes a 2000 x 1280
// image.
constexpr float pixelsPerPoint = 2.0f;

// Index 0 to 3 lines up with the plain values given to the mode parameter in renderWordRows and
// with keys '1' to '4' in exampleShortcuts.
struct ModeLight
{
    const char* name;
    juce::Colour colour;
};

const ModeLight modeLights[] = { { "FET", juce::Colour (0xffff4a2b) },
                                 { "OPTO", juce::Colour (0xfff2c14e) },
                                 { "TUBE", juce::Colour (0xffff9d45) },
                                 { "CLEAN", juce::Colour (0xff6bd9ff) } };

/** An image of `width` x `height` points on the editor's field colour, and a
    context that draws into it in points.
*/
struct Canvas
{
    // The pixel size is rounded after scaling, and g is built on image, so image must stay
    // declared before g: members initialise in declaration order.
    Canvas (int width, int height)
        : image (juce::Image::ARGB, juce::roundToInt ((float) width * pixelsPerPoint),
                 juce::roundToInt ((float) height * pixelsPerPoint), true, juce::SoftwareImageType()),
          g (image)
    {
        g.addTransform (juce::AffineTransform::scale (pixelsPerPoint));
        g.fillAll (norra6::glass::field);
    }

    // The saved state undoes the translation after each component, so offsets from successive
    // calls never add up; true makes the component's own alpha ignored.
    void paint (juce::Component& component, juce::Point<float> at)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::translation (at));
        component.paintEntireComponent (g, true);
    }

    // Bright captions are 13-point titles in the high text colour, the rest 11-point dim labels;
    // text too long for its area is cut short with an ellipsis.
    void caption (const juce::String& text, juce::Rectangle<float> area, bool bright = false,
                  juce::Justification justification = juce::Justification::centredLeft)
    {
        g.setColour (bright ? norra6::glass::textHi : norra6::glass::textDim);
        g.setFont (norra6::brandFont (bright ? 13.0f : 11.0f, bright));
        g.drawText (text, area, justification, true);
    }

    // The old file is deleted first because a FileOutputStream on an existing file writes after
    // its end; false means the file could not be opened or the PNG could not be written.
    bool save (const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    juce::Image image;
    juce::Graphics g;
};

// A drum-like level: a hit every 30 frames (at 60 frames a second), decaying
// in between, its RMS 11 dB under the peak and slower.
std::pair<float, float> levelsAt (int frame)
{
    // Frame 0 gives a peak of -3 dB and an RMS of -14 dB; frame 29 gives -34.9 and -27.05; frame
    // 30 starts the next hit, and from frame 60 both sit at -100 dB.
    const auto sinceHit = frame % 30;
    const auto peak = -3.0f - 1.1f * (float) sinceHit;
    const auto rms = -14.0f - 0.45f * (float) sinceHit;
    return { frame < 60 ? peak : -100.0f, frame < 60 ? rms : -100.0f };
}

bool renderMeter (const juce::File& file)
{
    // The list must ascend: the feeding loop only moves forward, so a smaller entry would be
    // painted with no new frames; snapshot n has seen frames 0 to n-1.
    const int snapshots[] = { 1, 2, 3, 5, 8, 12, 20, 25, 26, 30, 31, 34, 45, 60, 61, 70, 90, 120, 160 };
    constexpr int meterW = 40, meterH = 200, pitch = 50, margin = 16, top = 40;

    // With 19 snapshots this is 32 + 950 + 120 = 1102 points wide and 300 high.
    Canvas canvas (margin * 2 + pitch * (int) std::size (snapshots) + 120, top + meterH + 60);
    canvas.caption ("FlatMeter, frame by frame: hits at frames 1 and 31, then silence from frame 61",
                    { (float) margin, 8.0f, 900.0f, 20.0f }, true);

    norra6::glass::FlatMeter meter ("IN");
    meter.setShowScale (true);
    meter.setSize (meterW, meterH);

    int frame = 0;

    for (int i = 0; i < (int) std::size (snapshots); ++i)
    {
        // Only frames not yet fed are given, so the meter's own state carries from one snapshot to
        // the next.
        while (frame < snapshots[i])
        {
            const auto [peak, rms] = levelsAt (frame);
            meter.setLevels (peak, rms);
            ++frame;
        }

        // Meters step 50 points apart: 16, 66, 116 and so on.
        const auto x = (float) (margin + i * pitch);
        canvas.paint (meter, { x, (float) top });
        canvas.caption (juce::String (snapshots[i]), { x, (float) (top + meterH + 6), (float) meterW, 14.0f },
                        false, juce::Justification::centred);
    }

    // The same meter without its scale and tinted toward the FET light, as
    // the editor tints its meters toward its own colour.
    norra6::glass::FlatMeter plain ("OUT");
    plain.setSize (meterW, meterH);
    plain.setBarColour (
        norra6::glass::FlatMeter::tintToward (norra6::glass::meterHi, modeLights[0].colour, 0.25f));

    // The same levels are fed twelve times, not once, before the plain meter is painted.
    for (int f = 0; f < 12; ++f)
        plain.setLevels (-8.0f, -16.0f);

    // After the 19 snapshots this is 16 + 950 + 40 = 1006; the caption box starts 30 points left
    // of it and is 60 points wider, so it is centred under the 40-point meter.
    const auto x = (float) (margin + (int) std::size (snapshots) * pitch + 40);
    canvas.paint (plain, { x, (float) top });
    canvas.caption ("tinted 25 % to FET",
                    { x - 30.0f, (float) (top + meterH + 6), (float) meterW + 60.0f, 14.0f }, false,
                    juce::Justification::centred);
    canvas.caption ("frame", { (float) margin, (float) (top + meterH + 24), 100.0f, 14.0f });
    return canvas.save (file);
}

bool renderWordRows (const juce::File& file)
{
    // The rows are bound to real parameters of a processor, so the lit word follows the values set
    // in the loop below; both IDs must exist, as the references are taken unchecked.
    CompressorAudioProcessor processor;
    auto& mode = *processor.apvts.getParameter ("mode");
    auto& ratio = *processor.apvts.getParameter ("fetRatio");

    const juce::StringArray modeWords{ "FET", "OPTO", "TUBE", "CLEAN" };
    const juce::StringArray ratioWords{ "4", "8", "12", "20", "ALL" };
    const juce::StringArray ratioCaptions{ "4:1", "8:1", "12:1", "20:1", "ALL" };

    constexpr int labelW = 70, lineW = 300, lineH = 34, stackW = 90, stackH = 190, rowPitch = 210,
                  margin = 16;
    // 32 + 70 + 460 * 2 = 1022 points wide and 60 + 840 = 900 high.
    Canvas canvas (margin * 2 + labelW + (lineW + 30 + stackW + 40) * 2, 60 + rowPitch * 4);
    canvas.caption ("WordRow: mode (line) and FET ratio (stacked, with caption) in each light; "
                    "right: the next word hovered, the ratio row disabled",
                    { (float) margin, 8.0f, 900.0f, 20.0f }, true);

    for (int i = 0; i < 4; ++i)
    {
        const auto& light = modeLights[i];
        const auto y = 44.0f + (float) (i * rowPitch);
        canvas.caption (light.name, { (float) margin, y, (float) labelW, (float) lineH });

        mode.setValueNotifyingHost (mode.convertTo0to1 ((float) i));
        // The ratio index (i + 2) % 5 lights a different word per mode: FET gets 12, OPTO 20, TUBE
        // ALL and CLEAN 4.
        ratio.setValueNotifyingHost (ratio.convertTo0to1 ((float) ((i + 2) % 5)));

        for (int variant = 0; variant < 2; ++variant)
        {
            // The second variant sits one column block, 460 points, to the right of the first.
            const auto x0 = (float) (margin + labelW + variant * (lineW + 30 + stackW + 40));

            // New rows are built in each pass, so each starts with no hover and enabled.
            morskin::WordRow line (mode, modeWords, "Mode", false, {});
            line.setLightColour (light.colour);
            line.setSize (lineW, lineH);

            morskin::WordRow stack (ratio, ratioWords, "RATIO", true, ratioCaptions);
            stack.setLightColour (light.colour);
            stack.setSize (stackW, stackH);

            // The parent is declared after stack and so is destroyed first; disabling it makes
            // stack report itself disabled, since a component's enabled state follows its parents.
            juce::Component disabledParent;

            if (variant == 1)
            {
                // Hover over the word after the lit one; the stacked row
                // disabled, as when its character has no ratio.
                line.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                                  line.cellFor ((i + 1) % 4).getCentre(), {}, 1.0f, 0.0f,
                                                  0.0f, 0.0f, 0.0f, &line, &line, juce::Time(), {},
                                                  juce::Time(), 1, false));
                // For CLEAN, (3 + 1) % 4 wraps the hover round to FET.
                disabledParent.setSize (stackW, stackH);
                disabledParent.addAndMakeVisible (stack);
                disabledParent.setEnabled (false);
            }

            canvas.paint (line, { x0, y });
            canvas.paint (stack, { x0 + (float) lineW + 30.0f, y });
        }
    }

    return canvas.save (file);
}

// section is assigned before each group of add calls; keyed entries get a no-op action, text-only
// entries an empty key and action.
norra6::ui::ShortcutSet exampleShortcuts()
{
    norra6::ui::ShortcutSet set;
    set.section = "CONTROLS";
    set.add ({}, "Drag", "Adjust", {});
    set.add ({}, "SHIFT + drag", "Fine adjust, 10x finer", {});
    set.add ({}, "Wheel", "Step on the parameter grid", {});
    set.add ({}, "SHIFT + wheel", "Fine steps", {});
    set.add ({}, "Double-click", "Reset to default; value box: type an exact value", {});
    set.add ({}, "CTRL + click", "Reset to default", {});
    set.add ({}, "ARROWS", "Nudge one grid step; SHIFT = fine", {});

    set.section = "MORVANE COMPRESSOR";
    const auto noop = [] {};

    // '1' + i gives keys 1 to 4, in the order of modeLights.
    for (int i = 0; i < 4; ++i)
        set.add (juce::KeyPress ('1' + i), juce::String (modeLights[i].name) + " character", noop);

    set.add (juce::KeyPress ('b'), "Toggle bypass", noop);
    set.add ({}, "Drag threshold line",
             "Set threshold on the display (TUBE / CLEAN, while the line is on scale)", {});
    set.add ({}, "SHIFT + drag the line", "Fine threshold, 0.25x; detents off", {});
    set.add ({}, "Wheel over the line", "Threshold in 1.0 dB steps; SHIFT = 0.1 dB", {});
    set.add ({}, "Wheel over MODE or RATIO", "Step the selector", {});
    set.add ({}, "?", "Open this shortcut sheet", {});
    // A command and shift chord with no text character.
    set.add (juce::KeyPress ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier, 0),
             "A modified key, as the set labels it", noop);
    return set;
}

bool renderShortcutSheet (const juce::File& file)
{
    // The sheet over a stand-in editor at its opening size, with something
    // under the dimmed surround.
    struct Backdrop : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (norra6::glass::field);
            g.setColour (norra6::glass::chip);

            // Eight chips 90 points wide at a 120-point pitch from x 40; the last ends at 970,
            // inside the 1000-point backdrop.
            for (int i = 0; i < 8; ++i)
                g.fillRoundedRectangle (
                    juce::Rectangle<float> (40.0f + (float) i * 120.0f, 80.0f, 90.0f, 460.0f), 8.0f);

            g.setColour (norra6::glass::textMid);
            g.setFont (norra6::brandFont (20.0f, true));
            g.drawText ("MORVANE COMPRESSOR", juce::Rectangle<float> (40.0f, 20.0f, 600.0f, 40.0f),
                        juce::Justification::centredLeft);
        }
    } editor;

    editor.setSize (1000, 640);
    // Declared after editor, so the sheet is destroyed before the component it was shown over.
    std::unique_ptr<norra6::ui::ShortcutSheet> sheet;
    norra6::ui::ShortcutSheet::show (editor, sheet, exampleShortcuts());

    Canvas canvas (1000, 640);
    // Only the editor is painted; paintEntireComponent draws its child components along with it.
    canvas.paint (editor, {});
    return canvas.save (file);
}

bool renderTooltips (const juce::File& file)
{
    // The separator between a tip's title and its text is built from UTF-8 bytes.
    const juce::String dash (juce::CharPointer_UTF8 (" \xe2\x80\x94 "));

    struct Tip
    {
        juce::String text;
        juce::Point<int> pointer;
    };

    // One pointer near each corner of the editor, so every direction the bubble can open in is
    // shown.
    const Tip tips[] = {
        { "INPUT" + dash +
              "Gain before the detector and the colour stage. Drag, or double-click to type a value "
              "such as -3 dB.",
          { 120, 90 } },
        { "RATIO" + dash + "FET ratio: 4:1, 8:1, 12:1, 20:1 or ALL buttons in.", { 860, 100 } },
        { "A tooltip without a title, in the regular style only.", { 130, 520 } },
        { "THRESHOLD" + dash +
              "Level above which the compressor works. Drag the line on the display in TUBE and "
              "CLEAN; SHIFT for fine steps.",
          { 880, 540 } },
    };

    Canvas canvas (1000, 640);
    canvas.caption (
        "GlassTooltipWindow over a 1000 x 640 editor: the bubble opens away from the nearer edges",
        { 16.0f, 8.0f, 900.0f, 20.0f }, true);

    norra6::ui::GlassTooltipLookAndFeel laf;
    const juce::Rectangle<int> editor{ 0, 0, 1000, 640 };

    for (const auto& tip : tips)
    {
        // Bounds come from the look-and-feel against a plain rectangle; no tooltip window or
        // editor is ever created.
        const auto bounds = laf.getTooltipBounds (tip.text, tip.pointer, editor);
        {
            juce::Graphics::ScopedSaveState saved (canvas.g);
            // The origin moves so drawTooltip can draw from 0,0 of its bounds; the saved state
            // restores canvas coordinates before the cross is drawn.
            canvas.g.setOrigin (bounds.getPosition());
            laf.drawTooltip (canvas.g, tip.text, bounds.getWidth(), bounds.getHeight());
        }

        // The pointer, as a small cross.
        canvas.g.setColour (norra6::glass::textDim);
        const auto p = tip.pointer.toFloat();
        // Two 12-point strokes centred on the pointer.
        canvas.g.drawLine (p.x - 6.0f, p.y, p.x + 6.0f, p.y, 1.0f);
        canvas.g.drawLine (p.x, p.y - 6.0f, p.x, p.y + 6.0f, 1.0f);
    }

    return canvas.save (file);
}
} // namespace

int main (int argc, char** argv)
{
    // A wrong argument count exits with 2, a failure while writing with 1.
    if (argc != 2)
    {
        std::cerr << "usage: morvane-kit-sheet <output-folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // createDirectory also succeeds when the folder already exists.
    if (!folder.createDirectory().wasOk())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Each entry pairs an output name with its render function.
    struct Sheet
    {
        const char* name;
        bool (*render) (const juce::File&);
    };

    int failures = 0;

    // A failed sheet does not stop the loop, so every sheet is tried and each failure counted.
    for (const auto& sheet :
         { Sheet{ "meter-motion.png", renderMeter }, Sheet{ "word-rows.png", renderWordRows },
           Sheet{ "shortcut-sheet.png", renderShortcutSheet }, Sheet{ "tooltips.png", renderTooltips } })
    {
        const auto file = folder.getChildFile (sheet.name);

        if (sheet.render (file))
        {
            // Written paths go to stdout, failures to stderr.
            std::cout << file.getFullPathName() << "\n";
        }
        else
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            ++failures;
        }
    }

    return failures == 0 ? 0 : 1;
}
