// Counts heap allocations made while processBlock runs. The global allocator
// of this test program is replaced; a flag arms the counter only around the
// calls under test, on the thread that makes them.

#include "ParameterAccess.h"
#include "plugin/PluginProcessor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Total counted allocations; relaxed ordering suffices because the count is read only after the
// counted calls have returned on the same thread.
std::atomic<long> allocationCount{ 0 };
// Per thread, so allocations by other threads running at the same time are not counted.
thread_local bool counting = false;

// Backs plain and nothrow new; a size of 0 becomes 1 so malloc returns a usable pointer, and
// failure throws as plain new must.
void* countedAllocate (std::size_t size)
{
    if (counting)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// posix_memalign needs an alignment of at least the pointer size, hence the max; the memory is
// released by free like the rest.
void* countedAllocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
    void* p = nullptr;
    if (posix_memalign (&p, std::max (sizeof (void*), static_cast<std::size_t> (alignment)),
                        size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}

// Arms counting on the current thread for the lifetime of the object.
struct CountingScope
{
    CountingScope() { counting = true; }
    ~CountingScope() { counting = false; }
};
} // namespace

// Every form of new is replaced so allocations from any call path are counted, and every form of
// delete uses free to pair with malloc and posix_memalign.
void* operator new (std::size_t size)
{
    return countedAllocate (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocate (size);
}
// The nothrow forms return null instead of letting bad_alloc escape.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAllocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t a)
{
    return countedAllocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    return countedAllocateAligned (size, a);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    std::free (p);
}

TEST (RealtimeSafety, CounterSeesAnAllocationWhenOneHappens)
{
    // Guards the guard: if the replacement were not in effect, the tests below
    // would pass for the wrong reason.
    allocationCount = 0;
    {
        CountingScope scope;
        // Allocates at least once, so a count of zero would mean the replacement is not in effect.
        auto* p = new std::vector<int> (100);
        delete p;
    }
    EXPECT_GE (allocationCount.load(), 1);
}

TEST (RealtimeSafety, ProcessBlockAllocatesNothingInAnyCharacterWithOrWithoutSidechain)
{
    for (bool sidechain : { false, true })
        for (int mode = 0; mode < 4; ++mode)
        {
            // A fresh processor for each mode and sidechain case; construction, layout and prepare
            // run outside the counting scope, where allocating is allowed.
            CompressorAudioProcessor processor;
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::stereo());
            layout.inputBuses.add (sidechain ? juce::AudioChannelSet::stereo()
                                             : juce::AudioChannelSet::disabled());
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
            ASSERT_TRUE (processor.setBusesLayout (layout));
            processor.prepareToPlay (48000.0, 512);

            // These settings switch on the optional stages, the filter, auto gain and auto
            // release, and add 10 dB of input drive, so each path runs.
            auto set = [&] (const char* id, float value) { testparams::setRaw (processor, id, value); };
            set ("mode", static_cast<float> (mode));
            set ("extSc", sidechain ? 1.0f : 0.0f);
            set ("scHpf", 120.0f);
            set ("autoGain", 1.0f);
            set ("autoRelease", 1.0f);
            set ("input", 10.0f);

            juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 2048);
            juce::MidiBuffer midi;

            allocationCount = 0;
            for (int block = 0; block < 20; ++block)
            {
                testsignals::fillSine (buffer, 48000.0, 110.0f, 0.8f, block * 2048);
                // Host-sized blocks, a block longer than prepared, and an empty one.
                const int length = block % 5 == 4 ? 2048 : (block % 5 == 3 ? 0 : 512);
                // The view shares the buffer's channel pointers with the chosen length and is
                // built before counting starts.
                juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                               length);

                // The scope ends with each loop pass, so only processBlock runs while counting.
                CountingScope scope;
                processor.processBlock (view, midi);
            }

            EXPECT_EQ (allocationCount.load(), 0)
                << "mode " << mode << (sidechain ? " with" : " without") << " sidechain";
        }
}
