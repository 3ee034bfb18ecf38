# Helpers that keep JUCE and our code compiled once, in the core library (the
# plug-in's shared-code target), and let every other target use it.

set(MORVANE_CORE_TARGET "" CACHE INTERNAL "")

set(MORVANE_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wunused -Woverloaded-virtual
                     -Wno-missing-field-initializers)

# Sets up the core library: JUCE modules, global JUCE settings and an interface
# target (morvane_core_headers) that carries the core's include paths and
# definitions to our own object libraries, tests and tools without recompiling JUCE.
function(morvane_configure_core core)
    set(MORVANE_CORE_TARGET ${core} CACHE INTERNAL "")

    target_link_libraries(${core}
        PRIVATE
            juce::juce_audio_utils
            juce::juce_audio_formats
            juce::juce_dsp
            juce::juce_gui_extra
        PUBLIC
            juce::juce_recommended_config_flags)

    target_compile_definitions(${core}
        PUBLIC
            JUCE_DISPLAY_SPLASH_SCREEN=0
            JUCE_REPORT_APP_USAGE=0
            JUCE_VST3_CAN_REPLACE_VST2=0
            JUCE_USE_CURL=1
            JUCE_WEB_BROWSER=0)

    # Debian's JUCE leaves out its bundled FLAC and Ogg Vorbis code; link the
    # system libraries instead.
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(MORVANE_CODECS REQUIRED IMPORTED_TARGET flac vorbisenc vorbisfile vorbis ogg)
    target_link_libraries(${core} PUBLIC PkgConfig::MORVANE_CODECS)

    add_library(morvane_core_headers INTERFACE)
    target_include_directories(morvane_core_headers INTERFACE
        "${CMAKE_SOURCE_DIR}"
        $<TARGET_PROPERTY:${core},INCLUDE_DIRECTORIES>)
    target_compile_definitions(morvane_core_headers INTERFACE
        $<TARGET_PROPERTY:${core},COMPILE_DEFINITIONS>)
endfunction()

# An object library of our own code whose objects join the core library.
function(morvane_add_library name)
    add_library(${name} OBJECT ${ARGN})
    target_link_libraries(${name} PRIVATE morvane_core_headers)
    target_compile_options(${name} PRIVATE ${MORVANE_WARNINGS})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_sources(${MORVANE_CORE_TARGET} PRIVATE $<TARGET_OBJECTS:${name}>)
endfunction()

# Links an executable (test, tool, benchmark, fuzzer) to the core library.
function(morvane_link_core target)
    target_link_libraries(${target} PRIVATE ${MORVANE_CORE_TARGET} morvane_core_headers)
    target_compile_options(${target} PRIVATE ${MORVANE_WARNINGS})
endfunction()

# A GoogleTest suite linked to the core and the shared test main, discovered by CTest.
#   morvane_add_test(name [RUN_SERIAL] sources...)
# RUN_SERIAL keeps the suite's tests from running beside any other test: for
# tests that move keyboard focus between windows, which every process on the
# shared X server can take away.
function(morvane_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "" "")
    # No suite asks the maker's update service by accident when it opens an
    # editor; the update suites clear the variable and use their own server.
    set(properties TIMEOUT 900 ENVIRONMENT HALVEX_NO_UPDATE_CHECK=1)
    if(arg_RUN_SERIAL)
        list(APPEND properties RUN_SERIAL TRUE)
    endif()

    add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
    morvane_link_core(${name})
    target_link_libraries(${name} PRIVATE morvane_test_main GTest::gtest)
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES ${properties})
endfunction()

# A libFuzzer target (only in the MORVANE_FUZZ build).
function(morvane_add_fuzzer name)
    add_executable(${name} ${ARGN})
    morvane_link_core(${name})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
