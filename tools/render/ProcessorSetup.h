#pragma once

#include "tools/render/Outcome.h"
#include "tools/render/RenderOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

class CompressorAudioProcessor;

namespace morvane::render
{

/** A command-line setting checked against the processor: the parameter and
    the plain value (dB, %, Hz, choice index, 0/1) it is to take. */
struct ResolvedSetting
{
    juce::RangedAudioParameter* parameter = nullptr;
    float value = 0.0f;
};

/** Finds the parameter with exactly this ID and reads the text in its plain
    units. Choices take an index from 0 or their text (any case); switches take
    0/1, on/off, true/false or yes/no; numbers must lie inside the parameter's
    range, because silently clamping a mistyped value would render something
    other than what was asked for. */
Outcome<ResolvedSetting> resolveSetting (juce::AudioProcessorValueTreeState& state,
                                         const ParameterSetting& setting);

/** Finds a factory program by its index from 0 or by its name (any case). */
Outcome<int> findProgram (juce::AudioProcessor& processor, const juce::String& nameOrIndex);

/** Puts the processor into the state the options describe: the program first
    (which resets every parameter it does not list), then each setting in
    command-line order. When a sidechain file is given and extSc is not set
    explicitly, extSc is switched on, since asking for a sidechain file means
    wanting it to key the compressor. Nothing is changed if any setting fails. */
juce::Result configureProcessor (CompressorAudioProcessor& processor, const RenderOptions& options);

/** The --list text: factory programs with their indices, then every parameter
    with its range or choices and default. */
juce::String describeProgramsAndParameters (CompressorAudioProcessor& processor);

/** A plain value as short text: "-60", "1.1", "0.5". */
juce::String formatPlainValue (double value);

} // namespace morvane::render
