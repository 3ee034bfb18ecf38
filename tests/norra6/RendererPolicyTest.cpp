/*
 * Tests the renderer policy inside SandboxedTest, with environment variables set through
 * uisandbox::setEnvironment. environmentFlag reads a variable as a flag, and
 * nativeRendererRequested combines the enable and force variables. chooseRenderingEngine maps an
 * engine list to an index. applyRendererPolicy acts on a component's window peer and reports what
 * it finds. The last test compares that report with a real window's own answers.
 */
#include "UiSandbox.h"

#include "norra6/ui/RendererPolicy.h"
#include "tests/support/BareXServer.h"

#include <gtest/gtest.h>

namespace
{
using RendererPolicy = uisandbox::SandboxedTest;

// The two variables the policy reads: one asks for the platform's native engine, the other forces
// the software one.
const char* const enableNative = "NORRA6_ENABLE_NATIVE_RENDERER";
const char* const forceSoftware = "NORRA6_FORCE_SOFTWARE_RENDERER";
} // namespace

// A value counts when its leading integer is not zero. So "2abc" and " 3" count, as does "-1",
// while "", "yes", "0" and "00" do not.
TEST_F (RendererPolicy, EnvironmentValuesCountWhenTheirLeadingIntegerIsNotZero)
{
    struct Case
    {
        const char* value;
        bool set;
    };

    for (const auto& c :
         { Case{ "", false }, Case{ "1", true }, Case{ "0", false }, Case{ "yes", false },
           Case{ "2abc", true }, Case{ " 3", true }, Case{ "-1", true }, Case{ "00", false } })
    {
        uisandbox::setEnvironment (enableNative, c.value);
        EXPECT_EQ (norra6::environmentFlag (enableNative), c.set) << "\"" << c.value << "\"";
    }
}

// Native is requested only when the enable flag counts and the force flag does not. "yes" does not
// count as enabling, and "no" does not count as forcing.
TEST_F (RendererPolicy, ForcingSoftwareOverridesTheNativeWish)
{
    struct Case
    {
        const char* enable;
        const char* force;
        bool requested;
    };

    for (const auto& c : { Case{ "", "", false }, Case{ "1", "", true }, Case{ "1", "1", false },
                           Case{ "yes", "", false }, Case{ "", "1", false }, Case{ "1", "no", true } })
    {
        uisandbox::setEnvironment (enableNative, c.enable);
        uisandbox::setEnvironment (forceSoftware, c.force);
        EXPECT_EQ (norra6::nativeRendererRequested(), c.requested) << c.enable << " / " << c.force;
    }
}

// The result is an index into the given list: the software engine when native is not asked for,
// and the native engine when it is. It is -1 when the wanted kind is absent or the list is empty.
TEST_F (RendererPolicy, PicksSoftwareByDefaultAndANativeEngineOnRequest)
{
    struct Case
    {
        juce::StringArray engines;
        bool native;
        int chosen;
    };

    const juce::StringArray mac{ "Software Renderer", "CoreGraphics Renderer" };
    const juce::StringArray windows{ "Software Renderer", "Direct2D" };
    const juce::StringArray linux{ "Software Renderer" };

    for (const auto& c : { Case{ mac, false, 0 }, Case{ mac, true, 1 }, Case{ windows, true, 1 },
                           Case{ windows, false, 0 }, Case{ linux, true, -1 }, Case{ linux, false, 0 },
                           Case{ { "CoreGraphics Renderer", "Direct2D" }, true, 1 },
                           Case{ { "CoreGraphics Renderer" }, false, -1 }, Case{ {}, false, -1 } })
        EXPECT_EQ (norra6::chooseRenderingEngine (c.engines, c.native), c.chosen)
            << c.engines.joinIntoString (", ") << (c.native ? " native" : "");
}

// A component with no window peer yields an empty report with index -1 and nothing requested or
// applied.
TEST_F (RendererPolicy, WithoutAWindowTheReportIsEmpty)
{
    juce::Component component;
    const auto report = norra6::applyRendererPolicy (component);
    EXPECT_EQ (report.activeIndex, -1);
    EXPECT_TRUE (report.available.isEmpty());
    EXPECT_TRUE (report.active.isEmpty());
    EXPECT_FALSE (report.nativeRequested);
    EXPECT_FALSE (report.nativeApplied);
}

TEST_F (RendererPolicy, ARealWindowReportsTheEngineItActuallyUses)
{
    // Runs once without and once with the enable flag, each time on a new desktop window.
    for (const auto* enable : { "", "1" })
    {
        uisandbox::setEnvironment (enableNative, enable);

        juce::Component window;
        window.setSize (200, 100);
        testsupport::ignoreXErrorsAsHostsDo();
        window.addToDesktop (0);
        ASSERT_NE (window.getPeer(), nullptr);

        // The peer's own list and current index are the reference the report must match.
        const auto engines = window.getPeer()->getAvailableRenderingEngines();
        const auto report = norra6::applyRendererPolicy (window);

        EXPECT_EQ (report.available, engines.joinIntoString (", "));
        EXPECT_EQ (report.activeIndex, window.getPeer()->getCurrentRenderingEngine());
        EXPECT_EQ (report.active, engines[report.activeIndex]);
        EXPECT_EQ (report.nativeRequested, juce::String (enable) == "1");

        // The native wish is granted only where the window offers a native engine.
        const auto offersNative = engines.contains ("Direct2D") || engines.contains ("CoreGraphics Renderer");
        // The report may claim native only when it was requested and the window lists a native
        // engine.
        EXPECT_EQ (report.nativeApplied, report.nativeRequested && offersNative) << enable;

        if (!report.nativeApplied)
        {
            // In every other case the window must be on the software engine.
            EXPECT_EQ (report.active, "Software Renderer") << enable;
        }

        // Removing the window ends this pass's peer before the next pass creates another.
        window.removeFromDesktop();
    }
}
