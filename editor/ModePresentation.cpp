/*
 * Maps each compressor character to what the editor shows, and supplies every tooltip text.
 * presentationFor returns one fixed ModePresentation per mode, with FET as the fallback. The
 * modeTips texts vary with the mode, and for attack and release with FET ALL too; the fixedTips
 * texts never change. Each text gets its title through tip. Texts holding non-ASCII signs pass
 * through u so their bytes are read as UTF-8.
 */
#include "editor/ModePresentation.h"

#include "editor/ValueFormatting.h"

namespace compui
{
namespace
{
// The texts hold en dashes, em dashes, minus and micro signs: written in UTF-8.
juce::String u (const char* utf8)
{
    // A juce::String built from a plain char pointer does not read the bytes as UTF-8, so
    // multibyte signs need this explicit UTF-8 wrapper.
    return juce::String (juce::CharPointer_UTF8 (utf8));
}
} // namespace

ModePresentation presentationFor (int mode)
{
    // Fields follow the struct's order: input size, threshold, peak reduction, ratio, knee, attack
    // and release, ratio selector, auto gain, auto release, output caption. For example, OPTO
    // shows only peak reduction among these controls and renames the output knob GAIN.
    switch (mode)
    {
        case opto:
            return { "secondary", false, true, false, false, false, false, false, false, "GAIN" };
        case tube:
            return { "secondary", true, false, true, false, true, false, true, false, "OUTPUT" };
        case clean:
            // CLEAN differs from TUBE only by adding the knee knob and the AUTO REL button.
            return { "secondary", true, false, true, true, true, false, true, true, "OUTPUT" };
        default:
            // Covers FET and any out-of-range index: a hero-sized input knob, attack and release,
            // and the ratio selector, but no threshold, ratio or knee knob.
            return { "hero", false, false, false, false, true, true, false, false, "OUTPUT" };
    }
}

namespace modeTips
{
juce::String input (int mode)
{
    // FET gets its own wording because input there drives a fixed threshold; every other mode
    // shares the second text.
    if (mode == fet)
        return tip ("INPUT",
                    u ("drive into the FET's fixed threshold; more input = more compression and grit. "
                       "\xc2\xb1"
                       "24 dB, double-click resets"));

    return tip ("INPUT", u ("level into the compressor; more input = more compression at the same settings. "
                            "\xc2\xb1"
                            "24 dB, double-click resets"));
}

juce::String attack (int mode, bool fetAll)
{
    // FET ALL is tested before plain FET, since FET ALL is also FET. The last text covers CLEAN
    // and any other mode, including OPTO, where the knob is hidden anyway.
    if (mode == fet && fetAll)
        return tip ("ATTACK", u ("how fast gain reduction clamps down; 14\xe2\x80\x93"
                                 "560 \xc2\xb5s in FET ALL "
                                 "(ALL runs 0.7\xc3\x97 the 20\xe2\x80\x93"
                                 "800 \xc2\xb5s range). Double-click resets"));
    if (mode == fet)
        return tip ("ATTACK", u ("how fast gain reduction clamps down; 20\xe2\x80\x93"
                                 "800 \xc2\xb5s in FET. "
                                 "Double-click resets"));
    if (mode == tube)
        return tip ("ATTACK", u ("how fast gain reduction clamps down; 0.5\xe2\x80\x93"
                                 "300 ms in TUBE. "
                                 "Double-click resets"));

    return tip ("ATTACK", u ("how fast gain reduction clamps down; 0.02\xe2\x80\x93"
                             "300 ms in CLEAN. "
                             "Double-click resets"));
}

juce::String release (int mode, bool fetAll)
{
    // Same order as attack: FET ALL, then FET, then TUBE, and the CLEAN text for everything else.
    if (mode == fet && fetAll)
        return tip ("RELEASE", u ("recovery after the signal drops; 30\xe2\x80\x93"
                                  "660 ms in FET ALL (ALL runs "
                                  "0.6\xc3\x97 the 50 ms\xe2\x80\x93"
                                  "1.1 s range), program-dependent. "
                                  "Double-click resets"));
    if (mode == fet)
        return tip ("RELEASE", u ("recovery after the signal drops; 50 ms\xe2\x80\x93"
                                  "1.1 s in FET, "
                                  "program-dependent. Double-click resets"));
    if (mode == tube)
        return tip ("RELEASE", u ("recovery after the signal drops; 5 ms\xe2\x80\x93"
                                  "10 s in TUBE. "
                                  "Double-click resets"));

    return tip ("RELEASE", u ("recovery after the signal drops; 5 ms\xe2\x80\x93"
                              "4 s in CLEAN. "
                              "Double-click resets"));
}

juce::String ratio (int mode)
{
    // Only TUBE gets a narrower range text; all other modes share the second one.
    if (mode == tube)
        return tip ("RATIO", u ("slope of gain reduction above threshold; 1.5\xe2\x80\x93"
                                "10:1 in TUBE (the knob's "
                                "ends hold at those limits). Double-click resets"));

    return tip ("RATIO", u ("slope of gain reduction above threshold; 1.1\xe2\x80\x93"
                            "20:1. Double-click resets"));
}

juce::String output (int mode)
{
    // OPTO titles the tip GAIN, matching the caption presentationFor gives the output knob in that
    // mode.
    if (mode == opto)
        return tip ("GAIN", u ("makeup gain after the opto cell; \xc2\xb1"
                               "24 dB. Double-click resets"));

    return tip ("OUTPUT", u ("output trim after compression; \xc2\xb1"
                             "24 dB. Double-click resets"));
}
} // namespace modeTips

namespace fixedTips
{
// The constructor sets these once; none depends on the mode or on FET ALL.
juce::String modeSelector()
{
    return tip ("MODE", u ("compressor character; FET, OPTO, TUBE or CLEAN remap the controls and the light. "
                           "Keys 1\xe2\x80\x93"
                           "4, arrows or wheel step"));
}

// Plain ASCII texts like this one skip u.
juce::String presetBox()
{
    return tip ("PRESETS",
                "factory starting points and your own saved presets; loading one sets the mode and "
                "every control. Save, rename and delete your own from this menu");
}

juce::String bypass()
{
    return tip ("BYPASS", "bypasses the compressor with a click-free crossfade; the display light goes out");
}

juce::String options()
{
    return tip ("OPTIONS", "UI preferences and the keyboard-shortcut guide; ? opens the guide too");
}

juce::String thresholdLine()
{
    // Used as the display's hover tooltip, not on a component.
    return tip ("THRESHOLD", "drag this line to set the threshold; Shift = fine, wheel = 1 dB steps, "
                             "integer-dB detents");
}

juce::String threshold()
{
    return tip ("THRESHOLD", u ("level where compression begins; \xe2\x88\x92"
                                "60\xe2\x80\x93"
                                "0 dB. "
                                "Double-click resets"));
}

juce::String peakReduction()
{
    return tip ("PEAK REDUCTION",
                u ("drive into the opto detector; the cell releases slower the harder it works. "
                   "0\xe2\x80\x93"
                   "100 %"));
}

juce::String knee()
{
    return tip ("KNEE", u ("width of the soft knee around threshold; 0\xe2\x80\x93"
                           "24 dB. Double-click resets"));
}

juce::String mix()
{
    return tip ("MIX", "parallel blend; 100 % = fully compressed, 0 % = dry. Double-click resets");
}

juce::String ratioSelector()
{
    // ALL is the fifth choice, index 4 of "fetRatio", which the editor's currentFetAll tests for.
    return tip ("RATIO", "FET compression ratio; ALL = every button in at once, the classic slam. "
                         "Arrows or wheel step");
}

juce::String scHpf()
{
    return tip ("SC HPF",
                u ("high-pass on the detector only, keeps bass from pumping; 20 Hz (OFF)\xe2\x80\x93"
                   "500 Hz"));
}

juce::String link()
{
    return tip ("LINK",
                "stereo detector link; 100 % = both channels share one gain reduction, 0 % = independent");
}

juce::String extSc()
{
    return tip ("EXT SC", "detector listens to the external sidechain input instead of the main signal");
}

juce::String listen()
{
    // The button behind this tip is bound to the "scListen" parameter.
    return tip ("LISTEN", "monitor the detector's sidechain feed (after SC HPF) instead of the output");
}

juce::String autoGain()
{
    return tip ("AUTO GAIN", "automatic makeup estimated from threshold and ratio");
}

juce::String autoRelease()
{
    // The editor also disables the release knob for AUTO REL, but only in CLEAN.
    return tip ("AUTO REL", "release adapts to the programme automatically; the RELEASE knob is ignored");
}
} // namespace fixedTips
} // namespace compui
