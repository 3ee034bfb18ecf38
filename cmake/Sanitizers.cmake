# Sanitizer builds. They apply to every target, JUCE included, so that a fault
# in our code reached through the framework is still caught.
#
# MORVANE_SANITIZE: AddressSanitizer + UndefinedBehaviorSanitizer (gcc or clang).
# MORVANE_FUZZ:     the same with clang, plus libFuzzer instrumentation, so one
#                   build directory serves both the sanitized test run and the fuzzers.
# MORVANE_TSAN:     ThreadSanitizer (clang), for the suites whose code runs on
#                   threads of its own; it cannot be combined with the others.

option(MORVANE_TSAN "Build everything with ThreadSanitizer (clang)" OFF)

if(MORVANE_TSAN)
    if(MORVANE_FUZZ OR MORVANE_SANITIZE)
        message(FATAL_ERROR "MORVANE_TSAN cannot be combined with MORVANE_FUZZ or MORVANE_SANITIZE")
    endif()
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "MORVANE_TSAN needs clang (CC=clang CXX=clang++)")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

if(MORVANE_FUZZ OR MORVANE_SANITIZE)
    set(morvane_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                               -fno-omit-frame-pointer)
    if(MORVANE_FUZZ)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            message(FATAL_ERROR "MORVANE_FUZZ needs clang (CC=clang CXX=clang++)")
        endif()
        list(APPEND morvane_sanitize_flags -fsanitize=fuzzer-no-link)
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # JUCE calls C callbacks through casted function pointers by design; that
        # check reports the framework, not us.
        list(APPEND morvane_sanitize_flags -fno-sanitize=function)
    endif()
    add_compile_options(${morvane_sanitize_flags})
    add_link_options(-fsanitize=address,undefined)
endif()
