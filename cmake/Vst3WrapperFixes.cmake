# One shortcoming of the VST3 wrapper in Debian's JUCE 7.0.5, mended in a copy
# of its source that the VST3 target compiles instead of the original (the
# same way as the LV2 wrapper, see Lv2WrapperFixes.cmake):
#
#   Choice parameters ("mode", "fetRatio") are not flagged as lists
#   (ParameterInfo::kIsList), so hosts draw them as 0-1 sliders instead of
#   menus of their texts. Every juce::AudioParameterChoice is now flagged;
#   parameter IDs, order, step counts and other flags are unchanged.
#
# The copy is made at configure time; if JUCE's text ever changes, configuration
# stops here rather than building an unmended wrapper.

include(Lv2WrapperFixes) # _morvane_replace_once

function(morvane_mend_vst3_wrapper)
    if(NOT TARGET juce_audio_plugin_client_VST3)
        return()
    endif()

    get_target_property(module_path juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(original "${module_path}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
    file(READ "${original}" text)

    # The copy lives outside the module folder: its relative includes become
    # module includes.
    string(REPLACE "#include \"../utility/" "#include <juce_audio_plugin_client/utility/" text "${text}")
    string(REGEX REPLACE "(#include <juce_audio_plugin_client/utility/[A-Za-z_]+\\.h)\"" "\\1>" text "${text}")

    _morvane_replace_once(text
        "            if (isBypassParameter)\n                info.flags |= Vst::ParameterInfo::kIsBypass;\n\n            valueNormalized"
        "            if (isBypassParameter)\n                info.flags |= Vst::ParameterInfo::kIsBypass;\n\n            if (dynamic_cast<const AudioParameterChoice*> (&param) != nullptr)\n                info.flags |= Vst::ParameterInfo::kIsList;\n\n            valueNormalized")

    set(patched_dir "${CMAKE_BINARY_DIR}/mended_vst3_wrapper")
    file(WRITE "${patched_dir}/juce_VST3_Wrapper.cpp.new" "${text}")
    configure_file("${patched_dir}/juce_VST3_Wrapper.cpp.new" "${patched_dir}/juce_audio_plugin_client_VST3.cpp" COPYONLY)

    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(FILTER sources EXCLUDE REGEX "juce_audio_plugin_client_VST3\\.cpp")
    list(APPEND sources "${patched_dir}/juce_audio_plugin_client_VST3.cpp")
    set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
