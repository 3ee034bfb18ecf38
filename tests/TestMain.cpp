#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every suite runs with JUCE's GUI machinery up, as inside a host: message
// manager, fonts and image formats are available to the code under test.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
