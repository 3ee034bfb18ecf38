#pragma once

#include "editor/CompLookAndFeel.h"
#include "editor/GrDisplay.h"
#include "editor/PrecisionKnob.h"
#include "editor/UpdateChip.h"
#include "editor/UpdateNotice.h"
#include "norra6/glass/FlatMeter.h"
#include "norra6/glass/LightMix.h"
#include "norra6/ui/FrameWatchdog.h"
#include "norra6/ui/GestureCoalescer.h"
#include "norra6/ui/ParameterValueEntry.h"
#include "norra6/ui/RendererPolicy.h"
#include "norra6/ui/ShortcutSet.h"
#include "norra6/ui/ShortcutSheet.h"
#include "norra6/ui/TooltipHost.h"
#include "presets/menu/PresetComboBox.h"
#include "presets/menu/UserPresetMenu.h"
#include "skin/WordRow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class CompressorAudioProcessor;

/** The plug-in window: a header with the logo, the character selector, the
    preset box, bypass and options; the gain-reduction display between the two
    level meters; the knob row, whose grouping follows the character; and a
    footer with the sidechain filter, the switches and the stereo link.

    Every size is laid out from one UI scale, the window size relative to
    1000 x 640 limited to 0.72 ... 1.35. The editor re-presents itself when the
    character changes (which knobs show, their sizes, captions, tooltips, value
    texts and time steps) and keeps the preset box in step with the processor's
    shown-preset record. One step per frame, driven by the vertical blank or
    by the frame watchdog when blanks stall, feeds the meters and follows the
    parameters and the record. Closing or hiding the editor ends every gesture
    it holds with the host.
*/
class CompressorAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    /** The bar behind the knob row: it draws the thin dividers between the
        groups of knobs.
    */
    class FloatingBar : public juce::Component
    {
    public:
        FloatingBar() { setInterceptsMouseClicks (false, false); }

        float scale = 1.0f;
        std::vector<float> dividers;
        float bandTop = 0.0f, bandBottom = 0.0f;

        void paint (juce::Graphics&) override;
    };

    explicit CompressorAudioProcessorEditor (CompressorAudioProcessor& owner);
    ~CompressorAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;
    bool keyPressed (const juce::KeyPress&) override;

    /** One animation frame of dt milliseconds: meters, display, character and
        preset-record follow-up. Driven by the vertical blank or the watchdog;
        public so that tools and tests can step the editor without a display.
    */
    void stepFrame (float dt);

    //==============================================================================
    // What the editor consists of, for tests and tools that inspect it.
    compui::CompLookAndFeel& getCompLookAndFeel() noexcept { return lookAndFeel; }
    halvex::presets::PresetComboBox& getPresetBox() noexcept { return presetBox; }
    halvex::presets::UserPresetMenu& getPresetMenu() noexcept { return presetMenu; }
    norra6::ui::TooltipHost& getTooltipHost() noexcept { return tooltipHost; }
    juce::TextButton& getBypassButton() noexcept { return bypassButton; }
    juce::TextButton& getOptionsButton() noexcept { return optionsButton; }
    compui::GrDisplay& getDisplay() noexcept { return display; }
    norra6::ui::ParameterValueEntry* getThresholdBox() noexcept { return thresholdBox.get(); }
    norra6::glass::FlatMeter& getInputMeter() noexcept { return inputMeter; }
    norra6::glass::FlatMeter& getOutputMeter() noexcept { return outputMeter; }
    FloatingBar& getKnobBar() noexcept { return knobBar; }
    morskin::WordRow& getModeSelector() noexcept { return modeSelector; }
    morskin::WordRow& getRatioSelector() noexcept { return ratioSelector; }
    compui::UpdateChip& getUpdateChip() noexcept { return updateChip; }
    compui::UpdateNotice& getUpdateNotice() noexcept { return *updateNotice; }
    norra6::ui::GestureCoalescer& getThresholdCoalescer() noexcept { return thresholdCoalescer; }
    const norra6::ui::ShortcutSet& getShortcuts() const noexcept { return shortcuts; }
    norra6::ui::ShortcutSheet* getShortcutSheet() noexcept { return shortcutSheet.get(); }
    const norra6::ui::FrameWatchdog& getFrameWatchdog() const noexcept { return frameWatchdog; }

    /** The knob of a parameter ("input" … "output", "scHpf", "link"), or nullptr. */
    compui::PrecisionKnob* getKnob (const juce::String& parameterId) noexcept;

    /** A push button by its text ("EXT SC", "LISTEN", "AUTO GAIN", "AUTO REL"), or nullptr. */
    juce::TextButton* getPushButton (const juce::String& text) noexcept;

    juce::Rectangle<int> getHeaderBounds() const noexcept { return headerArea; }
    juce::Rectangle<int> getFooterBounds() const noexcept { return footerArea; }
    juce::Rectangle<int> getKnobStripBounds() const noexcept { return stripArea; }
    float getUiScale() const noexcept { return uiScale; }
    int getLaidOutMode() const noexcept { return laidOutMode; }

    /** The renderer the policy chose for the window, once it had one. */
    const std::optional<norra6::RendererReport>& getRendererReport() const noexcept { return rendererReport; }

    static constexpr int minWidth = 840, minHeight = 540;
    static constexpr int maxWidth = 1600, maxHeight = 980;
    static constexpr int defaultWidth = 1000, defaultHeight = 640;

    /** The light colour of a character. */
    static juce::Colour lightColourFor (int mode);

    /** The opening animation: 0 idle (all shown), 1 primed (all hidden until
        the first frame), 2 running.
    */
    int getWakeState() const noexcept { return wakeState; }
    float getWakeElapsed() const noexcept { return wakeElapsed; }
    /** Transparency and slide of one of the three wake groups, as last applied. */
    float getWakeAlpha (int group) const noexcept { return wakeAlpha[(size_t) group]; }
    float getWakeOffset (int group) const noexcept { return wakeOffset[(size_t) group]; }
    const norra6::glass::LightMix& getLightMix() const noexcept { return lightMix; }

private:
    struct RowEntry
    {
        juce::Component* control = nullptr;
        bool hero = false;
        bool selector = false;
    };

    void onVBlank();
    /** stepFrame once the editor is known to be showing. */
    void stepShowingFrame (float dt);
    void showRecordedPreset();
    void refreshModeLayout();
    void applyModeTooltips();
    void applyValueFormatters();
    void applyTimeFormatters();
    void applyReleaseEnablement();
    void startLight (juce::Colour target);
    void applyLight (juce::Colour light);
    void applyWake();
    void stepDisplay (float dt);
    void setModeGestured (int index);
    void toggleBypass();
    void buildShortcuts();
    void showOptionsMenu();
    void showShortcutSheet();
    void wireThresholdMarker();
    void closeThresholdBoxEdit();
    void layoutR2Row (int rowTop, int rowHeight);
    void endAllInteractions();

    int currentMode() const;
    bool currentFetAll() const;
    bool parameterOn (const char* id) const;

    CompressorAudioProcessor& processor;
    compui::CompLookAndFeel lookAndFeel;
    norra6::ui::TooltipHost tooltipHost;
    halvex::presets::UserPresetMenu presetMenu;
    halvex::presets::PresetComboBox presetBox;
    juce::TextButton bypassButton{ "BYPASS" };
    juce::TextButton optionsButton{ "..." };
    compui::GrDisplay display;
    std::unique_ptr<norra6::ui::ParameterValueEntry> thresholdBox;
    norra6::glass::FlatMeter inputMeter{ "IN" };
    norra6::glass::FlatMeter outputMeter{ "OUT" };
    FloatingBar knobBar;
    std::array<std::unique_ptr<compui::PrecisionKnob>, 9> knobs;
    morskin::WordRow modeSelector;
    morskin::WordRow ratioSelector;
    std::array<std::unique_ptr<compui::PrecisionKnob>, 2> utilityKnobs;
    juce::TextButton extScButton{ "EXT SC" }, listenButton{ "LISTEN" }, autoGainButton{ "AUTO GAIN" },
        autoRelButton{ "AUTO REL" };
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
    norra6::ui::ShortcutSet shortcuts;
    std::unique_ptr<norra6::ui::ShortcutSheet> shortcutSheet;
    norra6::ui::GestureCoalescer thresholdCoalescer;
    compui::UpdateChip updateChip;
    std::unique_ptr<compui::UpdateNotice> updateNotice;
    norra6::ui::FrameWatchdog frameWatchdog;
    std::unique_ptr<juce::VBlankAttachment> vBlankAttachment;

    juce::Rectangle<int> headerArea, footerArea, stripArea;
    float uiScale = 1.0f;

    norra6::glass::LightMix lightMix;
    static constexpr int wakeGroups = 3;
    static constexpr float wakeStagger = 40.0f, wakeDuration = 280.0f, wakeSlide = 8.0f;
    int wakeState = 1;
    float wakeElapsed = 0.0f;
    std::array<float, wakeGroups> wakeAlpha{}, wakeOffset{ wakeSlide, wakeSlide, wakeSlide };
    int laidOutMode = -1;
    bool fetAllShown = false;
    bool displayGestureOpen = false;

    double previousFrameTime = -1.0, lastFrameTime = -1.0;
    static constexpr double minFrameInterval = 0.0125;
    int lastProgram = 0;
    int seenRestoreCount = 0, seenProgramCount = 0;
    std::optional<norra6::RendererReport> rendererReport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorAudioProcessorEditor)
};
