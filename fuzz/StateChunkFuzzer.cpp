// Restores arbitrary bytes as the processor's state chunk, as a host would from a
// damaged or hostile project file, then saves the state again.
#include "plugin/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace
{
// The processor needs the message machinery; both live for the whole run and go in
// the right order at exit.
struct Instance
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<CompressorAudioProcessor> processor = std::make_unique<CompressorAudioProcessor>();
};

Instance& instance()
{
    static Instance shared;
    return shared;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    instance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()))
        return 0;

    auto& processor = *instance().processor;
    processor.setStateInformation (data, static_cast<int> (size));

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return 0;
}
