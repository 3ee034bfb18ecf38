// The message thread's CPU time with the editor open at its opening size, over
// ten seconds of real time: once animating (a signal playing through the
// processor on an audio thread of its own), once at rest (silent input, nothing
// changing). The editor runs as in a host: on screen, its frames driven by the
// vertical blank or the frame watchdog, painted by the framework's own
// repaints. Run under Xvfb with the software renderer by scripts/editor-cpu.sh.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "tests/support/BareXServer.h"
#include "tests/support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <time.h>

namespace
{
double threadCpuSeconds()
{
    timespec t{};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

/** Runs the message loop for a while; returns the CPU seconds it took. */
double runLoop (double seconds)
{
    const auto cpu0 = threadCpuSeconds();
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    // Blocks until the next event, as a host's message loop does (the frame
    // timers wake it at least every few milliseconds).
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue (false);

    return threadCpuSeconds() - cpu0;
}

/** Opens an editor on a processor fed from an audio thread (a decaying tone,
    or silence), lets it run for the warm-up, then prints the message thread's
    CPU time over the measured seconds.
*/
void measure (bool withAudio, double warmupSeconds, double seconds)
{
    CompressorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    if (auto* p = processor.apvts.getParameter ("mode"))
        p->setValueNotifyingHost (p->convertTo0to1 (2.0f));

    std::unique_ptr<CompressorAudioProcessorEditor> editor (
        static_cast<CompressorAudioProcessorEditor*> (processor.createEditor()));
    editor->setSize (CompressorAudioProcessorEditor::defaultWidth,
                     CompressorAudioProcessorEditor::defaultHeight);
    editor->addToDesktop (0);
    editor->setVisible (true);

    std::atomic<bool> running{ true };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            long n = 0;
            auto next = std::chrono::steady_clock::now();

            while (running.load())
            {
                for (int i = 0; i < 512; ++i, ++n)
                {
                    const auto envelope = std::exp (-(float) (n % 24000) / 6000.0f);
                    const auto sample = withAudio ? 0.8f * envelope * std::sin ((float) n * 0.05f) : 0.0f;
                    buffer.setSample (0, i, sample);
                    buffer.setSample (1, i, sample);
                }

                processor.processBlock (buffer, midi);
                next += std::chrono::microseconds (10667); // 512 samples at 48 kHz
                std::this_thread::sleep_until (next);
            }
        });

    runLoop (warmupSeconds);

    // The vertical blanks the editor receives, counted beside it.
    int blanks = 0;
    juce::VBlankAttachment counter (editor.get(), [&blanks] { ++blanks; });
    const auto framesBefore = editor->getFrameWatchdog().getTicks();
    const auto cpu = runLoop (seconds);
    const auto watchdogTicks = editor->getFrameWatchdog().getTicks() - framesBefore;

    running.store (false);
    audio.join();
    editor->removeFromDesktop();
    editor.reset();

    std::printf ("%-26s message thread CPU %6.3f s of %.0f s = %5.2f %% of one core; %.0f vertical blanks/s, "
                 "%d watchdog frames\n",
                 withAudio ? "animating, audio playing:" : "at rest, silent input:", cpu, seconds,
                 100.0 * cpu / seconds, blanks / seconds, watchdogTicks);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;
    testsupport::ignoreXErrorsAsHostsDo();
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 10.0;

    // Animating: a short warm-up lets the opening animation finish first. At
    // rest: the warm-up outlasts the display's history (480 frames), after
    // which nothing on screen changes.
    measure (true, 2.0, seconds);
    measure (false, 10.0, seconds);
    return 0;
}
