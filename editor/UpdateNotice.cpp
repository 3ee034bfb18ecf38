/*
 * Draws one editor's update notice as a dimmed backdrop with a card, and keeps it in step with the
 * shared checker. The constructor wires up the buttons, configures the checker and starts the
 * timer. synchronise() copies the checker's answer into the version fields and the shown flag,
 * which paint, open and the buttons' visibility all read. It runs on every timer tick, on each
 * change broadcast, on open and after Later, and it closes a visible notice once shown turns
 * false. layOut stores the scale and anchor that resized uses to place the card and buttons.
 */
#include "editor/UpdateNotice.h"

#include "editor/Theme.h"
#include "norra6/glass/BrandFont.h"
#include "updates/BrowserLink.h"

namespace compui
{
namespace
{
const juce::Colour backdropColour{ 0x8c000000 };
const juce::Colour messageColour{ 0xffede6d6 };
const juce::Colour closeColour{ 0x9ee4dfd3 };
const juce::Colour closeHoverColour{ 0xf2e4dfd3 };

juce::Path strokedCross()
{
    // Makes a 10 by 10 cross from two separate subpaths, stroked into an outline so the shape
    // button can fill it. The button fits it, keeping proportions, inside the border set in
    // resized.
    juce::Path cross;
    cross.startNewSubPath (0.0f, 0.0f);
    cross.lineTo (10.0f, 10.0f);
    cross.startNewSubPath (10.0f, 0.0f);
    cross.lineTo (0.0f, 10.0f);

    juce::Path stroked;
    juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, cross);
    return stroked;
}

juce::Font kerned (juce::Font font, float kerning)
{
    font.setExtraKerningFactor (kerning);
    return font;
}
} // namespace

UpdateNotice::UpdateNotice (juce::Colour accentColour)
    : accent (accentColour), closeButton ("Close", closeColour, closeHoverColour, closeHoverColour)
{
    setTitle ("Update notice");
    setWantsKeyboardFocus (true);
    setVisible (false);

    // The primary action is drawn lit.
    downloadButton.setToggleState (true, juce::dontSendNotification);
    // Download opens the page copied by the latest synchronise.
    downloadButton.onClick = [this] { halvex::updates::openInBrowser (page); };
    laterButton.onClick = [this] { later(); };
    closeButton.setShape (strokedCross(), false, true, false);
    closeButton.setTitle ("Close");
    closeButton.onClick = [this] { close(); };

    // Both push buttons are added hidden; synchronise makes them visible only while there is a
    // version to announce.
    for (auto* button : { (juce::Button*) &downloadButton, (juce::Button*) &laterButton })
    {
        button->getProperties().set ("morskin", "push");
        addChildComponent (*button);
    }

    addAndMakeVisible (closeButton);

    // The listener and timer are set up before the first synchronise, so the notice starts from
    // the checker's current answer and then follows every change.
    checker->configure();
    checker->addChangeListener (this);
    startTimer (tickMs);
    synchronise();
}

UpdateNotice::~UpdateNotice()
{
    // The notice detaches from the shared checker, which outlives it, so no change callback
    // reaches a notice being destroyed.
    checker->removeChangeListener (this);
    stopTimer();
}

void UpdateNotice::synchronise()
{
    const auto info = checker->info();
    latest = info.latest;
    page = info.page;
    download = info.download;
    current = info.current;

    // An announcement needs an available update, no dismissal and a non-empty version. This is the
    // same test the chip uses, so chip and notice agree.
    shown = checker->updateAvailable() && !checker->dismissed() && latest.isNotEmpty();

    const auto buttonText = "Download " + latest;

    // The text is set only when it differs, since this runs about three times a second.
    if (downloadButton.getButtonText() != buttonText)
        downloadButton.setButtonText (buttonText);

    downloadButton.setVisible (shown);
    laterButton.setVisible (shown);

    // Put off or superseded in another window: nothing left to show here.
    if (!shown && isVisible())
        close();

    repaint();
}

juce::String UpdateNotice::getMessage() const
{
    return "Version " + latest + " is available. You have " + current + ".";
}

void UpdateNotice::open()
{
    // Re-reading the checker first keeps a version that was dismissed elsewhere from being shown.
    synchronise();

    if (!shown)
        return;

    setVisible (true);
    toFront (false);
    // Focus goes straight to the primary action, since toFront was told not to take it.
    downloadButton.grabKeyboardFocus();
}

void UpdateNotice::close()
{
    // Focus is read before hiding. It is handed to the parent only if the notice or one of its
    // buttons held it and the parent is on screen.
    const auto hadFocus = hasKeyboardFocus (true);
    setVisible (false);

    if (auto* parent = getParentComponent(); parent != nullptr && hadFocus && parent->isShowing())
        parent->grabKeyboardFocus();
}

void UpdateNotice::later()
{
    // After the dismissal, synchronise finds shown false and already closes a visible notice; the
    // close that follows also covers a notice that was not visible.
    checker->dismissLatest();
    synchronise();
    close();
}

void UpdateNotice::changeListenerCallback (juce::ChangeBroadcaster*)
{
    synchronise();
}

void UpdateNotice::timerCallback()
{
    synchronise();

    // A check is requested only while the editor is on screen. The checker decides whether one is
    // actually due.
    if (auto* parent = getParentComponent(); parent != nullptr && parent->isShowing())
        checker->requestCheck();
}

void UpdateNotice::layOut (juce::Rectangle<int> editorBounds, juce::Rectangle<int> anchor, float uiScale)
{
    scale = uiScale;
    anchorBounds = anchor;
    setBounds (editorBounds);
    resized();
}

void UpdateNotice::resized()
{
    const auto s = scale;
    const auto r = [s] (float v) { return juce::roundToInt (v * s); };
    const auto area = getLocalBounds();

    // The card hangs below the chip, its right edge under the chip's.
    card = juce::Rectangle<int> (r (340.0f), r (118.0f));

    // With no anchor the card is centred. constrainedWithin then pulls it back inside the editor
    // when the chip sits near an edge.
    if (anchorBounds.isEmpty())
        card = card.withCentre (area.getCentre());
    else
        card = card.withPosition (anchorBounds.getRight() - card.getWidth(),
                                  anchorBounds.getBottom() + r (6.0f));

    card = card.constrainedWithin (area);

    const auto pad = r (18.0f);
    const auto buttonHeight = r (28.0f);
    // Buttons sit on a row 12 units above the card's bottom. Download starts 12 units in (the pad
    // less 6), and Later follows 8 units after it.
    const auto buttonTop = card.getBottom() - r (12.0f) - buttonHeight;
    downloadButton.setBounds (card.getX() + pad - r (6.0f), buttonTop, r (150.0f), buttonHeight);
    laterButton.setBounds (downloadButton.getRight() + r (8.0f), buttonTop, r (74.0f), buttonHeight);

    const auto closeSize = r (24.0f);
    closeButton.setBounds (card.getRight() - r (8.0f) - closeSize, card.getY() + r (8.0f), closeSize,
                           closeSize);
    // The 7-unit border shrinks the cross inside the 24-unit button, so the clickable area is
    // larger than the drawn mark.
    closeButton.setBorderSize (juce::BorderSize<int> (r (7.0f)));
}

void UpdateNotice::paint (juce::Graphics& g)
{
    const auto s = scale;
    g.fillAll (backdropColour);

    const auto cardArea = card.toFloat();
    juce::DropShadow (juce::Colours::black.withAlpha (0.6f), juce::roundToInt (18.0f * s),
                      { 0, juce::roundToInt (4.0f * s) })
        .drawForRectangle (g, card);

    g.setColour (comp::theme::chip);
    g.fillRoundedRectangle (cardArea, 6.0f * s);
    g.setColour (comp::theme::line);
    g.drawRoundedRectangle (cardArea.reduced (0.5f), 6.0f * s, 1.0f);

    // A thin band of the accent along the card's top, following its corners.
    {
        // Clipping to the rounded outline makes the band's ends follow the corners. The saved
        // state drops the clip before the text is drawn.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        outline.addRoundedRectangle (cardArea, 6.0f * s);
        g.reduceClipRegion (outline);
        g.setColour (accent);
        g.fillRect (cardArea.withHeight (juce::jmax (1.0f, 2.0f * s)));
    }

    // With nothing to announce, only the backdrop and the empty card are drawn.
    if (!shown)
        return;

    const auto pad = 18.0f * s;
    auto text = cardArea.reduced (pad, 0.0f);

    g.setColour (accent);
    g.setFont (kerned (norra6::brandFont (9.5f * s, true), 0.2f));
    g.drawText ("UPDATE AVAILABLE", text.withY (cardArea.getY() + 20.0f * s).withHeight (14.0f * s),
                juce::Justification::centredLeft, true);

    g.setColour (messageColour);
    g.setFont (norra6::brandFont (13.0f * s, false));
    // The message is fitted into at most two lines, with no horizontal squashing.
    g.drawFittedText (getMessage(),
                      text.withY (cardArea.getY() + 40.0f * s).withHeight (36.0f * s).toNearestInt(),
                      juce::Justification::topLeft, 2, 1.0f);
}

void UpdateNotice::mouseDown (const juce::MouseEvent& event)
{
    // A click beside the card closes the notice; one on the card does nothing.
    if (!card.contains (event.getPosition()))
        close();
}

bool UpdateNotice::keyPressed (const juce::KeyPress& key)
{
    // Escape closes the notice. Every other key except Tab is reported as handled, so it does not
    // reach the editor.
    if (key == juce::KeyPress (juce::KeyPress::escapeKey))
    {
        close();
        return true;
    }

    // The editor's shortcuts wait while the notice is open; Tab still moves
    // between its buttons.
    return key.getKeyCode() != juce::KeyPress::tabKey;
}
} // namespace compui
