#pragma once

#include "norra6/ui/ShortcutSet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace norra6::ui
{
/** The keyboard shortcut sheet: a card over the dimmed editor listing every
    row of a ShortcutSet under its section, keys as key caps in a column of
    their own and descriptions beside them. Long lists scroll.

    It closes on escape (without modifiers) or a click outside the card, by
    hiding itself and then running `onClose`.
*/
class ShortcutSheet : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** The scrolled list of rows inside the card. */
    class ListComponent : public juce::Component
    {
    public:
        std::vector<ShortcutSet::Row> rows;

        /** The width reserved for key labels. */
        int keyColumn = 150;

        void paint (juce::Graphics&) override;
    };

    ShortcutSheet();
    ~ShortcutSheet() override;

    /** Opens the sheet over `parent`, covering it, with the rows of `set`;
        creates it in `holder` on first use and reuses it afterwards. Calling
        it while the sheet is open refreshes rows and layout.
    */
    static void show (juce::Component& parent, std::unique_ptr<ShortcutSheet>& holder,
                      const ShortcutSet& set);

    /** Run after the sheet has hidden itself. */
    std::function<void()> onClose;

    /** Hides the sheet and runs `onClose`. */
    void close();

    /** The card, in sheet coordinates. */
    juce::Rectangle<int> getPanel() const noexcept { return panel; }

    juce::Viewport& getViewport() noexcept { return viewport; }
    ListComponent& getList() noexcept { return list; }

    /** The height of the rows' content: 25 a row, 24 a section heading and 10
        more above every heading but the first.
    */
    static int contentHeightFor (const std::vector<ShortcutSet::Row>& rows);

    /** Whether a token of a key label is drawn as a word (empty, "+", or with
        a lower-case letter) rather than as a key cap.
    */
    static bool isWordToken (const juce::String& token);

    static juce::Font keyCapFont();
    static juce::Font wordFont();

    static constexpr int rowHeight = 25;
    static constexpr int headingHeight = 24;
    static constexpr int headingGap = 10;
    static constexpr int scrollBarThickness = 8;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void parentSizeChanged() override;

private:
    juce::Rectangle<int> panel;
    juce::Viewport viewport;
    ListComponent list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutSheet)
};
} // namespace norra6::ui
