/*
 * Draws a choice parameter as a row of words and turns clicks, wheel and arrow keys into new
 * parameter values. The ParameterAttachment is the only way in: its callback clamps the
 * parameter's value to a label index and repaints, and select hands a changed index back to it as
 * one complete gesture, so index is written only in that callback. cellFor sizes both the painted
 * words and the hit areas, so a click picks the word drawn under it. Wheel input carries a
 * trackpad remainder between events, dropped after a pause.
 */
#include "skin/WordRow.h"

#include "norra6/glass/BrandFont.h"
#include "skin/Draw.h"
#include "skin/LightMaths.h"

namespace morskin
{
namespace
{
// The title is drawn partly transparent, and the disabled caption is the caption colour at lower
// alpha.
const juce::Colour titleColour{ 0x9ee4dfd3 };
const juce::Colour captionColour{ 0xffede6d6 };
const juce::Colour captionDisabledColour{ 0x66ede6d6 };
const juce::Colour focusColour{ 0x80e4dfd3 };

// A trackpad step is this much wheel travel; a mouse notch of this size
// counts as one step.
constexpr float smoothStep = 0.06f;
constexpr float notchStep = 0.42f;

juce::Font kerned (float height, float kerning)
{
    auto font = norra6::brandFont (height, false);
    font.setExtraKerningFactor (kerning);
    return font;
}
} // namespace

WordRow::WordRow (juce::RangedAudioParameter& parameter, const juce::StringArray& wordLabels,
                  juce::String rowTitle, bool isStacked, const juce::StringArray& wordCaptions)
    : labels (wordLabels), title (std::move (rowTitle)), stacked (isStacked), captions (wordCaptions)
{
    setTitle (title);

    // An empty label list sets no description rather than an empty one.
    if (const auto joined = labels.joinIntoString (", "); joined.isNotEmpty())
        setDescription (joined);

    setWantsKeyboardFocus (true);

    attachment = std::make_unique<juce::ParameterAttachment> (
        parameter,
        [this] (float value)
        {
            // Rounds the plain value to the nearest index and clamps it to 0 .. n - 1; with no
            // labels the range is 0 .. 0.
            index = juce::jlimit (0, juce::jmax (labels.size() - 1, 0), (int) std::lroundf (value));
            repaint();
        });
    // Reads the parameter's current value now, so index matches it before the first paint.
    attachment->sendInitialUpdate();
}

WordRow::~WordRow() = default;

void WordRow::setScale (float newScale)
{
    if (scale != newScale)
    {
        scale = newScale;
        repaint();
    }
}

void WordRow::setLightColour (juce::Colour newLight)
{
    if (light != newLight)
    {
        light = newLight;
        repaint();
    }
}

bool WordRow::hasCaptions() const noexcept
{
    // Captions are used only with exactly one per label; a mismatched or empty list keeps the
    // caption band at zero height.
    return captions.size() == labels.size() && !labels.isEmpty();
}

bool WordRow::isDisabledInTree() const
{
    // Walks up through the parents, so a disabled enclosing component dims the words even while
    // this row is enabled.
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return true;

    return false;
}

float WordRow::titleBand() const
{
    return juce::jmin ((float) getHeight(), 22.0f * scale);
}

float WordRow::captionBand() const
{
    return hasCaptions() ? juce::jmin ((float) getHeight() - titleBand(), 30.0f * scale) : 0.0f;
}

juce::Rectangle<float> WordRow::cellFor (int i) const
{
    // n floors at 1 so an empty row divides by one, not zero.
    const auto n = (float) juce::jmax (labels.size(), 1);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (!stacked)
        return { (float) i * w / n, 0.0f, w / n, h };

    const auto t = titleBand();
    const auto rest = h - t - captionBand();
    const auto inner = juce::jmax (rest - 4.0f * scale, 0.0f);
    // Words share the height left under the title and above the caption, less a 4-unit margin,
    // each at most 21 units; spare height is split above and below. At scale 1, height 174, 3
    // labels, no captions: rest 152, inner 148, r 21, spare 85, so word 0 starts at 22 + 2 + 42.5
    // = 66.5.
    const auto r = juce::jmin (21.0f * scale, inner / n);
    const auto spare = inner - n * r;

    // Every cell is 26 units wide from 9 units left of centre, so the words' left-justified text
    // starts at the same x.
    return { w / 2.0f - 9.0f * scale, t + 2.0f * scale + spare / 2.0f + (float) i * r, 26.0f * scale, r };
}

juce::Rectangle<float> WordRow::hitAreaFor (int i) const
{
    const auto cell = cellFor (i);
    return stacked ? cell.expanded (10.0f * scale, 0.0f) : cell;
}

int WordRow::wordAt (juce::Point<float> position) const
{
    for (int i = 0; i < labels.size(); ++i)
        if (hitAreaFor (i).contains (position))
            return i;

    return -1;
}

void WordRow::select (int newIndex)
{
    // Clamping makes a step past either end stop at the first or last word instead of wrapping.
    newIndex = juce::jlimit (0, juce::jmax (labels.size() - 1, 0), newIndex);

    // Only a changed index reaches the host, so picking the lit word sends no gesture.
    if (newIndex != index)
        attachment->setValueAsCompleteGesture ((float) newIndex);
}

void WordRow::setHover (int newHover)
{
    if (hover != newHover)
    {
        hover = newHover;
        repaint();
    }
}

void WordRow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto enabled = !isDisabledInTree();

    if (stacked)
    {
        g.setColour (titleColour);
        g.setFont (kerned (11.0f * scale, 0.06f));
        g.drawText (title, juce::Rectangle<float> (0.0f, 0.0f, w, juce::jmin (h, 16.0f * scale)),
                    juce::Justification::centred, false);
    }

    // A single-line row spaces its letters wider than a stacked column does.
    const auto wordFont = kerned (12.5f * scale, stacked ? 0.03f : 0.1f);
    const auto justification = stacked ? juce::Justification::centredLeft : juce::Justification::centred;

    for (int i = 0; i < labels.size(); ++i)
        draw::litWord (g, labels[i], cellFor (i), wordFont, justification, light, i == index ? 1.0f : 0.0f,
                       i == hover ? 1.0f : 0.0f, enabled, scale, stacked, true, false);

    if (stacked && hasCaptions())
    {
        const auto strip = juce::jmin (h, 24.0f * scale);
        g.setColour (enabled ? captionColour : captionDisabledColour);
        // The caption font never shrinks below its scale-1 height of 14, even when the editor is
        // scaled down.
        g.setFont (norra6::brandFont (14.0f * juce::jmax (scale, 1.0f), false));
        g.drawText (juce::isPositiveAndBelow (index, captions.size()) ? captions[index] : juce::String(),
                    juce::Rectangle<float> (0.0f, h - strip, w, strip), juce::Justification::centred, false);
    }

    // An index outside the labels, as in an empty row, draws no focus ring.
    if (hasKeyboardFocus (false) && juce::isPositiveAndBelow (index, labels.size()))
    {
        const auto cell = cellFor (index);
        g.setColour (focusColour);
        g.drawRoundedRectangle (cell.getX() + 1.0f, cell.getY() + 1.0f,
                                juce::jmax (cell.getWidth() - 2.0f, 0.0f),
                                juce::jmax (cell.getHeight() - 2.0f, 0.0f), 3.0f, 1.0f);
    }
}

void WordRow::mouseMove (const juce::MouseEvent& e)
{
    setHover (wordAt (e.position));
}

void WordRow::mouseExit (const juce::MouseEvent&)
{
    setHover (-1);
}

void WordRow::mouseDown (const juce::MouseEvent& e)
{
    if (const auto i = wordAt (e.position); i >= 0)
        select (i);
}

void WordRow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Whichever axis moved further wins; horizontal travel counts with its sign flipped.
    auto d = std::abs (wheel.deltaY) < std::abs (wheel.deltaX) ? -wheel.deltaX : wheel.deltaY;

    // Undoing isReversed makes a positive d mean the same physical gesture under either scroll
    // setting.
    if (wheel.isReversed)
        d = -d;

    if (d == 0.0f)
        return;

    const auto now = juce::Time::getMillisecondCounterHiRes();

    // A gap longer than wheelPauseMs drops any leftover partial step, so a new gesture starts from
    // zero.
    if (now - lastWheelMs > wheelPauseMs)
        wheelAccumulator = 0.0f;

    lastWheelMs = now;

    int steps = 0;

    if (wheel.isSmooth)
    {
        // A change of direction also drops the leftover, so the first step back needs a full
        // smoothStep of travel.
        if (wheelAccumulator != 0.0f && (wheelAccumulator < 0.0f) != (d < 0.0f))
            wheelAccumulator = 0.0f;

        const auto travel = d + wheelAccumulator;
        // The cast truncates toward zero, so the remainder keeps travel's sign: leftover 0.04 plus
        // d 0.05 gives 0.09, one step, 0.03 carried.
        steps = (int) (travel / smoothStep);
        wheelAccumulator = travel - (float) steps * smoothStep;
    }
    else
    {
        wheelAccumulator = 0.0f;
        // A notch moves at least one word; larger deltas count in units of notchStep. d -1.0 gives
        // 2.38, rounded to 2, so steps is -2 and the row moves two words on.
        steps = juce::jmax (1, roundHalfAway (std::abs (d) / notchStep)) * (d < 0.0f ? -1 : 1);
    }

    if (steps != 0)
        select (index - steps); // wheel up goes to the previous word
}

bool WordRow::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves modified keys unhandled, so shortcuts can reach other components.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    const auto code = key.getKeyCode();
    int step = 0;

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey)
        step = -1;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey)
        step = 1;
    else
        return false;

    select (index + step);
    return true;
}

void WordRow::focusGained (FocusChangeType)
{
    // Focus changes show or hide the ring drawn around the lit word.
    repaint();
}

void WordRow::focusLost (FocusChangeType)
{
    repaint();
}
} // namespace morskin
