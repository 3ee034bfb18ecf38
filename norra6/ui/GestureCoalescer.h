#pragma once

#include "norra6/ui/FeelSpec.h"
#include "norra6/ui/MillisecondClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace norra6::ui
{
/** Steps one parameter directly and keeps one host gesture open across a burst of
    steps (a wheel spin, a held arrow key), closing it 400 ms after the last step.

    Hosts may call back into the plug-in from gesture and value notifications.
    Steps that arrive during such a call are dropped, ends asked for during it run
    as soon as it returns, and a gesture is never begun or ended twice. The state
    lives in a shared object that a running step or timer tick keeps alive, so the
    owner may even be destroyed from inside a host callback.

    Message thread only.
*/
class GestureCoalescer
{
public:
    static constexpr int idleTimeoutMs = 400;
    static constexpr int tickMs = 60;

    explicit GestureCoalescer (MillisecondClock clock = {});

    /** Ends the open gesture. */
    ~GestureCoalescer();

    /** Makes parameter the one that steps go to. Binding another parameter (or
        none) first ends the open gesture; binding the bound one does nothing.
    */
    void bind (juce::RangedAudioParameter* parameter);

    juce::RangedAudioParameter* getBoundParameter() const noexcept;

    /** Moves the bound parameter by a signed number of grid steps of the FeelSpec (its
        fine step when fine is true), opening a gesture when none is open.
    */
    void stepBy (int steps, FeelSpec spec, bool fine);

    /** Ends the open gesture at once (or, during a host call, as soon as it returns). */
    void endNow();

    /** Counts as activity without a step: an open gesture stays open another 400 ms. */
    void keepAlive();

    bool isGestureOpen() const noexcept;

    /** Run once before each new gesture begins; it may end gestures or rebind, in
        which case the step that would have begun the gesture is dropped.
    */
    void setOnGestureStart (std::function<void()> callback);

private:
    class State;
    std::shared_ptr<State> state;

    JUCE_DECLARE_NON_COPYABLE (GestureCoalescer)
};
} // namespace norra6::ui
