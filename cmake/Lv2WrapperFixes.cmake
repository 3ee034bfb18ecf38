# Three faults of the LV2 wrapper in Debian's JUCE 7.0.5, mended in a copy of its
# source that the LV2 target compiles instead of the original:
#
# 1. run() copies every input port into the processor's buffer without checking
#    that the host connected it. The sidechain ports are declared optional
#    (lv2:connectionOptional), so a host that leaves them unconnected, as JUCE's
#    own LV2 hosting does, crashes the plug-in on its first block. An unconnected
#    input now reads as silence.
# 2. After a state restore or a preset, only the parameters whose value
#    changed were announced to the host (a patch:Set on the output port). A
#    host's own view of the others may be anything (Ardour's starts at 0), so
#    its controls disagreed with the plug-in and could send stale values back.
#    Every parameter is now announced in the run after a restore, and in the
#    run after a host asks for them with a patch:Get (as Ardour does). And run()
#    wrote the lv2:enabled port into the bypass parameter on every block, which
#    announced "bypass" in every block and undid a bypass the host had set as a
#    parameter; the port now moves the parameter only when its value changes.
# 3. The bundle description it writes fails LV2 validation and misleads hosts:
#    scale points of stepped parameters in normalised values while their range
#    is in plain units (so hosts label "mode" and "fetRatio" wrongly), sidechain
#    ports that look like main inputs, factory presets that look like the
#    user's own. Its writers are replaced by ours, in
#    plugin/lv2/Lv2BundleDescription.inc, which keep every URI, symbol, range,
#    scale point (now in plain units) and preset state of the original.
#
# The copy is made at configure time; if JUCE's text ever changes, configuration
# stops here rather than building an unmended wrapper.

# Replaces the one occurrence of before with after in the variable text_var;
# stops configuration when before is missing. (Arguments stay quoted: the
# C++ text holds semicolons, which a CMake list would split.)
function(_morvane_replace_once text_var before after)
    string(FIND "${${text_var}}" "${before}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The LV2 wrapper of this JUCE no longer contains:\n  ${before}\nReview cmake/Lv2WrapperFixes.cmake.")
    endif()
    string(REPLACE "${before}" "${after}" result "${${text_var}}")
    set(${text_var} "${result}" PARENT_SCOPE)
endfunction()

function(morvane_mend_lv2_wrapper)
    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(original "${module_path}/juce_audio_plugin_client/LV2/juce_LV2_Client.cpp")
    file(READ "${original}" text)

    _morvane_replace_once(text
        "audio.copyFrom (i, 0, ports.getBufferForAudioInput (i), audio.getNumSamples());"
        "if (const auto* source = ports.getBufferForAudioInput (i)) audio.copyFrom (i, 0, source, audio.getNumSamples()); else audio.clear (i, 0, audio.getNumSamples());")
    _morvane_replace_once(text
        "    struct Options\n    {\n        bool parameterValue, gestureBegin, gestureEnd;\n    };"
        "    void announceAll() noexcept\n    {\n        for (size_t i = 0; i < (size_t) legacyParameters.getNumParameters(); ++i)\n            stateCache.setValueAndBits (i, legacyParameters.getParamForIndex ((int) i)->getValue(), newClientValue);\n    }\n\n    struct Options\n    {\n        bool parameterValue, gestureBegin, gestureEnd;\n    };")
    _morvane_replace_once(text
        "            processor->setCurrentProgram (programIndex);\n"
        "            processor->setCurrentProgram (programIndex);\n            parameters.announceAll();\n")
    _morvane_replace_once(text
        "        processor->setStateInformation (block.getData(), (int) block.getSize());\n"
        "        processor->setStateInformation (block.getData(), (int) block.getSize());\n        parameters.announceAll();\n")
    _morvane_replace_once(text
        "                    param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);\n"
        "                    if (std::exchange (lastEnabledPort, isEnabled ? 1 : 0) != (isEnabled ? 1 : 0))\n                        param->setValueNotifyingHost (isEnabled ? 0.0f : 1.0f);\n")
    _morvane_replace_once(text
        "    std::atomic<bool> shouldSendStateChange { false };\n"
        "    std::atomic<bool> shouldSendStateChange { false };\n    int lastEnabledPort = 1; // the lv2:enabled value last applied to the bypass parameter; at first the port's default\n")
    _morvane_replace_once(text
        "            patchSetHelper.processPatchSet (event, Callback { *this });\n"
        "            patchSetHelper.processPatchSet (event, Callback { *this });\n\n            if (event->body.type == mLV2_ATOM__Object && reinterpret_cast<const LV2_Atom_Object*> (&event->body)->body.otype == mLV2_PATCH__Get)\n                parameters.announceAll();\n")
    _morvane_replace_once(text
        "    X (LV2_PATCH__Set)\n"
        "    X (LV2_PATCH__Set)\n    X (LV2_PATCH__Get)\n    X (LV2_ATOM__Object)\n")
    _morvane_replace_once(text
        "#include <fstream>\n"
        "#include <fstream>\n#include \"${CMAKE_SOURCE_DIR}/plugin/FactoryPresets.h\"\n")
    _morvane_replace_once(text
        "struct RecallFeature\n{"
        "#include \"${CMAKE_SOURCE_DIR}/plugin/lv2/Lv2BundleDescription.inc\"\n\nstruct RecallFeature\n{")
    _morvane_replace_once(text
        "const auto writers = { writeManifestTtl, writeDspTtl, writeUiTtl };"
        "const auto writers = { MorvaneLv2Bundle::writeManifest, MorvaneLv2Bundle::writeDsp, MorvaneLv2Bundle::writeUi, MorvaneLv2Bundle::writePresets };")

    set(patched_dir "${CMAKE_BINARY_DIR}/mended_lv2_wrapper")
    file(WRITE "${patched_dir}/juce_LV2_Client.cpp.new" "${text}")
    configure_file("${patched_dir}/juce_LV2_Client.cpp.new" "${patched_dir}/juce_audio_plugin_client_LV2.cpp" COPYONLY)

    get_target_property(sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
    list(FILTER sources EXCLUDE REGEX "juce_audio_plugin_client_LV2\\.cpp")
    list(APPEND sources "${patched_dir}/juce_audio_plugin_client_LV2.cpp")
    set_target_properties(juce_audio_plugin_client_LV2 PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
