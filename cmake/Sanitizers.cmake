# CORVANTINE_SANITIZERS takes a comma-separated list for -fsanitize, e.g.
# "address,undefined" or "thread". It applies to every target of the build,
# JUCE's own modules included, so that the instrumentation sees everything.
set (CORVANTINE_SANITIZERS "" CACHE STRING "Sanitizers to build with (address,undefined | thread)")

if (CORVANTINE_SANITIZERS)
    add_compile_options (-fsanitize=${CORVANTINE_SANITIZERS} -fno-omit-frame-pointer -g)
    add_link_options (-fsanitize=${CORVANTINE_SANITIZERS})

    if (CORVANTINE_SANITIZERS MATCHES "undefined")
        add_compile_options (-fno-sanitize-recover=undefined)
    endif()
endif()

# A fuzzing build (tests/fuzz/CMakeLists.txt) exists only to fuzz: every
# target gets libFuzzer's coverage instrumentation, and the undefined-behaviour
# checks leave out JUCE's own known overflows (see the ignore list), which
# would otherwise stop the fuzzers at once.
if (CORVANTINE_BUILD_FUZZERS)
    add_compile_options (-fsanitize=fuzzer-no-link
                         "-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/fuzz/juce-ubsan-ignorelist.txt")
endif()
