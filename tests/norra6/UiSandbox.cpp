/*
 * Keeps the ui tests away from the real home folder. A global environment makes a temporary root
 * once, each sandboxed test puts HOME and XDG_CONFIG_HOME back to folders under it, and
 * freshFolder hands out numbered folders there.
 */
#include "UiSandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace uisandbox
{
namespace
{
juce::File root;
int folders = 0;

// HOME and the configuration home inside the sandbox; no renderer wishes.
void pointAtSandbox()
{
    // The renderer choice variables are cleared, so each test sees the default renderer path.
    for (const auto* name : { "NORRA6_ENABLE_NATIVE_RENDERER", "NORRA6_FORCE_SOFTWARE_RENDERER" })
        ::unsetenv (name);

    ::setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
}

class Sandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        root = juce::File::createTempFile ("norra6-ui-tests");
        root.getChildFile ("home").createDirectory();
        pointAtSandbox();
    }

    // Removes the root and everything beneath it after the last test.
    void TearDown() override { root.deleteRecursively (false); }
};

[[maybe_unused]] auto* const sandbox = ::testing::AddGlobalTestEnvironment (new Sandbox());
} // namespace

void SandboxedTest::TearDown()
{
    pointAtSandbox();
}

juce::File freshFolder()
{
    // The counter only grows, so folders stay distinct across all tests in one run.
    auto folder = root.getChildFile ("case" + juce::String (++folders));
    folder.createDirectory();
    return folder;
}

void withConfigHome (const juce::String& path)
{
    setEnvironment ("XDG_CONFIG_HOME", path);
}

void setEnvironment (const char* name, const juce::String& value)
{
    // An empty value unsets the variable rather than setting it to an empty string.
    if (value.isEmpty())
        ::unsetenv (name);
    else
        ::setenv (name, value.toRawUTF8(), 1);
}
} // namespace uisandbox
