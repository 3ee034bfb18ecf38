/*
 * Checks the plug-in's saved state chunk: its byte layout, what a restore does to parameters and
 * to the shown-preset record, and that bad input leaves everything as it was. save and restore
 * wrap getStateInformation and setStateInformation; chunkFromBytes and chunkFromXml build chunks
 * by hand, and xmlOf strips header and trailing NUL to give the XML text, which tests edit as a
 * string and feed back. The record's restoreCount shows whether a restore was accepted, while
 * factoryIndex and userPresetName show what it displays. The last test recomputes the record's
 * fingerprint hash by hand.
 */
#include "ParameterAccess.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using testparams::raw;
using testparams::setRaw;

juce::MemoryBlock save (CompressorAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (CompressorAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}

/** A chunk around raw text bytes, with a correct length field. */
juce::MemoryBlock chunkFromBytes (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // Writes the magic value and then the length, both little-endian as MemoryOutputStream writes
    // ints, the same layout the layout test reads back from a real save.
    out.writeInt (0x21324356);
    // The length counts only the text bytes; the NUL written after them lies outside it, so the
    // block is text.size() + 9 bytes long.
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

juce::String xmlOf (const juce::MemoryBlock& block)
{
    // Skips the 8 header bytes (magic and length) and leaves off the final NUL, hence size - 9; a
    // 120-byte chunk yields 111 bytes of XML.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                   static_cast<int> (block.getSize()) - 9);
}

juce::MemoryBlock chunkFromXml (const juce::String& xml)
{
    juce::MemoryBlock block;
    // The parsed element is dereferenced directly, so callers must pass text that parses.
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
    return block;
}

} // namespace

TEST (StateChunk, HasTheBinaryXmlLayout)
{
    CompressorAudioProcessor processor;
    const auto block = save (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    // More than 9 bytes means the header and the NUL leave at least one byte of XML.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), 4), "VC2!");
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // The stored length excludes the 4-byte magic, the 4-byte length field and the trailing NUL.
    EXPECT_EQ (length, block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = xmlOf (block);
    EXPECT_TRUE (xml.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The XML is written on a single line.
    EXPECT_FALSE (xml.containsChar ('\n'));
    EXPECT_TRUE (xml.contains ("<PARAMETERS stateVersion=\"2\""));
    EXPECT_FALSE (xml.contains ("hlvxShown")); // no preset shown: no record, no check
}

TEST (StateChunk, RestoresTheShownProgramIntoAFreshInstance)
{
    CompressorAudioProcessor source;
    source.setCurrentProgram (2);
    const auto block = save (source);
    const auto xml = xmlOf (block);
    // A factory program writes its index and a check value, but no user preset name.
    EXPECT_TRUE (xml.contains ("hlvxShownPreset=\"2\""));
    EXPECT_FALSE (xml.contains ("hlvxShownUserPreset"));
    EXPECT_TRUE (xml.contains ("hlvxShownPresetCheck=\""));

    CompressorAudioProcessor target;
    restore (target, block);
    EXPECT_EQ (target.shownPreset.read().factoryIndex, 2);
    // The restore counts once and is not treated as a program change.
    EXPECT_EQ (target.shownPreset.restoreCount.load(), 1);
    EXPECT_EQ (target.shownPreset.programCount.load(), 0);
    // Program 2's values, read back through the restored parameters.
    EXPECT_FLOAT_EQ (raw (target, "mode"), 1.0f);
    EXPECT_FLOAT_EQ (raw (target, "peakReduction"), 45.0f);

    // The record's properties never stay in the live tree.
    EXPECT_FALSE (target.apvts.state.hasProperty ("hlvxShownPreset"));
    EXPECT_FALSE (target.apvts.state.hasProperty ("hlvxShownPresetCheck"));
}

TEST (StateChunk, UserPresetNameTravelsWithItsCheck)
{
    CompressorAudioProcessor source;
    // A user preset is recorded as factory index -1 with a name mixing characters XML must escape
    // and non-ASCII bytes, so the name has to survive both escaping and UTF-8 encoding.
    source.shownPreset.write (
        -1, juce::String::fromUTF8 ("Lead Vox <rough> & \"warm\" \xc3\xa9t\xc3\xa9 \xe2\x9c\x93"));
    setRaw (source, "threshold", -31.5f);
    const auto block = save (source);

    CompressorAudioProcessor target;
    restore (target, block);
    const auto shown = target.shownPreset.read();
    EXPECT_EQ (shown.factoryIndex, -1);
    EXPECT_EQ (shown.userPresetName,
               juce::String::fromUTF8 ("Lead Vox <rough> & \"warm\" \xc3\xa9t\xc3\xa9 \xe2\x9c\x93"));
    EXPECT_FLOAT_EQ (raw (target, "threshold"), -31.5f);
}

TEST (StateChunk, RestoringEditedValueShowsNoPreset)
{
    CompressorAudioProcessor source;
    source.setCurrentProgram (4);
    auto xml = xmlOf (save (source));
    // Program 4 stores knee as 12.0; changing it to 13.0 keeps the record in the chunk but makes
    // its check no longer match the parameters.
    ASSERT_TRUE (xml.contains ("id=\"knee\" value=\"12.0\""));
    xml = xml.replace ("id=\"knee\" value=\"12.0\"", "id=\"knee\" value=\"13.0\"");

    CompressorAudioProcessor target;
    // A stale record set beforehand shows that a failed check clears the record to no preset
    // rather than keeping the old one.
    target.shownPreset.write (5, "stale");
    restore (target, chunkFromXml (xml));
    EXPECT_FLOAT_EQ (raw (target, "knee"), 13.0f);
    EXPECT_EQ (target.shownPreset.read().factoryIndex, -1);
    EXPECT_EQ (target.shownPreset.read().userPresetName, "");
    // The restore still counts: the parameters are taken and only the shown preset is dropped.
    EXPECT_EQ (target.shownPreset.restoreCount.load(), 1);
}

TEST (StateChunk, MalformedTruncatedOrForeignChunksChangeNothing)
{
    CompressorAudioProcessor reference;
    const auto good = save (reference);

    auto withMagic = good;
    // Changes only the first byte of the magic.
    static_cast<char*> (withMagic.getData())[0] = 'X';
    auto truncated = good;
    truncated.setSize (good.getSize() / 2);
    auto zeroLength = good;
    juce::ByteOrder::littleEndianInt (static_cast<char*> (zeroLength.getData()) + 4);
    // Zeroes the 4-byte length field at offset 4.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "another magic", withMagic },
        { "truncated XML", truncated },
        { "zero stored length", zeroLength },
        { "foreign root",
          chunkFromXml ("<FOREIGN stateVersion=\"2\"><PARAM id=\"knee\" value=\"1\"/></FOREIGN>") },
        { "not XML",
          []
          {
              // A correctly formed header around plain text that is not XML.
              juce::MemoryBlock b;
              juce::MemoryOutputStream o (b, false);
              o.writeInt (0x21324356);
              o.writeInt (5);
              o.write ("hello", 6);
              return b;
          }() },
        { "empty", juce::MemoryBlock() },
        // Text that the framework's XML parser would read past the end of, or loop on for ever.
        { "truncated UTF-8 sequence at the end", chunkFromBytes ("<PARAMETERS>a\xc3") },
        { "stray continuation byte", chunkFromBytes ("<PARAMETERS stateVersion=\"\x80\"/>") },
        { "overlong encoding", chunkFromBytes ("<PARAMETERS stateVersion=\"\xc0\xaf\"/>") },
        { "encoded surrogate", chunkFromBytes ("<PARAMETERS stateVersion=\"\xed\xa0\x80\"/>") },
        { "instruction after text in an element",
          chunkFromBytes ("<PARAMETERS>a<?x y?>#<PARAM id=\"knee\" value=\"1\"/></PARAMETERS>") },
        { "instruction without a declaration",
          chunkFromBytes ("<?pi?><PARAMETERS><PARAM id=\"knee\" value=\"1\"/></PARAMETERS>") },
        // A value whose exponent overflows the framework's number reader.
        { "ten-digit exponent",
          chunkFromBytes (
              "<PARAMETERS stateVersion=\"2\"><PARAM id=\"knee\" value=\"2e1234567890\"/></PARAMETERS>") },
        { "ten-digit negative exponent after zeros",
          chunkFromBytes ("<PARAMETERS stateVersion=\"2\"><PARAM id=\"knee\" "
                          "value=\"2.5E-0001234567890\"/></PARAMETERS>") },
    };

    // Each case gets a fresh processor on program 6 with knee edited, and must leave the saved
    // bytes, the restore count, the shown index and the legacy flag exactly as they were.
    for (const auto& [what, chunk] : cases)
    {
        CompressorAudioProcessor processor;
        processor.setCurrentProgram (6);
        setRaw (processor, "knee", 3.3f);
        const auto before = save (processor);

        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        EXPECT_EQ (save (processor), before) << what;
        EXPECT_EQ (processor.shownPreset.restoreCount.load(), 0) << what;
        EXPECT_EQ (processor.shownPreset.read().factoryIndex, 6) << what;
        EXPECT_FALSE (processor.isLegacyTubeMakeup()) << what;
    }

    CompressorAudioProcessor processor;
    // A null pointer with a non-zero size is refused as well.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (processor.shownPreset.restoreCount.load(), 0);
}

// Numbers this plug-in could write, exponents included, still restore; only an
// exponent of more than nine significant digits is refused.
TEST (StateChunk, ValuesWithExponentsRestore)
{
    // Nine exponent digits are still accepted and give 0, while the malformed-chunk test shows ten
    // refused. Worked: 1300000000e-000000008 is 1.3e9 times 1e-8, which is 13.
    const std::pair<const char*, float> cases[] = {
        { "1.3e1", 13.0f },
        { "130E-1", 13.0f },
        { "13e+000000000000", 13.0f },      // zeros only: no significant digit
        { "1.3e000000001", 13.0f },         // one significant digit after zeros
        { "1300000000e-000000008", 13.0f }, // eight
        { "13e-100000000", 0.0f },          // nine: far below the range
    };

    for (const auto& [text, expected] : cases)
    {
        CompressorAudioProcessor processor;
        const auto chunk =
            chunkFromBytes ((juce::String ("<PARAMETERS stateVersion=\"2\"><PARAM id=\"knee\" value=\"") +
                             text + "\"/></PARAMETERS>")
                                .toRawUTF8());
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        // A count of 1 shows the chunk was accepted, not merely that knee happened to hold the
        // expected value.
        EXPECT_EQ (processor.shownPreset.restoreCount.load(), 1) << text;
        EXPECT_FLOAT_EQ (raw (processor, "knee"), expected) << text;
    }
}

TEST (StateChunk, OlderStatesRestoreWithTheLegacyTubeMakeup)
{
    CompressorAudioProcessor source;
    setRaw (source, "mode", 2.0f);
    const auto xml = xmlOf (save (source));

    ASSERT_TRUE (xml.contains (" stateVersion=\"2\""));

    // Two older forms: no stateVersion attribute at all, and stateVersion 1.
    for (const auto& version : { juce::String(), juce::String (" stateVersion=\"1\"") })
    {
        auto edited = xml.replace (" stateVersion=\"2\"", version);
        CompressorAudioProcessor target;
        restore (target, chunkFromXml (edited));
        EXPECT_TRUE (target.isLegacyTubeMakeup()) << version;
        // The flag reaches the engine parameters as well as the processor.
        EXPECT_TRUE (target.readEngineParams().legacyTubeMakeup);
        EXPECT_FLOAT_EQ (raw (target, "mode"), 2.0f);

        // Saving again keeps the version it was restored with.
        const auto resaved = xmlOf (save (target));
        if (version.isEmpty())
            EXPECT_FALSE (resaved.contains ("stateVersion"));
        else
            EXPECT_TRUE (resaved.contains ("stateVersion=\"1\""));

        // A current state clears the flag again.
        restore (target, chunkFromXml (xml));
        EXPECT_FALSE (target.isLegacyTubeMakeup());
    }
}

// A program plus two edited values, so both program values and hand-set ones pass through the
// chunk.
TEST (StateChunk, SaveRestoreSaveGivesIdenticalBytes)
{
    CompressorAudioProcessor source;
    source.setCurrentProgram (1);
    setRaw (source, "ratio", 7.77f);
    setRaw (source, "scHpf", 123.0f);
    const auto first = save (source);

    CompressorAudioProcessor target;
    restore (target, first);
    // Byte equality covers the record and its check as well as every parameter value.
    EXPECT_EQ (save (target), first);
}

TEST (Fingerprint, HashesIdValuePairsOfParamChildrenOnly)
{
    using halvex::presets::ShownPresetRecord;

    juce::ValueTree empty ("PARAMETERS");
    empty.setProperty ("stateVersion", 2, nullptr);
    empty.appendChild (juce::ValueTree ("OTHER", { { "id", "x" }, { "value", "1" } }), nullptr);
    // Root properties and children other than PARAM are ignored; with no PARAM child the hash
    // stays 0 and prints as "0".
    EXPECT_EQ (ShownPresetRecord::fingerprint (empty), "0");

    juce::ValueTree one ("PARAMETERS");
    one.appendChild (juce::ValueTree ("PARAM", { { "id", "a" }, { "value", "1" } }), nullptr);
    // Worked: starting from 0, each character of "a=1;" is folded as h * 101 + c, giving 97, 9858,
    // 995707, 100566466, which prints as hex 5fe85c2.
    const std::uint64_t expected = ((((std::uint64_t) 'a' * 101 + '=') * 101 + '1') * 101 + ';');
    EXPECT_EQ (ShownPresetRecord::fingerprint (one), juce::String::toHexString ((juce::int64) expected));

    // Root properties play no part; order of children does.
    one.setProperty ("hlvxShownPreset", 3, nullptr);
    // Adding a root property leaves the hash unchanged.
    EXPECT_EQ (ShownPresetRecord::fingerprint (one), juce::String::toHexString ((juce::int64) expected));

    juce::ValueTree two ("PARAMETERS");
    two.appendChild (juce::ValueTree ("PARAM", { { "id", "a" }, { "value", "1" } }), nullptr);
    two.appendChild (juce::ValueTree ("PARAM", { { "id", "b" }, { "value", "2" } }), nullptr);
    juce::ValueTree swapped ("PARAMETERS");
    swapped.appendChild (juce::ValueTree ("PARAM", { { "id", "b" }, { "value", "2" } }), nullptr);
    swapped.appendChild (juce::ValueTree ("PARAM", { { "id", "a" }, { "value", "1" } }), nullptr);
    // The same pairs in another order give a different hash.
    EXPECT_NE (ShownPresetRecord::fingerprint (two), ShownPresetRecord::fingerprint (swapped));

    // Wraps modulo 2^64 and hashes code points, not bytes.
    juce::ValueTree wide ("PARAMETERS");
    wide.appendChild (juce::ValueTree ("PARAM", { { "id", juce::String::repeatedString ("\xc3\xa9", 40) },
                                                  { "value", "1" } }),
                      nullptr);
    // Forty repetitions push h past 2^64, where unsigned arithmetic wraps; each repeated two-byte
    // sequence adds 0xe9 once, not once per byte.
    std::uint64_t h = 0;
    for (int i = 0; i < 40; ++i)
        h = h * 101 + 0xe9;
    for (char c : { '=', '1', ';' })
        h = h * 101 + (std::uint64_t) c;
    EXPECT_EQ (ShownPresetRecord::fingerprint (wide), juce::String::toHexString ((juce::int64) h));
}
