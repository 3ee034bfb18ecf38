#pragma once

#include "plugin/PluginProcessor.h"
#include "tests/support/BareXServer.h"
#include "tests/support/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest
{
using testsupport::dispatchPending;
using testsupport::ignoreXErrorsAsHostsDo;
using testsupport::pump;
using testsupport::pumpUntil;

/** A millisecond clock that moves only when the test moves it. */
struct ManualClock
{
    double now = 100000.0;

    std::function<double()> fn()
    {
        return [this] { return now; };
    }
};

/** What the host is told about the processor's parameters, in order, as a host's
    own listener receives it. onEvent lets a test act as a host that calls back
    into the plug-in from inside a notification.
*/
class HostRecorder : public juce::AudioProcessorListener
{
public:
    enum class Kind
    {
        begin,
        value,
        end
    };

    struct Event
    {
        Kind kind;
        int index;
        float normalised;
    };

    explicit HostRecorder (CompressorAudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    std::vector<Event> events;
    std::function<void (const Event&)> onEvent;

    void clear() { events.clear(); }

    /** The events for one parameter as text: "begin", values in plain units with
        one decimal, "end".
    */
    std::string describe (const char* id) const
    {
        auto* parameter = processor.apvts.getParameter (id);
        std::string text;

        for (const auto& e : events)
        {
            if (e.index != parameter->getParameterIndex())
                continue;

            if (!text.empty())
                text += ' ';

            if (e.kind == Kind::begin)
                text += "begin";
            else if (e.kind == Kind::end)
                text += "end";
            else
                text += juce::String (parameter->convertFrom0to1 (e.normalised), 1).toStdString();
        }

        return text;
    }

    int count (Kind kind) const
    {
        int n = 0;

        for (const auto& e : events)
            n += e.kind == kind ? 1 : 0;

        return n;
    }

    /** True when gestures never nest or overlap and values arrive only inside one. */
    bool wellFormed() const
    {
        int open = -1;

        for (const auto& e : events)
        {
            if (e.kind == Kind::begin && open >= 0)
                return false;
            if (e.kind == Kind::end && open != e.index)
                return false;
            if (e.kind == Kind::value && open != e.index)
                return false;

            open = e.kind == Kind::begin ? e.index : (e.kind == Kind::end ? -1 : open);
        }

        return open < 0;
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        record ({ Kind::value, index, value });
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        record ({ Kind::begin, index, 0.0f });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        record ({ Kind::end, index, 0.0f });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

private:
    void record (const Event& e)
    {
        events.push_back (e);

        if (onEvent)
            onEvent (e);
    }

    CompressorAudioProcessor& processor;
};

inline juce::RangedAudioParameter& parameter (CompressorAudioProcessor& p, const char* id)
{
    return *p.apvts.getParameter (id);
}

/** Sets a parameter in plain units as a host's automation does. */
inline void setPlain (CompressorAudioProcessor& p, const char* id, float value)
{
    auto& param = parameter (p, id);
    param.setValueNotifyingHost (param.convertTo0to1 (value));
}

inline float plain (CompressorAudioProcessor& p, const char* id)
{
    auto& param = parameter (p, id);
    return param.convertFrom0to1 (param.getValue());
}

inline juce::Time at (double milliseconds)
{
    return juce::Time (static_cast<juce::int64> (milliseconds));
}

/** A mouse event on component as the framework would deliver it. */
inline juce::MouseEvent mouse (juce::Component& component, juce::Point<float> position,
                               juce::ModifierKeys mods, juce::Time time = juce::Time::getCurrentTime(),
                               int clicks = 1, juce::Point<float> downPosition = {}, bool dragged = false)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, time, downPosition, time, clicks, dragged);
}

inline juce::MouseWheelDetails notch (float deltaY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = deltaY;
    return wheel;
}

inline juce::MouseWheelDetails smooth (float deltaY)
{
    auto wheel = notch (deltaY);
    wheel.isSmooth = true;
    return wheel;
}

inline const juce::ModifierKeys leftButton{ juce::ModifierKeys::leftButtonModifier };

inline juce::ModifierKeys leftWith (int keys)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | keys);
}
} // namespace uitest
