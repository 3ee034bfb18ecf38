// The editor animating on the message thread while the processor plays a
// signal on an audio thread of its own, as in a host. Run under
// ThreadSanitizer by the test script: the editor reads only the meter record
// and the raw parameter values that the audio thread shares with it.

#include "EditorTestSupport.h"

#include <atomic>
#include <cmath>
#include <iostream>
#include <thread>

namespace editortest
{
class EditorAudioRunTest : public EditorFixture
{
};

TEST_F (EditorAudioRunTest, TheEditorFollowsTheMetersWhileAudioRunsOnItsOwnThread)
{
    auto& e = openEditor (1000, 640, false);
    setParam ("mode", 3.0f);
    setParam ("threshold", -24.0f);

    std::atomic<bool> running{ true };
    std::atomic<int> blocks{ 0 };

    // Blocks of 512 samples at about the pace a host would call them: hits of
    // a decaying tone loud enough to be compressed.
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            int n = 0;

            while (running.load())
            {
                for (int i = 0; i < 512; ++i, ++n)
                {
                    const auto envelope = std::exp (-(float) (n % 24000) / 6000.0f);
                    const auto sample = 0.8f * envelope * std::sin ((float) n * 0.05f);
                    buffer.setSample (0, i, sample);
                    buffer.setSample (1, i, sample);
                }

                processor.processBlock (buffer, midi);
                blocks.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });

    // The frames come from the vertical blank or, where there is none (as
    // under Xvfb), from the frame watchdog. Meanwhile the user plays with the
    // editor: characters by key, a wheel burst on the threshold.
    auto largest = 0.0f;
    const auto start = juce::Time::getMillisecondCounter();

    pumpUntil (
        [&]
        {
            const auto elapsed = juce::Time::getMillisecondCounter() - start;
            largest = juce::jmax (largest, e.getDisplay().getReadoutReduction());

            if (elapsed > 1000 && (int) valueOf ("mode") == 3)
                e.keyPressed (juce::KeyPress ('3'));
            if (elapsed > 2000 && (int) valueOf ("mode") == 2)
                e.getThresholdCoalescer().stepBy (2, {}, false);

            return elapsed > 3000;
        },
        10000);

    running.store (false);
    audio.join();

    EXPECT_GT (blocks.load(), 100);
    const auto& watchdog = e.getFrameWatchdog();
    const auto fromVBlank = watchdog.getLastExternalFrame() > 0.0;
    std::cout << "frames from " << (fromVBlank ? "the vertical blank" : "")
              << (fromVBlank && watchdog.getTicks() > 0 ? " and " : "")
              << (watchdog.getTicks() > 0
                      ? "the watchdog (" + std::to_string (watchdog.getTicks()) + " ticks)"
                      : "")
              << "\n";
    // Frames kept coming (slowly under ThreadSanitizer, about 15 a second).
    EXPECT_GT (e.getDisplay().getHistoryCount(), 20);
    EXPECT_EQ (e.getWakeState(), 0);
    EXPECT_GT (largest, 1.0f);
    EXPECT_EQ (e.getLaidOutMode(), 2);
}
} // namespace editortest
