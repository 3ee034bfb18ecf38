#include "UpdateUiSupport.h"

#include <cstdlib>
#include <optional>

using halvex::updates::Checker;
using testsupport::LoopbackHttpServer;
namespace http = testsupport::http;
using namespace updatetest;

/*  The editor asks the service through its notice's timer, on its own, as soon
    as it is on screen; these tests only open windows, run the message loop and
    look at what the chip shows and what the server received.
*/

namespace
{
const std::string announce130 = R"({"latest":"1.3.0","page":"https://halvex.audio/r/1.3.0"})";
const std::string announce131 = R"({"latest":"1.3.1","page":"https://halvex.audio/r/1.3.1"})";

bool chipShows (OnScreenEditor& window, const juce::String& text, int timeoutMs = 5000)
{
    return pumpUntil ([&] { return window.chip().getText() == text; }, timeoutMs);
}
} // namespace

// The chip appears when the service names a newer version and stays hidden for
// anything else the service may say.
TEST (EditorUpdate, ChipAppearsOnlyForANewerVersion)
{
    struct Case
    {
        const char* what;
        int status;
        std::string body;
        const char* chip;
    };

    const Case cases[] = {
        { "newer", 200, announce130, "UPDATE 1.3.0" },
        { "newer, older fields", 200, R"({"latest":"","version":"1.10"})", "UPDATE 1.10" },
        { "the installed one", 200, R"({"latest":"1.2.2"})", "" },
        { "an older one", 200, R"({"latest":"1.2.1"})", "" },
        { "no version", 200, R"({"page":"https://halvex.audio"})", "" },
        { "not JSON", 200, "<html>maintenance</html>", "" },
        { "not found", 404, announce130, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        freshConfigHome();
        LoopbackHttpServer server (http::answer (c.status, c.body));
        auto held = holdCheckerFor (server.url ("/api/updates"));
        OnScreenEditor window;
        EXPECT_EQ (window.chip().getText(), "");

        ASSERT_TRUE (pumpUntil ([&] { return server.requestCount() == 1 && !(*held)->isChecking(); }, 5000));
        pump (200); // the change message and a few frames

        EXPECT_EQ (window.chip().getText(), c.chip);
        EXPECT_EQ (window.chip().isVisible(), juce::String (c.chip).isNotEmpty());
        EXPECT_EQ (window.notice().isAnnouncing(), juce::String (c.chip).isNotEmpty());
        EXPECT_EQ (server.requestCount(), 1);
    }
}

// "Later" puts the announced version off, also for the next session; when the
// service names a newer one, the chip announces it again.
TEST (EditorUpdate, LaterThenANewerVersionAnnouncesAgain)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (200, announce130));

    {
        auto held = holdCheckerFor (server.url ("/api/updates"));
        OnScreenEditor window;
        ASSERT_TRUE (chipShows (window, "UPDATE 1.3.0"));

        window.clickChip();
        ASSERT_TRUE (window.notice().isVisible());
        window.notice().getLaterButton().triggerClick();
        ASSERT_TRUE (chipShows (window, ""));
        EXPECT_FALSE (window.notice().isVisible());
        EXPECT_FALSE (window.chip().isVisible());
    }

    // A day later the host is started again, and the service names 1.3.1; it
    // answers slowly, so the window first shows the state it was left in.
    storeValues ({ { "updates.Qb2x.checkedAt", juce::String (epochNow() - 25 * hourMs) } });
    server.setHandler (http::answerAfter (600, 200, announce131));

    {
        auto held = holdCheckerFor (server.url ("/api/updates"));
        OnScreenEditor window;
        window.editor->stepFrame (16.7f);
        EXPECT_EQ (window.chip().getText(), "");

        ASSERT_TRUE (chipShows (window, "UPDATE 1.3.1"));
        EXPECT_EQ (server.requestCount(), 2);

        window.clickChip();
        EXPECT_EQ (window.notice().getMessage(), "Version 1.3.1 is available. You have 1.2.2.");
    }
}

// Two windows of two plug-in instances share the process's checker: the
// service is asked once, and both chips announce its answer.
TEST (EditorUpdate, TwoEditorsShareOneRequest)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answerAfter (400, 200, announce130));
    auto held = holdCheckerFor (server.url ("/api/updates"));
    OnScreenEditor first, second;

    ASSERT_TRUE (pumpUntil (
        [&] { return first.chip().getText() == "UPDATE 1.3.0" && second.chip().getText() == "UPDATE 1.3.0"; },
        5000));

    // Both timers keep ticking; the answer holds for the day.
    pump (1200);
    EXPECT_EQ (server.requestCount(), 1);

    // Putting it off in one window clears the other on its next tick.
    first.clickChip();
    first.notice().getLaterButton().triggerClick();
    EXPECT_TRUE (chipShows (second, ""));
    EXPECT_EQ (server.requestCount(), 1);
}

// Opting out, by the environment variable or the "Check for updates" setting,
// keeps the editor from asking at all; what was cached is still announced. The
// setting is honoured from the moment the options menu flips it.
TEST (EditorUpdate, OptingOutSendsNoRequest)
{
    struct Case
    {
        const char* what;
        const char* environment; // nullptr: unset
        const char* setting;     // nullptr: absent
        bool flipInMenu;         // turned off through the options menu at opening
    };

    const Case cases[] = {
        { "variable set", "1", nullptr, false },
        { "variable set but empty", "", nullptr, false },
        { "setting off", nullptr, "0", false },
        { "turned off in the options menu", nullptr, nullptr, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        prepareOptOut (c.environment, c.setting);

        LoopbackHttpServer server (http::answer (200, announce131));

        {
            auto held = holdCheckerFor (server.url ("/api/updates"));
            OnScreenEditor window;

            // The menu item flips the stored choice; no tick has run yet.
            if (c.flipInMenu)
                window.editor->getTooltipHost().toggleUpdateChecks();

            EXPECT_TRUE (chipShows (window, "UPDATE 1.3.0"));
            pump (1200);
            EXPECT_EQ (server.requestCount(), 0);

            if (c.flipInMenu)
            {
                EXPECT_EQ (storedValue ("checkForUpdates"), "0");
                window.editor->getTooltipHost().toggleUpdateChecks();
                EXPECT_TRUE (chipShows (window, "UPDATE 1.3.1"));
                EXPECT_EQ (server.requestCount(), 1);
            }
        }

        ::unsetenv (Checker::optOutVariable);
    }
}

// Only a window on screen asks: a host that keeps an editor hidden keeps it
// from checking until it shows the window again.
TEST (EditorUpdate, AHiddenEditorDoesNotAsk)
{
    freshConfigHome();
    LoopbackHttpServer server (http::answer (200, announce130));
    auto held = holdCheckerFor (server.url ("/api/updates"));
    OnScreenEditor window;
    window.editor->setVisible (false);

    pump (1200);
    EXPECT_EQ (server.requestCount(), 0);

    window.editor->setVisible (true);
    EXPECT_TRUE (chipShows (window, "UPDATE 1.3.0"));
    EXPECT_EQ (server.requestCount(), 1);
}

// Closing the last editor while the service is silent does not hold up the
// host: the request is cancelled at once, not at its twelve-second deadline.
TEST (EditorUpdate, ClosingTheEditorDuringARequestReturnsPromptly)
{
    freshConfigHome();
    LoopbackHttpServer server (http::neverAnswer());
    auto held = holdCheckerFor (server.url ("/api/updates"));
    (*held)->setTimeouts (Checker::Timeouts{});

    std::optional<OnScreenEditor> window (std::in_place);
    held.reset(); // the editor's notice is now the checker's only holder

    ASSERT_TRUE (pumpUntil ([&] { return server.requestCount() == 1; }, 5000));
    pump (100);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    window.reset();
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_LT (elapsed, 2000.0);
    EXPECT_EQ (storedValue ("updates.Qb2x.checkedAt"), "(absent)");
}
