#include "UpdateUiSupport.h"

#include "updates/UpdateService.h"

#include <cstdlib>

using halvex::updates::Checker;
using namespace updatetest;

namespace
{
/** Cached answers only: the opt-out keeps the notices' timers from asking. */
struct OptedOut
{
    OptedOut() { ::setenv (Checker::optOutVariable, "1", 1); }
    ~OptedOut() { ::unsetenv (Checker::optOutVariable); }
};

void cacheAnnouncement (const juce::String& latest, const juce::String& page)
{
    freshConfigHome();
    storeValues ({ { "updates.Qb2x.latest", latest },
                   { "updates.Qb2x.page", page },
                   { "updates.Qb2x.checkedAt", juce::String (epochNow() - hourMs) } });
}

/** A stand-in for the desktop's opener on PATH: it writes the address it was
    given to a file, which is how the test sees what the browser would show.
*/
struct FakeBrowser
{
    FakeBrowser()
    {
        folder = juce::File::createTempFile ("fake-browser");
        folder.createDirectory();
        const auto script = folder.getChildFile ("xdg-open");
        script.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > \"" + opened().getFullPathName() +
                                    ".part\" && mv \"" + opened().getFullPathName() + ".part\" \"" +
                                    opened().getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        ::setenv ("PATH", (folder.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeBrowser()
    {
        ::setenv ("PATH", oldPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File opened() const { return folder.getChildFile ("opened.txt"); }

    /** The address opened since the last call, or "" when none came in time. */
    juce::String waitForAddress (int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (!opened().existsAsFile() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (10);

        const auto address = opened().loadFileAsString();
        opened().deleteFile();
        return address;
    }

    juce::File folder;
    juce::String oldPath;
};
} // namespace

// The notice names the new and the installed version and offers the download
// and "Later"; it opens only while there is something to announce.
TEST (UpdateNotice, NamesBothVersionsAndOffersDownloadAndLater)
{
    const OptedOut optOut;
    cacheAnnouncement ("1.3.0", "https://halvex.audio/r/1.3.0");
    auto held = holdCheckerFor ("http://127.0.0.1:9/api/updates");
    OnScreenEditor window;
    auto& notice = window.notice();

    EXPECT_TRUE (notice.isAnnouncing());
    EXPECT_EQ (notice.getMessage(), "Version 1.3.0 is available. You have 1.2.2.");
    EXPECT_EQ (notice.getDownloadButton().getButtonText(), "Download 1.3.0");
    EXPECT_FALSE (notice.isVisible());

    window.clickChip();
    ASSERT_TRUE (notice.isVisible());
    EXPECT_TRUE (notice.getDownloadButton().isVisible());
    EXPECT_TRUE (notice.getLaterButton().isVisible());
    EXPECT_TRUE (window.editor->getLocalBounds().contains (notice.getCardBounds()));
    EXPECT_TRUE (notice.getCardBounds().contains (notice.getDownloadButton().getBounds()));
    EXPECT_TRUE (notice.getCardBounds().contains (notice.getLaterButton().getBounds()));
    EXPECT_FALSE (notice.getDownloadButton().getBounds().intersects (notice.getLaterButton().getBounds()));

    // Escape, the close control and a click beside the card close it; a click
    // on the card does not.
    EXPECT_TRUE (notice.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (notice.isVisible());

    notice.open();
    notice.mouseDown (testsupport::mouseEventAt (notice, notice.getCardBounds().getCentre().toFloat()));
    EXPECT_TRUE (notice.isVisible());
    notice.mouseDown (testsupport::mouseEventAt (notice, { 5.0f, 300.0f }));
    EXPECT_FALSE (notice.isVisible());

    notice.open();
    notice.getCloseButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return !notice.isVisible(); }, 2000));
    EXPECT_TRUE (notice.isAnnouncing()) << "closing is not putting off";
    EXPECT_EQ (window.chip().getText(), "UPDATE 1.3.0");
}

// The notice's accent is the light of the character the editor opened in.
TEST (UpdateNotice, TakesTheAccentOfTheOpeningCharacter)
{
    const OptedOut optOut;
    freshConfigHome();
    const juce::uint32 accents[] = { 0xffff4a2b, 0xfff2c14e, 0xffff9d45, 0xff6bd9ff };

    for (int mode = 0; mode < 4; ++mode)
    {
        SCOPED_TRACE (mode);
        OnScreenEditor window (mode);
        EXPECT_EQ (window.notice().getAccentColour(), juce::Colour (accents[mode]));

        // A later change of character leaves it as it was.
        if (auto* p = window.processor.apvts.getParameter ("mode"))
            p->setValueNotifyingHost (p->convertTo0to1 ((float) ((mode + 1) % 4)));

        window.editor->stepFrame (16.7f);
        EXPECT_EQ (window.notice().getAccentColour(), juce::Colour (accents[mode]));
    }
}

// "Later" stores the version as put off, closes the notice and clears the
// chip; with nothing to announce the notice no longer opens.
TEST (UpdateNotice, LaterPutsOffTheAnnouncedVersion)
{
    const OptedOut optOut;
    cacheAnnouncement ("1.3.0", "");
    auto held = holdCheckerFor ("http://127.0.0.1:9/api/updates");
    OnScreenEditor window;

    window.clickChip();
    ASSERT_TRUE (window.notice().isVisible());
    window.notice().getLaterButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return !window.notice().isVisible(); }, 2000));

    EXPECT_EQ (storedValue ("updates.Qb2x.dismissed"), "1.3.0");
    EXPECT_FALSE (window.notice().isAnnouncing());
    EXPECT_FALSE (window.notice().getDownloadButton().isVisible());

    window.editor->stepFrame (16.7f);
    EXPECT_EQ (window.chip().getText(), "");
    EXPECT_FALSE (window.chip().isVisible());

    window.notice().open();
    EXPECT_FALSE (window.notice().isVisible());
}

// The download button opens the release page in the browser when it is a web
// address; anything else, or none, opens the maker's downloads page. The
// notice stays open.
TEST (UpdateNotice, DownloadOpensOnlyWebAddresses)
{
    const OptedOut optOut;
    FakeBrowser browser;

    struct Case
    {
        const char* page;
        juce::String opened;
    };

    const Case cases[] = {
        { "https://halvex.audio/r/1.3.0", "https://halvex.audio/r/1.3.0" },
        { "http://example.org/morvane?v=1.3.0", "http://example.org/morvane?v=1.3.0" },
        { "", halvex::updates::downloadsPage() },
        { "file:///etc/passwd", halvex::updates::downloadsPage() },
        { "javascript:alert(1)", halvex::updates::downloadsPage() },
        { "https://halvex.audio/$(touch /tmp/x)", halvex::updates::downloadsPage() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        cacheAnnouncement ("1.3.0", c.page);
        auto held = holdCheckerFor ("http://127.0.0.1:9/api/updates");
        OnScreenEditor window;

        window.clickChip();
        window.notice().getDownloadButton().triggerClick();
        pump (50);
        EXPECT_EQ (browser.waitForAddress(), c.opened);
        EXPECT_TRUE (window.notice().isVisible());
    }
}
