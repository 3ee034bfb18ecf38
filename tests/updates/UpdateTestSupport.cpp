/*
 * Keeps the update tests off the real user's files. A global gtest environment makes a temporary
 * root, points HOME into it and clears the opt-out variable before any test runs. freshConfigHome
 * then gives each caller a new numbered folder as XDG_CONFIG_HOME. settingsFile, storedValue and
 * storeValues work on the settings file of whichever folder is current, so a test that calls
 * freshConfigHome starts with no stored values. CheckerSession points the shared checker at a
 * loopback server, and checkAndWait runs the message loop until a check has ended.
 */
#include "UpdateTestSupport.h"

#include "norra6/ui/Settings.h"

#include <cstdlib>

namespace updatetest
{
namespace
{
juce::File root;
juce::File configHome;
// Only ever grows, so each call to freshConfigHome gets a folder name no earlier test has used:
// config1, config2 and so on.
int folders = 0;

class Sandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        root = juce::File::createTempFile ("updates-tests");
        root.getChildFile ("home").createDirectory();
        ::setenv ("HOME", root.getChildFile ("home").getFullPathName().toRawUTF8(), 1);
        ::unsetenv (halvex::updates::Checker::optOutVariable);
        freshConfigHome();
    }

    void TearDown() override { root.deleteRecursively (false); }
};

// Registering at static initialisation puts the sandbox in place before any test starts; gtest
// owns the environment object and deletes it.
[[maybe_unused]] auto* const sandbox = ::testing::AddGlobalTestEnvironment (new Sandbox());
} // namespace

juce::File freshConfigHome()
{
    // The pre-increment makes the first folder config1, and it is never reused within the run.
    configHome = root.getChildFile ("config" + juce::String (++folders));
    configHome.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
    return configHome;
}

juce::File settingsFile()
{
    return configHome.getChildFile ("Halvex Audio").getChildFile ("HalvexUI.settings");
}

juce::String storedValue (const juce::String& key)
{
    if (const auto xml = juce::XmlDocument::parse (settingsFile()))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            if (e->getStringAttribute ("name") == key)
                return e->getStringAttribute ("val");

    // A sentinel rather than the empty string, so a test can tell a missing file or key from a
    // value stored as empty.
    return "(absent)";
}

void storeValues (std::initializer_list<std::pair<juce::String, juce::String>> values)
{
    // Each call builds its own settings holder, which reads the current configuration home, and
    // saves after every pair.
    const norra6::ui::Settings settings;

    for (const auto& [key, value] : values)
        settings.setAndSave (key, value);
}

void prepareOptOut (const char* environment, const char* setting)
{
    freshConfigHome();
    // A checkedAt of 0 makes the cached answer look as old as possible, so only the opt-out
    // decides whether a new check is asked for.
    storeValues ({ { "updates.Qb2x.latest", "1.3.0" }, { "updates.Qb2x.checkedAt", "0" } });

    if (setting != nullptr)
        storeValues ({ { "checkForUpdates", setting } });

    if (environment != nullptr)
        ::setenv (halvex::updates::Checker::optOutVariable, environment, 1);
}

CheckerSession::CheckerSession (const testsupport::LoopbackHttpServer& server,
                                halvex::updates::Checker::Timeouts timeouts)
{
    checker->useService ({ "Qb2x", "1.2.2", server.url ("/api/updates") });
    checker->setTimeouts (timeouts);
    checker->configure();
}

bool CheckerSession::checkAndWait (int timeoutMs)
{
    checker->requestCheck();

    if (!pumpUntil ([this] { return !checker->isChecking(); }, timeoutMs))
        return false;

    // Once isChecking is false the checker's change message may still be queued, so the loop runs
    // a little longer to deliver it.
    pump (20);
    return true;
}
} // namespace updatetest
