/*
 * Groups repeated wheel or key steps on a parameter into one host change gesture. stepBy opens the
 * gesture on the first step, after onGestureStart, and sends each value. A timer ends it once
 * idleTimeoutMs pass without a step, while bind, endNow and destruction end it at once. The public
 * object holds a shared State and keeps a local copy of it during calls that may reach the host,
 * so a host callback that destroys the owner leaves the State alive until the call returns. Host
 * calls run with a depth counter raised, during which steps are refused and ends are deferred.
 */
#include "norra6/ui/GestureCoalescer.h"

#include "norra6/ui/GridStepping.h"

#include <cmath>

namespace norra6::ui
{
class GestureCoalescer::State : private juce::Timer, public std::enable_shared_from_this<State>
{
public:
    explicit State (MillisecondClock c) : clock (orSystemClock (std::move (c))) {}

    ~State() override { stopTimer(); }

    // Steps apply to bound. gestureParameter is the parameter the open gesture began on, and it
    // stays set until that gesture ends, even if bound changes while the end is deferred.
    juce::RangedAudioParameter* bound = nullptr;
    juce::AudioProcessorParameter* gestureParameter = nullptr;
    std::function<void()> onGestureStart;
    // Cleared by the destructor, so no step or gesture can start while the owner is going away.
    bool active = true;

    bool isGestureOpen() const noexcept { return gestureOpen; }

    void bind (juce::RangedAudioParameter* parameter)
    {
        // Binding the same parameter again keeps an open gesture running; a different one ends it
        // first, so the end reaches the parameter it began on.
        if (parameter == bound)
            return;

        end();
        bound = parameter;
    }

    // Shared by endNow, bind, the timer and destruction.
    void end()
    {
        stopTimer();
        // Counting ends lets beginGesture notice an end requested during onGestureStart, even
        // after drainEnd has already finished it.
        ++generation;
        endPending = true;

        // Inside a host call the end is only marked; drainEnd finishes it once depth is back at
        // zero.
        if (depth == 0)
            finishEnd();
    }

    void drainEnd()
    {
        if (depth == 0 && endPending)
            finishEnd();
    }

    void keepAlive()
    {
        // Only extends a gesture that is already open: the idle countdown restarts, but no value
        // is sent.
        if (!gestureOpen)
            return;

        lastStepMs = clock();

        if (!isTimerRunning())
            startTimer (tickMs);
    }

    void stepBy (int steps, const FeelSpec& spec, bool fine)
    {
        // A step made from inside a host call (depth above zero) is dropped rather than nested.
        if (bound == nullptr || steps == 0 || !active || depth != 0)
            return;

        auto* const parameter = bound;
        const auto target = steppedValue (*parameter, steps, spec, fine);

        if (!std::isfinite (target))
            return;

        const auto normalised = parameter->convertTo0to1 (target);

        // Everything is checked again after the virtual conversions: the owner may have been
        // deactivated or rebound, or an end requested, in the meantime.
        if (!active || bound != parameter || depth != 0 || endPending)
            return;

        if (!gestureOpen && !beginGesture (*parameter))
            return;

        lastStepMs = clock();

        if (!isTimerRunning())
            startTimer (tickMs);

        // The value goes to the host only when the open gesture belongs to this parameter.
        if (gestureParameter == parameter)
        {
            callHost ([parameter, normalised] { parameter->setValueNotifyingHost (normalised); });
            drainEnd();
        }
    }

private:
    static constexpr int tickMs = GestureCoalescer::tickMs;
    static constexpr double idleTimeoutMs = GestureCoalescer::idleTimeoutMs;

    MillisecondClock clock;
    int depth = 0;
    bool gestureOpen = false;
    bool endPending = false;
    juce::uint64 generation = 0;
    double lastStepMs = 0.0;

    // Every call that may reach the host runs with depth raised, so that steps
    // made from inside it are refused and ends are deferred until it returns.
    template <typename Call>
    void callHost (Call&& call)
    {
        ++depth;
        call();
        --depth;
    }

    void finishEnd()
    {
        endPending = false;

        if (!gestureOpen)
            return;

        // The state is cleared before endChangeGesture, so a host callback made during the end
        // sees no open gesture.
        auto* const parameter = gestureParameter;
        gestureOpen = false;
        gestureParameter = nullptr;
        callHost ([parameter] { parameter->endChangeGesture(); });
    }

    // Returns true when the gesture is open on parameter afterwards, still bound.
    bool beginGesture (juce::RangedAudioParameter& parameter)
    {
        const auto generationBefore = generation;

        // onGestureStart runs as a host call on a copy, so it may replace itself; if it
        // deactivates, rebinds or ends anything, no gesture is opened.
        if (onGestureStart)
        {
            auto callback = onGestureStart;
            callHost ([&callback] { callback(); });
            drainEnd();
        }

        if (!active || bound != &parameter || endPending || generation != generationBefore)
            return false;

        gestureParameter = &parameter;
        // gestureOpen is set before beginChangeGesture. An end requested from inside that call is
        // then deferred, finished by drainEnd, and reported by the false return below.
        gestureOpen = true;
        callHost ([&parameter] { parameter.beginChangeGesture(); });
        drainEnd();

        return gestureOpen && gestureParameter == &parameter && bound == &parameter;
    }

    // The value after |steps| single steps; proportional grids step on the
    // parameter's normalised value, so its skew is respected.
    static float steppedValue (const juce::RangedAudioParameter& parameter, int steps, const FeelSpec& spec,
                               bool fine)
    {
        const auto& range = parameter.getNormalisableRange();
        const auto direction = steps > 0 ? 1 : -1;
        const auto count = std::abs (steps);

        if (spec.grid == FeelSpec::Grid::proportional)
        {
            const auto step = fine ? spec.fineStep : spec.coarseStep;
            auto proportion = static_cast<double> (parameter.getValue());

            // A zero or negative step size leaves the proportion unmoved.
            for (int i = 0; i < count && step > 0.0; ++i)
                proportion = stepProportion (proportion, direction, step);

            return range.convertFrom0to1 (static_cast<float> (proportion));
        }

        auto value = static_cast<double> (range.convertFrom0to1 (parameter.getValue()));

        // Linear and logarithmic grids step in parameter units, with the range's start and end
        // passed as the limits.
        for (int i = 0; i < count; ++i)
            value = stepOnGrid (value, direction, spec, fine, range.start, range.end);

        return static_cast<float> (value);
    }

    void timerCallback() override
    {
        // Keeps the state alive should the host's end callback destroy the owner.
        const auto self = shared_from_this();

        // The check runs once per tick, so the end can come up to one tick after idleTimeoutMs has
        // passed.
        if (clock() - lastStepMs >= idleTimeoutMs)
            end();
    }
};

GestureCoalescer::GestureCoalescer (MillisecondClock clock)
    : state (std::make_shared<State> (std::move (clock)))
{
}

GestureCoalescer::~GestureCoalescer()
{
    const auto keep = state;
    // Deactivating before ending means a host callback made during the end cannot start a new
    // gesture.
    keep->active = false;
    keep->end();
}

void GestureCoalescer::bind (juce::RangedAudioParameter* parameter)
{
    const auto keep = state;
    keep->bind (parameter);
}

juce::RangedAudioParameter* GestureCoalescer::getBoundParameter() const noexcept
{
    return state->bound;
}

void GestureCoalescer::stepBy (int steps, FeelSpec spec, bool fine)
{
    // The local reference keeps the state alive if a host callback destroys this object.
    const auto keep = state;
    keep->stepBy (steps, spec, fine);
}

void GestureCoalescer::endNow()
{
    const auto keep = state;
    keep->end();
}

void GestureCoalescer::keepAlive()
{
    state->keepAlive();
}

bool GestureCoalescer::isGestureOpen() const noexcept
{
    return state->isGestureOpen();
}

void GestureCoalescer::setOnGestureStart (std::function<void()> callback)
{
    // Stored as given; beginGesture copies it before each call.
    state->onGestureStart = std::move (callback);
}
} // namespace norra6::ui
