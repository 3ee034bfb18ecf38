/*
 * Re-lays the editor for the character held in the "mode" parameter. refreshModeLayout closes any
 * open threshold edit, applies the presentation's visibility and captions, and refreshes tooltips.
 * It then retunes the attack and release steps, reinstalls the value-text functions and updates
 * release enablement, then restarts the light and lays out again. The text functions capture the
 * mode, the FET ALL state and the time ranges when they are installed, so they only change when
 * this code runs again. setModeGestured writes the mode parameter as one host gesture.
 */
#include "editor/KnobTable.h"
#include "editor/ModePresentation.h"
#include "editor/PluginEditor.h"
#include "editor/ValueFormatting.h"
#include "plugin/PluginProcessor.h"

namespace
{
using ValueToText = norra6::ui::ParameterValueEntry::ValueToText;
using TextToValue = norra6::ui::ParameterValueEntry::TextToValue;

// Installs one pair of text functions on the knob's slider and its value box.
void setTextFunctions (compui::PrecisionKnob& knob, ValueToText toText, TextToValue toValue)
{
    auto& slider = knob.getSlider();
    slider.textFromValueFunction = [toText] (double value) { return toText ((float) value); };
    // A typed text that fails to parse returns the slider's current value, so the knob stays where
    // it is instead of jumping.
    slider.valueFromTextFunction = [toValue, &slider] (const juce::String& text)
    {
        const auto value = toValue (text);
        return value.has_value() ? (double) *value : slider.getValue();
    };
    // The value box gets the same pair, so the slider and its box show and accept identical text.
    knob.getValueBox().setValueTextFunctions (std::move (toText), std::move (toValue));
}
} // namespace

void CompressorAudioProcessorEditor::refreshModeLayout()
{
    // 1. Nothing typed or dragged survives a change of character.
    display.cancelInteraction();
    thresholdCoalescer.endNow();
    closeThresholdBoxEdit();

    // 2. Visibility, sizes and captions.
    laidOutMode = currentMode();
    const auto shown = compui::presentationFor (laidOutMode);

    // The size travels as a slider property ("hero" or "secondary"), and setting a property does
    // not repaint, hence the explicit repaint of the input knob below.
    getKnob ("input")->getSlider().getProperties().set ("morSize", shown.inputSize);
    getKnob ("threshold")->setVisible (shown.threshold);
    getKnob ("peakReduction")->setVisible (shown.peakReduction);
    getKnob ("ratio")->setVisible (shown.ratio);
    getKnob ("knee")->setVisible (shown.knee);
    getKnob ("attack")->setVisible (shown.attackRelease);
    getKnob ("release")->setVisible (shown.attackRelease);
    ratioSelector.setVisible (shown.ratioSelector);
    autoGainButton.setVisible (shown.autoGain);
    autoRelButton.setVisible (shown.autoRelease);
    getKnob ("output")->setCaption (shown.outputCaption);
    getKnob ("input")->repaint();

    // 3. Tooltips.
    applyModeTooltips();

    // 4. Attack and release step about 10 % (2 % fine) of the time per step.
    const std::pair<const char*, compui::TimeRange> times[] = {
        { "attack", compui::attackRange (laidOutMode, false) },
        { "release", compui::releaseRange (laidOutMode, false) },
    };

    // Both ranges are taken with fetAll false, so in FET the step sizes follow the full range even
    // with ALL selected, while applyTimeFormatters uses the live FET ALL state for the texts.
    for (const auto& [id, range] : times)
    {
        auto* knob = getKnob (id);
        // The step sizes are derived from the range, giving about 10 % coarse and 2 % fine of the
        // time per step.
        const auto steps = compui::timeStepsFor (range);
        norra6::ui::FeelSpec feel;
        feel.grid = norra6::ui::FeelSpec::Grid::linear;
        feel.coarseStep = steps.coarse;
        feel.fineStep = steps.fine;
        feel.reference = 0.0;
        feel.fineDragScale = 0.1;
        feel.detentStep = 0.0;
        feel.detentWindow = 0.15;
        feel.centreRadius = 0.0;
        feel.resetOnDoubleClick = true;
        // setFeel replaces the knob's whole spec, so the fields the table's helper set are written
        // again here. The defaults 35 and 50 match the table entries for attack and release.
        feel.defaultValue = juce::String (id) == "attack" ? 35.0 : 50.0;
        knob->setFeel (feel);
    }

    // 5. Value texts.
    applyValueFormatters();

    // 6. Release follows AUTO REL in CLEAN.
    applyReleaseEnablement();

    // 7. The character's light, and a fresh layout.
    startLight (lightColourFor (laidOutMode));
    // resized is called directly because showing or hiding children leaves the editor's size
    // unchanged, so the framework would not lay it out again.
    resized();
    repaint();
}

// Builds the five mode-dependent knob tooltips from laidOutMode and the live FET ALL state, then
// mirrors every slider's tooltip onto its value box.
void CompressorAudioProcessorEditor::applyModeTooltips()
{
    const auto mode = laidOutMode;
    const auto fetAll = currentFetAll();

    getKnob ("input")->getSlider().setTooltip (compui::modeTips::input (mode));
    getKnob ("attack")->getSlider().setTooltip (compui::modeTips::attack (mode, fetAll));
    getKnob ("release")->getSlider().setTooltip (compui::modeTips::release (mode, fetAll));
    getKnob ("ratio")->getSlider().setTooltip (compui::modeTips::ratio (mode));
    getKnob ("output")->getSlider().setTooltip (compui::modeTips::output (mode));
    // Records which FET ALL state these tooltips were built for.
    fetAllShown = fetAll;

    // Covers every knob, including those whose tooltips were set once in the constructor, so
    // hovering the box or the slider shows the same text.
    for (auto& knob : knobs)
        knob->getValueBox().setTooltip (knob->getSlider().getTooltip());

    for (auto& knob : utilityKnobs)
        knob->getValueBox().setTooltip (knob->getSlider().getTooltip());
}

// Installs the text functions for every knob in the row and the footer: time knobs first, then
// decibels, ratio, hertz and percent.
void CompressorAudioProcessorEditor::applyValueFormatters()
{
    applyTimeFormatters();

    for (const auto* id : { "input", "threshold", "knee", "output" })
        setTextFunctions (*getKnob (id), compui::formatDecibels, compui::parseDecibels);

    // Uses the live mode, not laidOutMode. The TUBE flag is captured by value, so ratio texts only
    // follow a mode change once this runs again.
    const auto tube = currentMode() == compui::tube;
    setTextFunctions (
        *getKnob ("ratio"), [tube] (float value) { return compui::formatRatio (value, tube); },
        [tube] (const juce::String& text) { return compui::parseRatio (text, tube); });

    setTextFunctions (*getKnob ("scHpf"), compui::formatHertz, compui::parseHertz);

    for (const auto* id : { "peakReduction", "mix", "link" })
        setTextFunctions (*getKnob (id), compui::formatPercent, compui::parsePercent);
}

// Attack and release knobs hold a position. The captured TimeRange turns it into seconds for
// display and parses typed times back to a position.
void CompressorAudioProcessorEditor::applyTimeFormatters()
{
    const auto mode = currentMode();
    const auto fetAll = currentFetAll();
    const auto attack = compui::attackRange (mode, fetAll);
    const auto release = compui::releaseRange (mode, fetAll);

    setTextFunctions (
        *getKnob ("attack"),
        [attack] (float position) { return compui::formatSeconds ((float) attack.secondsAt (position)); },
        [attack] (const juce::String& text) { return compui::parseTime (text, attack); });

    // In CLEAN with AUTO REL on the release knob has no say: its box says so.
    auto* autoRelease = processor.apvts.getRawParameterValue ("autoRelease");
    // The pointer to the raw AUTO REL value is captured, not its value, so the box switches to
    // "AUTO" as the button toggles without reinstalling; the mode, however, is fixed at install
    // time.
    setTextFunctions (
        *getKnob ("release"),
        [release, mode, autoRelease] (float position)
        {
            // Uses the same 0.5 threshold as parameterOn, so the text and the knob's enablement
            // agree.
            if (mode == compui::clean && autoRelease->load() > 0.5f)
                return juce::String ("AUTO");

            return compui::formatSeconds ((float) release.secondsAt (position));
        },
        [release] (const juce::String& text) { return compui::parseTime (text, release); });
}

// Disables the release knob only in CLEAN with AUTO REL on.
void CompressorAudioProcessorEditor::applyReleaseEnablement()
{
    auto* release = getKnob ("release");
    const auto enabled = !(currentMode() == compui::clean && parameterOn ("autoRelease"));

    // The knob is only touched when the state changes. The box is repainted because its "AUTO"
    // text depends on the same condition.
    if (release->isEnabled() != enabled)
    {
        release->setEnabled (enabled);
        release->getValueBox().repaint();
    }
}

// Moves the mode parameter to the given index as one begin, set and end gesture, so the host
// records a single change.
void CompressorAudioProcessorEditor::setModeGestured (int index)
{
    auto* mode = processor.apvts.getParameter ("mode");

    if (mode == nullptr)
        return;

    // The integer index is converted to the parameter's normalised 0 to 1 value before comparing
    // and setting.
    const auto normalised = mode->convertTo0to1 ((float) index);

    // An unchanged value sends nothing, so no empty gesture reaches the host.
    if (juce::approximatelyEqual (normalised, mode->getValue()))
        return;

    mode->beginChangeGesture();
    mode->setValueNotifyingHost (normalised);
    mode->endChangeGesture();
}
