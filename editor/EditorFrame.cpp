/*
 * Runs the editor's per-frame work and its answers to keys and the options button. A vertical
 * blank, throttled and only while the editor shows, becomes one stepShowingFrame call with the
 * elapsed milliseconds. That step runs the opening animation, the light's cross-fade, the meters,
 * the display, the mode layout and the preset box in a fixed order, reading the processor's meters
 * and preset record through atomic loads. startLight sets up the cross-fade, and applyLight pushes
 * each colour into the look and feel, display, knobs and buttons. The preset box follows host
 * restores and program changes by comparing counters with the values seen last.
 */
#include "editor/ModePresentation.h"
#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <cmath>

void CompressorAudioProcessorEditor::onVBlank()
{
    // Seconds from the high-resolution counter, the same clock that lastFrameTime holds.
    const auto t = juce::Time::getMillisecondCounterHiRes() / 1000.0;

    // At most 80 frames a second. A blank this close to the last frame is
    // dropped before asking whether the editor shows (on X11 a round trip to
    // the server): the frame less than 12.5 ms ago already told the watchdog
    // that the blanks are alive.
    if (lastFrameTime >= 0.0 && t - lastFrameTime < minFrameInterval)
        return;

    // A hidden editor does no frame work and does not feed the watchdog.
    if (!isShowing())
        return;

    frameWatchdog.noteExternalFrame();
    // The first frame has no previous time and assumes 16.67 ms; later gaps are clamped to 0 to
    // 100 ms, so after a long stall the animations advance by at most 100 ms.
    const auto dt = lastFrameTime < 0.0 ? 16.666666 : juce::jlimit (0.0, 100.0, (t - lastFrameTime) * 1000.0);
    previousFrameTime = lastFrameTime;
    lastFrameTime = t;
    stepShowingFrame ((float) dt);
}

// The same frame step for a caller that supplies its own dt; it does nothing while hidden and
// leaves the frame times alone.
void CompressorAudioProcessorEditor::stepFrame (float dt)
{
    if (isShowing())
        stepShowingFrame (dt);
}

void CompressorAudioProcessorEditor::stepShowingFrame (float dt)
{
    // A negative dt counts as zero, so no animation steps backward.
    dt = juce::jmax (0.0f, dt);

    // 1. The opening animation.
    if (wakeState != 0)
    {
        // State 1 (everything hidden) moves to 2 on its first frame without adding time, so the
        // wake starts from the elapsed time it already has; 0 means finished.
        if (wakeState == 2)
            wakeElapsed += dt;
        else
            wakeState = 2;

        // The wake ends when the last group's fade is done, never before 520 ms: with a 120 ms
        // stagger, 300 ms duration and 3 groups that is 540 ms.
        if (wakeElapsed >= juce::jmax (520.0f, (float) (wakeGroups - 1) * wakeStagger + wakeDuration))
            wakeState = 0;

        // On the frame that reaches state 0, applyWake still runs, and state 0 gives every group
        // full alpha and no offset, so all controls settle in place.
        applyWake();
        // Only the header and footer areas are repainted here; members repaint themselves when
        // their alpha or transform changes.
        repaint (headerArea);
        repaint (footerArea);
    }

    // 2. The light's cross-fade between characters.
    if (lightMix.duration > 0.0f && lightMix.elapsed < lightMix.duration)
    {
        // elapsed is capped at duration, so the last step lands exactly on the target and the test
        // above then stops further updates.
        lightMix.elapsed = juce::jmin (lightMix.duration, lightMix.elapsed + dt);
        applyLight (lightMix.current());
    }

    // 3. Release follows AUTO REL in CLEAN.
    applyReleaseEnablement();

    // 4. Meters.
    const auto& meters = processor.engine.meters;
    // Relaxed loads: each value is read on its own, with no ordering between peak and RMS or
    // between meters.
    inputMeter.setLevels (meters.inputPeakDb.load (std::memory_order_relaxed),
                          meters.inputRmsDb.load (std::memory_order_relaxed));
    outputMeter.setLevels (meters.outputPeakDb.load (std::memory_order_relaxed),
                           meters.outputRmsDb.load (std::memory_order_relaxed));

    // 5. Display.
    stepDisplay (dt);
    const auto mode = currentMode();

    // 6. to 8.
    updateChip.refresh();

    // Character.
    if (mode != laidOutMode)
    {
        // A change of the FET-all setting is handled only while the mode is unchanged, by
        // refreshing the tooltips and time formatters alone.
        refreshModeLayout();
    }
    else if (currentFetAll() != fetAllShown)
    {
        applyModeTooltips();
        applyTimeFormatters();
    }

    // Presets: a state restore or a program change made by the host.
    auto& record = processor.shownPreset;

    // A new restore count means a state restore: the current program is marked as seen, so the
    // check below does not reset the box as well, and showRecordedPreset records both counts.
    if (record.restoreCount.load() != seenRestoreCount)
    {
        lastProgram = processor.getCurrentProgram();
        showRecordedPreset();
    }

    const auto program = processor.getCurrentProgram();
    const auto programCount = record.programCount.load();

    // Item ids are program index plus one, since combo box id 0 means nothing is selected.
    if (program != lastProgram || programCount != seenProgramCount)
    {
        lastProgram = program;
        seenProgramCount = programCount;
        presetMenu.clearShown();
        presetBox.setSelectedId (program + 1, juce::dontSendNotification);
    }
}

void CompressorAudioProcessorEditor::stepDisplay (float dt)
{
    const auto& meters = processor.engine.meters;
    display.advanceFrame (meters.inputPeakDb.load (std::memory_order_relaxed),
                          meters.gainReductionDb.load (std::memory_order_relaxed), dt);
    display.setBypassed (parameterOn ("bypass"));

    const auto mode = currentMode();
    // The threshold line is active only in the tube and clean characters.
    display.setThresholdState (processor.apvts.getRawParameterValue ("threshold")->load(),
                               mode == compui::tube || mode == compui::clean);

    // The box stands in for the line while the line lies below the view.
    if (thresholdBox != nullptr)
    {
        const auto wanted = display.wantsThresholdBox();

        // An open edit is closed before the box hides, so no edit stays open on an invisible box.
        if (!wanted && thresholdBox->isVisible())
            closeThresholdBoxEdit();

        thresholdBox->setVisible (wanted);
    }

    // Only a picture that moved is painted again, and only where it moves:
    // the knobs over the display's lower part are left alone.
    if (display.needsRepaint())
        display.repaint (display.getLiveArea());
}

void CompressorAudioProcessorEditor::applyWake()
{
    // The same total as the end test in stepShowingFrame, so the display's fade spans the whole
    // wake.
    const auto total = juce::jmax (520.0f, (float) (wakeGroups - 1) * wakeStagger + wakeDuration);

    for (int k = 0; k < wakeGroups; ++k)
    {
        auto alpha = 1.0f, offset = 0.0f;

        if (wakeState == 1)
        {
            alpha = 0.0f;
            offset = wakeSlide;
        }
        else if (wakeState == 2)
        {
            // Group k starts k staggers in; with a 120 ms stagger, group 2 starts at 240 ms.
            const auto start = (float) juce::jmin (k, wakeGroups - 1) * wakeStagger;
            alpha = norra6::glass::LightMix::easedProgress ((wakeElapsed - start) /
                                                            juce::jmax (wakeDuration, 1.0f));
            // The slide shrinks as alpha grows: alpha 0.25 leaves 75 % of wakeSlide.
            offset = (1.0f - alpha) * wakeSlide;
        }

        wakeAlpha[(size_t) k] = alpha;
        wakeOffset[(size_t) k] = offset;
    }

    const auto place = [this] (juce::Component* member, int group)
    {
        // thresholdBox.get() may be null, so null members are skipped.
        if (member == nullptr)
            return;

        const auto alpha = wakeAlpha[(size_t) group];
        const auto offset = wakeOffset[(size_t) group];

        // Transparency and transforms are set only when they change: each set
        // repaints the member.
        if (member->getAlpha() != alpha)
            member->setAlpha (alpha);

        const auto transform =
            offset != 0.0f ? juce::AffineTransform::translation (0.0f, offset) : juce::AffineTransform();

        if (member->getTransform() != transform)
            member->setTransform (transform);
    };

    // Group 0 takes the mode selector, the preset box and the bypass and options buttons; group 1
    // takes both meters and the threshold box; group 2 takes the knob bar, the ratio selector, the
    // toggle buttons and every knob.
    for (auto* member :
         std::initializer_list<juce::Component*>{ &modeSelector, &presetBox, &bypassButton, &optionsButton })
        place (member, 0);

    for (auto* member :
         std::initializer_list<juce::Component*>{ &inputMeter, &outputMeter, thresholdBox.get() })
        place (member, 1);

    for (auto* member : std::initializer_list<juce::Component*>{
             &knobBar, &ratioSelector, &extScButton, &listenButton, &autoGainButton, &autoRelButton })
        place (member, 2);

    for (auto& knob : knobs)
        place (knob.get(), 2);

    for (auto& knob : utilityKnobs)
        place (knob.get(), 2);

    // The display lights up over the last 70 % of the wake.
    auto light = 1.0f;

    if (wakeState == 1)
        light = 0.0f;
    else if (wakeState == 2)
        light = norra6::glass::LightMix::easedProgress ((wakeElapsed - 0.3f * total) /
                                                        juce::jmax (0.7f * total, 1.0f));

    // The glow is also held to group 1's alpha, so it never runs ahead of that group's fade.
    const auto glow = juce::jlimit (0.0f, 1.0f, light * wakeAlpha[1]);

    // Only a glow that changed repaints the whole display.
    if (glow != display.glow)
    {
        display.glow = glow;
        display.repaint();
    }
}

void CompressorAudioProcessorEditor::showRecordedPreset()
{
    auto& record = processor.shownPreset;
    // The counts are recorded first, so the changes that led here count as seen.
    seenRestoreCount = record.restoreCount.load();
    seenProgramCount = record.programCount.load();

    const auto shown = record.read();
    presetMenu.adoptShown();
    const auto c = processor.getCurrentProgram();

    if (shown.userPresetName.isNotEmpty())
    {
        // A user preset shows its name as free text, and recordShownId 0 marks no item as the
        // record's.
        presetBox.recordShownId = 0;
        presetBox.setText (shown.userPresetName, juce::dontSendNotification);
        return;
    }

    const auto f = shown.factoryIndex;

    // A factory index out of range falls back to the current program: program 0 gives id 0 (no
    // selection), any other gives program plus one.
    if (f < 0 || f >= processor.getNumPrograms())
    {
        presetBox.setSelectedId (c == 0 ? 0 : c + 1, juce::dontSendNotification);
        return;
    }

    const auto name = processor.getProgramName (f);
    presetBox.recordShownId = 0;

    // The item is selected only while its text still matches the program's name; otherwise the
    // name is shown as free text.
    if (presetBox.getItemText (presetBox.indexOfItemId (f + 1)) == name)
    {
        presetBox.setSelectedId (f + 1, juce::dontSendNotification);

        // recordShownId is set when the current program is 0 or differs from the recorded preset.
        if (c == 0 || f != c)
            presetBox.recordShownId = f + 1;
    }
    else
    {
        presetBox.setText (name, juce::dontSendNotification);
    }
}

//==============================================================================
void CompressorAudioProcessorEditor::startLight (juce::Colour target)
{
    const auto showing = isShowing();

    if (!showing)
    {
        // Nobody sees it: the light is simply the new colour.
        lightMix.target = target;
        // Both ends are set equal and the duration to 0, so the cross-fade test in
        // stepShowingFrame stays false.
        lightMix.fromHue = lightMix.toHue = target.getHue();
        lightMix.fromSaturation = lightMix.toSaturation = target.getSaturation();
        lightMix.fromBrightness = lightMix.toBrightness = target.getBrightness();
        lightMix.fromAlpha = lightMix.toAlpha = target.getFloatAlpha();
        lightMix.hueDelta = 0.0f;
        lightMix.duration = 0.0f;
        lightMix.elapsed = 0.0f;
    }
    else if (target != lightMix.target)
    {
        // From wherever the light is now, along the shorter way round the hue circle.
        const auto from = lightMix.current();
        // A nearly grey colour has no meaningful hue, so the grey end takes the other end's hue
        // and only saturation, brightness and alpha fade.
        const auto fromGrey = from.getSaturation() < 0.001f;
        const auto toGrey = target.getSaturation() < 0.001f;
        auto fromHue = from.getHue(), toHue = target.getHue();

        if (toGrey && !fromGrey)
            toHue = fromHue;
        else if (fromGrey && !toGrey)
            fromHue = toHue;

        auto delta = toHue - fromHue;
        // Subtracting the rounded value keeps delta within half a turn: from 0.9 to 0.1 the delta
        // is −0.8, round gives −1, and the result is +0.2.
        delta -= std::round (delta);

        lightMix.target = target;
        lightMix.fromHue = fromHue;
        lightMix.fromSaturation = from.getSaturation();
        lightMix.fromBrightness = from.getBrightness();
        lightMix.fromAlpha = from.getFloatAlpha();
        lightMix.toHue = toHue;
        lightMix.toSaturation = target.getSaturation();
        lightMix.toBrightness = target.getBrightness();
        lightMix.toAlpha = target.getFloatAlpha();
        lightMix.hueDelta = delta;
        // 280 ms of frame time, advanced by stepShowingFrame.
        lightMix.duration = 280.0f;
        lightMix.elapsed = 0.0f;
    }

    // The display's background follows, cross-fading while on screen.
    display.setModeColour (target, showing);
    // Even when the target is unchanged, the current colour is applied again.
    applyLight (lightMix.current());
}

void CompressorAudioProcessorEditor::applyLight (juce::Colour light)
{
    // 1. The light pair: the high colour is the light moved about 26 % toward white.
    const auto lift = [] (juce::uint8 c) { return (juce::uint8) (255.0 - (255.0 - c) * 20.0 / 27.0); };
    // lift moves each channel 7/27 of the way to 255, truncated: 0 becomes 66 and 128 becomes 160.
    // Alpha is kept.
    const auto hi = juce::Colour (lift (light.getRed()), lift (light.getGreen()), lift (light.getBlue()),
                                  light.getAlpha());
    lookAndFeel.lightColour = light;
    lookAndFeel.lightColourHi = hi;

    // 2. Menus and text editors take the light as their highlight.
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId,
                           light.withAlpha ((juce::uint8) 0xe6));
    lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, norra6::glass::textOnLight);
    lookAndFeel.setColour (juce::TextEditor::highlightColourId, light.withAlpha ((juce::uint8) 0x59));
    lookAndFeel.setColour (juce::CaretComponent::caretColourId, light);

    // 3. to 6. Display, word rows, knobs, threshold box and lit buttons.
    display.setLightColours (light, hi);
    modeSelector.setLightColour (light);
    ratioSelector.setLightColour (light);

    for (auto& knob : knobs)
    {
        knob->setLight (light);
        knob->repaint();
    }

    for (auto& knob : utilityKnobs)
    {
        knob->setLight (light);
        knob->repaint();
    }

    if (thresholdBox != nullptr)
    {
        thresholdBox->setColours (juce::Colour (0xff15181d), juce::Colour (0xffede6d6), light);
        thresholdBox->setDrawField (false);
    }

    // Except for bypass, these buttons read lightColour from the look and feel when they paint, so
    // a new light needs a repaint.
    for (auto* button : { &bypassButton, &extScButton, &listenButton, &autoGainButton, &autoRelButton })
        button->repaint();
}

//==============================================================================
bool CompressorAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // Typing into a value box is never taken over by a shortcut.
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return false;

    // While the sheet is open only Escape is handled, closing it; other keys go unhandled and pass
    // on.
    if (shortcutSheet != nullptr && shortcutSheet->isVisible())
    {
        if (key == juce::KeyPress (juce::KeyPress::escapeKey))
        {
            shortcutSheet->close();
            return true;
        }

        return false;
    }

    // '?' is matched by its character, whatever keys produce it.
    if (key.getTextCharacter() == '?')
    {
        showShortcutSheet();
        return true;
    }

    return shortcuts.perform (key);
}

void CompressorAudioProcessorEditor::toggleBypass()
{
    auto* bypass = processor.apvts.getParameter ("bypass");

    if (bypass == nullptr)
        return;

    // Values above 0.5 count as on, so the toggle flips to the other end; the gesture lets the
    // host record it as one edit.
    bypass->beginChangeGesture();
    bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
    bypass->endChangeGesture();
}

void CompressorAudioProcessorEditor::buildShortcuts()
{
    // The host check changes which modifiers the sheet lists for fine drag and reset.
    const auto proTools = juce::PluginHostType().isProTools();
    // Entries with no key and no action only describe mouse gestures on the sheet.
    const auto none = juce::Array<juce::KeyPress>();

    // The reset click takes the framework's command modifier, which is the Control
    // key everywhere but macOS; name the key the user actually holds.
    constexpr auto commandIsItsOwnKey = juce::ModifierKeys::commandModifier != juce::ModifierKeys::ctrlModifier;
    const auto resetClick = proTools ? "ALT + click" : (commandIsItsOwnKey ? "CMD + click" : "CTRL + click");

    shortcuts.section = "CONTROLS";
    shortcuts.add (none, "Drag", "Adjust", {});
    shortcuts.add (none, proTools ? "CMD + drag" : "SHIFT + drag", "Fine adjust, 10x finer", {});
    shortcuts.add (none, "Wheel", "Step on the parameter grid", {});
    shortcuts.add (none, "SHIFT + wheel", "Fine steps", {});
    shortcuts.add (none, "Double-click", "Reset to default; value box: type an exact value", {});
    shortcuts.add (none, resetClick, "Reset to default", {});
    shortcuts.add (none, "ARROWS", "Nudge one grid step; SHIFT = fine", {});

    shortcuts.section = "MORVANE COMPRESSOR";
    const char* characters[] = { "FET character", "OPTO character", "TUBE character", "CLEAN character" };

    // Keys '1' to '4' select characters 0 to 3 through setModeGestured.
    for (int i = 0; i < 4; ++i)
        shortcuts.add (juce::KeyPress ('1' + i), characters[i], [this, i] { setModeGestured (i); });

    shortcuts.add (juce::KeyPress ('b'), "Toggle bypass", [this] { toggleBypass(); });
    shortcuts.add (none, "Drag threshold line",
                   "Set threshold on the display (TUBE / CLEAN, while the line is on scale)", {});
    shortcuts.add (none, "SHIFT + drag the line", "Fine threshold, 0.25x; detents off", {});
    shortcuts.add (none, "Wheel over the line", "Threshold in 1.0 dB steps; SHIFT = 0.1 dB", {});
    shortcuts.add (none, "Wheel over MODE or RATIO", "Step the selector", {});
    shortcuts.add (none, "?", "Open this shortcut sheet", {});
}

void CompressorAudioProcessorEditor::showShortcutSheet()
{
    norra6::ui::ShortcutSheet::show (*this, shortcutSheet, shortcuts);
}

void CompressorAudioProcessorEditor::showOptionsMenu()
{
    juce::PopupMenu menu;
    // The menu uses the editor's look and feel, so its highlight colours come from applyLight.
    menu.setLookAndFeel (&lookAndFeel);
    tooltipHost.addOptionsSection (menu, true);

    // If the editor is deleted while the menu is open, the callback finds the pointer null and
    // does nothing.
    juce::Component::SafePointer<CompressorAudioProcessorEditor> self (this);
    tooltipHost.addShortcutsItem (menu,
                                  [self]
                                  {
                                      if (self != nullptr)
                                          self->showShortcutSheet();
                                  });

    // The call returns at once and the menu shows later, which is why the callback needs the guard
    // above.
    menu.showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (&optionsButton).withMinimumWidth (160));
}
