#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/*  The ui suite runs with HOME and XDG_CONFIG_HOME in a temporary folder, so
    that no test can read or write the real user's settings. A test that
    changes the environment derives from SandboxedTest, which puts it back.
*/
namespace uisandbox
{
class SandboxedTest : public ::testing::Test
{
protected:
    void TearDown() override;
};

/** A fresh, empty folder for the running test. */
juce::File freshFolder();

/** Sets XDG_CONFIG_HOME for the rest of the test (unset when empty). */
void withConfigHome (const juce::String& path);

/** Sets an environment variable for the rest of the test (unset when empty). */
void setEnvironment (const char* name, const juce::String& value);
} // namespace uisandbox
