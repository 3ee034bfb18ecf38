// What opening and repainting the editor costs, with the software renderer:
//  - opening: the editor's construction and its first full paint at the
//    opening size, with the process-wide art cache cold (as for the first
//    editor of a host session) and warm (every later one);
//  - one full repaint at the largest size at scale 1 and 2 (a HiDPI screen),
//    with the editor open, as when its window is uncovered.
// Run it under Xvfb: the framework's GUI side needs an X display.

#include "editor/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "skin/Art.h"

#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
CompressorAudioProcessor& sharedProcessor()
{
    static CompressorAudioProcessor processor;
    return processor;
}

/** Paints the whole editor into an image of its size times `scale`, as the
    window's software renderer does.
*/
void paintAll (juce::Component& editor, juce::Image& image, float scale)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
}

std::unique_ptr<juce::AudioProcessorEditor> openEditor()
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (sharedProcessor().createEditor());
    editor->setSize (CompressorAudioProcessorEditor::defaultWidth,
                     CompressorAudioProcessorEditor::defaultHeight);
    return editor;
}

void openEditorBench (benchmark::State& state, bool coldArt)
{
    juce::Image image (juce::Image::ARGB, CompressorAudioProcessorEditor::defaultWidth,
                       CompressorAudioProcessorEditor::defaultHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        state.PauseTiming();
        if (coldArt)
            delete &morskin::Art::instance(); // the next use decodes and composites everything again
        state.ResumeTiming();

        auto editor = openEditor();
        paintAll (*editor, image, 1.0f);

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

void BM_OpenEditorColdArt (benchmark::State& state)
{
    openEditorBench (state, true);
}

void BM_OpenEditorWarmArt (benchmark::State& state)
{
    {
        auto warmUp = openEditor();
        juce::Image image (juce::Image::ARGB, 1000, 640, true, juce::SoftwareImageType());
        paintAll (*warmUp, image, 1.0f);
    }

    openEditorBench (state, false);
}

void BM_RepaintLargest (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    auto editor = openEditor();
    editor->setSize (CompressorAudioProcessorEditor::maxWidth, CompressorAudioProcessorEditor::maxHeight);
    juce::Image image (juce::Image::ARGB, juce::roundToInt (editor->getWidth() * scale),
                       juce::roundToInt (editor->getHeight() * scale), true, juce::SoftwareImageType());
    paintAll (*editor, image, scale); // the first paint at this size fills the caches

    for (auto _ : state)
    {
        paintAll (*editor, image, scale);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
} // namespace

BENCHMARK (BM_OpenEditorColdArt)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (BM_OpenEditorWarmArt)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_RepaintLargest)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The editors opened here never ask the update service.
    ::setenv ("HALVEX_NO_UPDATE_CHECK", "1", 1);
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
