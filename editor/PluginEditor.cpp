/*
 * Builds and runs the compressor editor. The constructor creates the knobs from the knob table and
 * binds the meters, preset box, bypass, options, push buttons and threshold box to their
 * parameters. It then sets tooltips, lays out the current character, sizes the window and waits
 * for the first frame. The threshold parameter is edited from four places: its knob, the display's
 * draggable line, wheel steps and the threshold box. Each begins by ending the others, so at most
 * one gesture is open at a time. Visibility changes apply the renderer policy and, on hiding, end
 * every interaction.
 */
#include "editor/PluginEditor.h"

#include "editor/KnobTable.h"
#include "editor/ModePresentation.h"
#include "editor/Theme.h"
#include "editor/ValueFormatting.h"
#include "plugin/PluginProcessor.h"

namespace
{
// Must follow the Mode enum order (FET 0 to CLEAN 3), since the selector is bound to the "mode"
// parameter whose integer part is the Mode.
const juce::StringArray modeWords{ "FET", "OPTO", "TUBE", "CLEAN" };
// ALL is fifth, index 4, which currentFetAll tests for; ratioCaptions gives each word its label at
// the same index.
const juce::StringArray ratioWords{ "4", "8", "12", "20", "ALL" };
const juce::StringArray ratioCaptions{ "4:1", "8:1", "12:1", "20:1", "ALL" };

// Asserts in debug builds when the ID is unknown, and the result is dereferenced either way, so
// every ID passed must exist in the processor's state.
juce::RangedAudioParameter& parameterOf (CompressorAudioProcessor& processor, const char* id)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    return *parameter;
}

// Feel of the threshold box and of the display's wheel steps: 1 dB coarse and 0.1 dB fine,
// whole-decibel detents, and a default of -18 dB like the threshold knob in the table.
norra6::ui::FeelSpec thresholdFeel()
{
    norra6::ui::FeelSpec feel;
    feel.grid = norra6::ui::FeelSpec::Grid::linear;
    feel.coarseStep = 1.0;
    feel.fineStep = 0.1;
    feel.detentStep = 1.0;
    feel.detentWindow = 0.15;
    feel.defaultValue = -18.0;
    return feel;
}
} // namespace

// The two selectors are bound here to "mode" and "fetRatio", before any knob exists.
CompressorAudioProcessorEditor::CompressorAudioProcessorEditor (CompressorAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), processor (owner),
      tooltipHost (*this, norra6::ui::TooltipHost::defaultDelayMs),
      presetMenu (owner.makeUserPresetAdapter(), *this),
      modeSelector (parameterOf (owner, "mode"), modeWords, "Mode", false, {}),
      ratioSelector (parameterOf (owner, "fetRatio"), ratioWords, "RATIO", true, ratioCaptions)
{
    const auto& definitions = compui::knobDefinitions();

    // The first knobs.size() table entries become the knob row, and the utility knobs take the
    // entries after them, so the table order must match the two arrays.
    for (size_t i = 0; i < knobs.size(); ++i)
    {
        const auto& d = definitions[i];
        knobs[i] = std::make_unique<compui::PrecisionKnob> (owner.apvts, d.parameterId, d.caption,
                                                            d.defaultValue, d.feel, d.utility);
    }

    for (size_t i = 0; i < utilityKnobs.size(); ++i)
    {
        const auto& d = definitions[knobs.size() + i];
        utilityKnobs[i] = std::make_unique<compui::PrecisionKnob> (owner.apvts, d.parameterId, d.caption,
                                                                   d.defaultValue, d.feel, d.utility);
    }

    // 1. Frame pacing.
    frameWatchdog.isLive = [this] { return isShowing(); };
    frameWatchdog.onTick = [this] (float dt) { stepFrame (dt); };
    // Frames normally follow the display's vertical blanks. The watchdog calls stepFrame itself
    // only while isLive reports the editor showing.
    vBlankAttachment = std::make_unique<juce::VBlankAttachment> (this, [this] { onVBlank(); });

    // 2. Look and feel, display, meters, knob bar, character selector.
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (display);

    for (auto* meter : { &inputMeter, &outputMeter })
    {
        meter->setShowScale (true);
        meter->setBarColour (
            norra6::glass::FlatMeter::tintToward (norra6::glass::meterHi, comp::theme::meterHi, 0.25f));
        addAndMakeVisible (*meter);
    }

    addAndMakeVisible (knobBar);
    addAndMakeVisible (modeSelector);

    // 3. Preset box.
    presetBox.setTextWhenNothingSelected ("PRESETS");

    for (int i = 0; i < processor.getNumPrograms(); ++i)
        presetBox.addItem (processor.getProgramName (i), i + 1);

    // Item IDs are program index plus 1, because a ComboBox reserves 0 for no selection; IDs below
    // 1 are ignored.
    presetBox.onChange = [this]
    {
        const auto id = presetBox.getSelectedId();

        if (id < 1)
            return;

        lastProgram = id - 1;
        processor.setCurrentProgram (id - 1);
    };
    presetBox.userItemBase = 10000;
    presetBox.setMenu (&presetMenu);
    presetBox.setColour (juce::ComboBox::textColourId, juce::Colour (0xffede6d6));
    addAndMakeVisible (presetBox);
    lastProgram = processor.getCurrentProgram();
    showRecordedPreset();

    // 4. Bypass and options.
    bypassButton.getProperties().set ("morskin", "bypass");
    bypassButton.setClickingTogglesState (true);
    // The attachment keeps the bypass button and its parameter in step in both directions, and is
    // kept in buttonAttachments for the editor's lifetime.
    buttonAttachments.push_back (
        std::make_unique<juce::ButtonParameterAttachment> (parameterOf (owner, "bypass"), bypassButton));
    addAndMakeVisible (bypassButton);

    optionsButton.getProperties().set ("morskin", "dots");
    optionsButton.onClick = [this] { showOptionsMenu(); };
    addAndMakeVisible (optionsButton);

    // 5. Knobs, the ratio selector and the push buttons. The knobs and their bar
    // are cached as images: their art is the costliest drawing of the window.
    knobBar.setBufferedToImage (true);

    for (auto& knob : knobs)
    {
        knob->setBufferedToImage (true);
        addAndMakeVisible (*knob);
    }

    addAndMakeVisible (ratioSelector);

    for (auto& knob : utilityKnobs)
        addAndMakeVisible (*knob);

    // Initial sizes only: refreshModeLayout later sets the input knob's size from the character's
    // presentation.
    for (const auto* id : { "input", "peakReduction", "threshold" })
        getKnob (id)->getSlider().getProperties().set ("morSize", "hero");

    for (const auto* id : { "input", "output" })
        getKnob (id)->getSlider().getProperties().set ("morBipolar", true);

    const std::pair<juce::TextButton*, const char*> pushes[] = { { &extScButton, "extSc" },
                                                                 { &listenButton, "scListen" },
                                                                 { &autoGainButton, "autoGain" },
                                                                 { &autoRelButton, "autoRelease" } };

    // Each push button gets the push skin, toggles on click and is bound to its parameter;
    // LISTEN's parameter is "scListen".
    for (const auto& [button, id] : pushes)
    {
        button->getProperties().set ("morskin", "push");
        button->setClickingTogglesState (true);
        buttonAttachments.push_back (
            std::make_unique<juce::ButtonParameterAttachment> (parameterOf (owner, id), *button));
        addAndMakeVisible (*button);
    }

    // 6. Threshold box, display handlers and the knob callbacks that keep one
    // gesture on "threshold" at a time.
    thresholdBox = std::make_unique<norra6::ui::ParameterValueEntry> (
        parameterOf (owner, "threshold"), "THRESHOLD BELOW VIEW",
        "The threshold is below the visible input-history area. Type a dB value or use the wheel to adjust "
        "it.");
    // The box is added hidden; its caption and help text describe the case it serves, a threshold
    // below the display's visible area.
    thresholdBox->setComponentID ("threshold-preview");
    thresholdBox->setFeel (thresholdFeel());
    thresholdBox->setValueTextFunctions (compui::formatDecibels, compui::parseDecibels);
    addChildComponent (*thresholdBox);
    // The coalescer applies wheel steps to "threshold"; it is bound before wireThresholdMarker
    // hands it steps.
    thresholdCoalescer.bind (&parameterOf (owner, "threshold"));
    wireThresholdMarker();

    // Any threshold-knob interaction first closes the box edit, the display drag and a wheel
    // burst, keeping one gesture on the parameter.
    getKnob ("threshold")->onInteraction = [this]
    {
        closeThresholdBoxEdit();
        display.cancelInteraction();
        thresholdCoalescer.endNow();
    };

    // 7. Shortcuts, value texts, tooltips and the character's layout.
    buildShortcuts();
    // Installed here and again by refreshModeLayout below.
    applyValueFormatters();

    modeSelector.setTooltip (compui::fixedTips::modeSelector());
    presetBox.setTooltip (compui::fixedTips::presetBox());
    bypassButton.setTooltip (compui::fixedTips::bypass());
    optionsButton.setTooltip (compui::fixedTips::options());
    display.hoverTooltip = compui::fixedTips::thresholdLine();
    getKnob ("threshold")->getSlider().setTooltip (compui::fixedTips::threshold());
    getKnob ("peakReduction")->getSlider().setTooltip (compui::fixedTips::peakReduction());
    getKnob ("knee")->getSlider().setTooltip (compui::fixedTips::knee());
    getKnob ("mix")->getSlider().setTooltip (compui::fixedTips::mix());
    ratioSelector.setTooltip (compui::fixedTips::ratioSelector());
    getKnob ("scHpf")->getSlider().setTooltip (compui::fixedTips::scHpf());
    getKnob ("link")->getSlider().setTooltip (compui::fixedTips::link());
    extScButton.setTooltip (compui::fixedTips::extSc());
    listenButton.setTooltip (compui::fixedTips::listen());
    autoGainButton.setTooltip (compui::fixedTips::autoGain());
    autoRelButton.setTooltip (compui::fixedTips::autoRelease());

    // Runs after the fixed tooltips are set, so applyModeTooltips mirrors them onto the value
    // boxes too.
    refreshModeLayout();

    // The update check: the notice drives it and the chip above the display
    // announces what it found. The notice's accent is the opening character's.
    updateNotice = std::make_unique<compui::UpdateNotice> (lightColourFor (currentMode()));
    addChildComponent (updateChip);
    addChildComponent (*updateNotice);
    updateChip.onClick = [this] { updateNotice->open(); };
    // The chip reads from the checker the notice owns, so both report the same check.
    updateChip.setChecker (&updateNotice->getChecker());

    // 8. Keyboard and accessibility.
    setWantsKeyboardFocus (true);
    setTitle ("Morvane Compressor");
    setDescription ("Character compressor: FET, Opto, Tube and Clean styles in one unit.");

    // 9. Size.
    setResizable (true, true);
    // Limits and the default size come from the editor's constants.
    setResizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setSize (defaultWidth, defaultHeight);

    // 10. The controls wait hidden for the first frame, which starts the
    // opening animation; the frame watchdog stands by in case vertical blanks stall.
    applyWake();
    // Started last, once every callback it may call has been wired.
    frameWatchdog.start();
}

CompressorAudioProcessorEditor::~CompressorAudioProcessorEditor()
{
    // A display drag still open would leave a gesture begun on "threshold", so it is ended before
    // the editor goes.
    if (displayGestureOpen)
    {
        displayGestureOpen = false;
        parameterOf (processor, "threshold").endChangeGesture();
    }

    thresholdCoalescer.endNow();
    // The look and feel is detached here, before the member it points to is destroyed.
    setLookAndFeel (nullptr);
}

//==============================================================================
compui::PrecisionKnob* CompressorAudioProcessorEditor::getKnob (const juce::String& parameterId) noexcept
{
    // Matches the value box's component ID against the parameter ID, searching the row and then
    // the utility knobs; returns nullptr when nothing matches. Callers in this file dereference
    // the result, so they must pass table IDs.
    for (auto& knob : knobs)
        if (knob->getValueBox().getComponentID() == parameterId)
            return knob.get();

    for (auto& knob : utilityKnobs)
        if (knob->getValueBox().getComponentID() == parameterId)
            return knob.get();

    return nullptr;
}

// Matches by the button's text, not its parameter ID, and returns nullptr when no push button
// shows that text.
juce::TextButton* CompressorAudioProcessorEditor::getPushButton (const juce::String& text) noexcept
{
    for (auto* button : { &extScButton, &listenButton, &autoGainButton, &autoRelButton })
        if (button->getButtonText() == text)
            return button;

    return nullptr;
}

// FET and any unknown mode share the default colour.
juce::Colour CompressorAudioProcessorEditor::lightColourFor (int mode)
{
    switch (mode)
    {
        case compui::opto:
            return juce::Colour (0xfff2c14e);
        case compui::tube:
            return juce::Colour (0xffff9d45);
        case compui::clean:
            return juce::Colour (0xff6bd9ff);
        default:
            return juce::Colour (0xffff4a2b);
    }
}

int CompressorAudioProcessorEditor::currentMode() const
{
    // Truncates the raw value to its integer part; for example, 2.0 gives TUBE.
    return (int) processor.apvts.getRawParameterValue ("mode")->load();
}

bool CompressorAudioProcessorEditor::currentFetAll() const
{
    // FET ALL means FET mode with "fetRatio" at index 4, the ALL choice.
    return currentMode() == compui::fet &&
           (int) processor.apvts.getRawParameterValue ("fetRatio")->load() == 4;
}

bool CompressorAudioProcessorEditor::parameterOn (const char* id) const
{
    // Switch parameters count as on above 0.5.
    return processor.apvts.getRawParameterValue (id)->load() > 0.5f;
}

//==============================================================================
void CompressorAudioProcessorEditor::wireThresholdMarker()
{
    auto& threshold = parameterOf (processor, "threshold");

    // A drag first ends the knob, the box and any wheel burst. It then opens its own gesture and
    // sets displayGestureOpen, so onDragEnd or the destructor ends it exactly once.
    display.onDragStart = [this, &threshold]
    {
        getKnob ("threshold")->endInteraction();
        closeThresholdBoxEdit();
        thresholdCoalescer.endNow();
        displayGestureOpen = true;
        threshold.beginChangeGesture();
    };

    display.onThresholdChange = [&threshold] (float db)
    {
        const auto normalised = threshold.convertTo0to1 (db);

        // Only real changes reach the host, so a drag that holds still sends nothing.
        if (!juce::approximatelyEqual (normalised, threshold.getValue()))
            threshold.setValueNotifyingHost (normalised);
    };

    display.onDragEnd = [this, &threshold]
    {
        // The flag stops an end without a matching begin, for instance after a cancelled drag.
        if (displayGestureOpen)
            threshold.endChangeGesture();

        displayGestureOpen = false;
    };

    display.onWheelStep = [this] (int steps, bool fine)
    {
        // A wheel step ends the knob and box edits and cancels the display drag, then hands the
        // steps to the coalescer with the threshold feel: 1 dB, or 0.1 dB when fine.
        getKnob ("threshold")->endInteraction();
        closeThresholdBoxEdit();
        display.cancelInteraction();
        thresholdCoalescer.stepBy (steps, thresholdFeel(), fine);
    };

    // The box over the display edits the same parameter: its gestures end the
    // knob's, the display's and any burst of wheel steps first.
    thresholdBox->onGestureStart = [this]
    {
        getKnob ("threshold")->endInteraction();
        display.cancelInteraction();
        thresholdCoalescer.endNow();
    };
}

void CompressorAudioProcessorEditor::closeThresholdBoxEdit()
{
    // Does nothing before the box is created. Otherwise it drops any typed text and closes the
    // box's gesture.
    if (thresholdBox == nullptr)
        return;

    thresholdBox->cancelEdit();
    thresholdBox->closeGestureAndRepaint();
}

void CompressorAudioProcessorEditor::endAllInteractions()
{
    // Ends every open edit and gesture: the display drag, the wheel burst, the box, then each
    // knob.
    display.cancelInteraction();
    thresholdCoalescer.endNow();
    closeThresholdBoxEdit();

    for (auto& knob : knobs)
        knob->endInteraction();

    for (auto& knob : utilityKnobs)
        knob->endInteraction();
}

//==============================================================================
void CompressorAudioProcessorEditor::parentHierarchyChanged()
{
    // The renderer policy is applied again until a report shows an active renderer (activeIndex 0
    // or above). A failed attempt, or one made before the editor sits in a window, is retried on
    // the next hierarchy or visibility change.
    if (!(rendererReport.has_value() && rendererReport->activeIndex >= 0))
        rendererReport = norra6::applyRendererPolicy (*this);
}

void CompressorAudioProcessorEditor::visibilityChanged()
{
    if (!(rendererReport.has_value() && rendererReport->activeIndex >= 0))
        rendererReport = norra6::applyRendererPolicy (*this);

    // Hiding the editor ends every gesture, so none is left open while its controls cannot be
    // finished.
    if (!isVisible())
        endAllInteractions();
}
