#pragma once

#include "skin/Art.h"

#include <map>

/*  A small skin of our own making for tests: layer images drawn in code,
    encoded as PNG and served to a private art store with a contract, so the
    store's rules can be checked against pixels we know exactly.
*/
class FakeSkin
{
public:
    /** Adds a file under its original name. */
    void addFile (const juce::String& name, juce::MemoryBlock bytes);
    void addText (const juce::String& name, const juce::String& text);
    void addImage (const juce::String& name, const juce::Image& image);

    /** An art store over the files added so far. The skin must outlive it. */
    std::unique_ptr<morskin::Art> makeArt();

    /** How many times the store asked for the list of files. */
    int listings() const noexcept { return listCount; }

private:
    std::map<juce::String, juce::MemoryBlock> files;
    int listCount = 0;
};

/** An ARGB image filled by a function of the pixel position returning straight colour. */
juce::Image makeImage (int w, int h, const std::function<juce::Colour (int, int)>& colourAt);

/** True when the two images have the same size and identical pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b);

/** The premultiplied pixel as stored. */
juce::PixelARGB rawPixel (const juce::Image& image, int x, int y);
