#pragma once

#include "updates/Checker.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace compui
{
/** The update notice of one editor window, and the driver of the update check
    while that window is on screen.

    Each editor owns one, created with the accent colour of the character the
    editor opened in. Creating it configures the process-wide checker (which
    reloads the cached answer from the settings file, so every window shows the
    same state) and starts a timer that, three times a second, brings the
    notice up to date and asks the checker for a check while the editor is
    showing. The checker decides whether a request is due: at most one runs per
    process, at most one successful one a day.

    Opened from the header chip, the notice covers the editor with a dimmed
    backdrop and a card that names the new version and the installed one, with
    a button that opens the release page in the browser (only an http or https
    address; anything else opens the maker's downloads page) and "Later", which
    puts this version off until the service names a newer one. Escape, the close
    control or a click on the backdrop closes it.
*/
class UpdateNotice : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    static constexpr int tickMs = 333;

    explicit UpdateNotice (juce::Colour accentColour);
    ~UpdateNotice() override;

    /** Shows the notice over its parent, when there is a version to announce. */
    void open();

    /** Hides the notice; the keyboard focus returns to the editor. */
    void close();

    /** Copies the checker's answer and shows or hides the announcement. */
    void synchronise();

    /** Places the notice over the whole editor, its card below `anchor` (the
        chip), at the editor's UI scale.
    */
    void layOut (juce::Rectangle<int> editorBounds, juce::Rectangle<int> anchor, float uiScale);

    /** A newer version is announced and was not put off. */
    bool isAnnouncing() const noexcept { return shown; }

    juce::Colour getAccentColour() const noexcept { return accent; }
    halvex::updates::Checker& getChecker() noexcept { return *checker; }

    /** "Version 1.3.0 is available. You have 1.2.2." */
    juce::String getMessage() const;

    juce::TextButton& getDownloadButton() noexcept { return downloadButton; }
    juce::TextButton& getLaterButton() noexcept { return laterButton; }
    juce::Button& getCloseButton() noexcept { return closeButton; }

    /** The card inside the notice's bounds. */
    juce::Rectangle<int> getCardBounds() const noexcept { return card; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    void later();

    juce::SharedResourcePointer<halvex::updates::Checker> checker;
    const juce::Colour accent;
    bool shown = false;
    juce::String latest, page, download, current;

    juce::TextButton downloadButton, laterButton{ "Later" };
    juce::ShapeButton closeButton;
    juce::Rectangle<int> anchorBounds, card;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateNotice)
};
} // namespace compui
