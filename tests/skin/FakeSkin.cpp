/*
 * Holds a test skin as named byte blocks in a map, with text stored as UTF-8 and images encoded as
 * PNG. makeArt gives an art store a listing callback that walks the map each time it is called and
 * counts the calls. The free helpers build images pixel by pixel and compare stored premultiplied
 * pixels.
 */
#include "FakeSkin.h"

void FakeSkin::addFile (const juce::String& name, juce::MemoryBlock bytes)
{
    // A second file under the same name replaces the first.
    files[name] = std::move (bytes);
}

void FakeSkin::addText (const juce::String& name, const juce::String& text)
{
    // getNumBytesAsUTF8 excludes the terminating null, so the block holds only the text's bytes.
    addFile (name, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

void FakeSkin::addImage (const juce::String& name, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    addFile (name, png.getMemoryBlock());
}

std::unique_ptr<morskin::Art> FakeSkin::makeArt()
{
    return std::make_unique<morskin::Art> (
        [this]
        {
            // The lambda reads the map through this when the store calls it, so files added later
            // show up in later listings.
            ++listCount;
            std::vector<morskin::Art::NamedResource> list;

            for (const auto& [name, bytes] : files)
                list.push_back (
                    { name, { static_cast<const char*> (bytes.getData()), (int) bytes.getSize() } });

            return list;
        });
}

juce::Image makeImage (int w, int h, const std::function<juce::Colour (int, int)>& colourAt)
{
    juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, colourAt (x, y));

    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Two invalid images compare unequal too, as do images of different sizes.
    if (!a.isValid() || !b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (rawPixel (a, x, y).getNativeARGB() != rawPixel (b, x, y).getNativeARGB())
                return false;

    return true;
}

juce::PixelARGB rawPixel (const juce::Image& image, int x, int y)
{
    const juce::Image::BitmapData data (image, x, y, 1, 1);
    // Reads the raw stored pixel, which assumes an ARGB image like every image these tests make.
    return *reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0));
}
