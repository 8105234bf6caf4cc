# libFuzzer targets. The whole build must be made with clang and with
# CORVANTINE_SANITIZERS=address,undefined; every object of the program, JUCE
# included, gets the fuzzer's coverage instrumentation (cmake/Sanitizers.cmake),
# and only the fuzzer executables link libFuzzer's own main.
if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message (FATAL_ERROR "CORVANTINE_BUILD_FUZZERS needs clang (-DCMAKE_CXX_COMPILER=clang++-14)")
endif()

# corvantine_add_fuzzer (<name> <source> <corpusDir>) builds one fuzzer and a
# target run-<name> that runs it for CORVANTINE_FUZZ_SECONDS from a copy of
# the seed corpus, failing on any finding (a crash, a sanitizer report, a leak,
# an input that runs longer than a minute or needs more than 4 GB); run-fuzzers
# runs them all, one after the other. The time limit is there to catch inputs
# that never return: every input of the length the fuzzer tries takes well under
# a second, and a busy machine can stall one for several.
set (CORVANTINE_FUZZ_SECONDS 180 CACHE STRING "How long each fuzzer runs in run-<name>")
add_custom_target (run-fuzzers)

function (corvantine_add_fuzzer name source corpusDir)
    add_executable (${name} ${source})
    target_include_directories (${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_options (${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries (${name} PRIVATE CorvantineCode)

    set (workDir "${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name}")
    add_custom_target (run-${name}
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${workDir}"
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${corpusDir}" "${workDir}/corpus"
        COMMAND $<TARGET_FILE:${name}> -max_total_time=${CORVANTINE_FUZZ_SECONDS} -timeout=60 -rss_limit_mb=4096
                -artifact_prefix=${workDir}/ "${workDir}/corpus"
        DEPENDS ${name}
        USES_TERMINAL
        VERBATIM)
    add_dependencies (run-fuzzers run-${name})
endfunction()

include ("${PROJECT_SOURCE_DIR}/tests/fuzz/StateFuzzer.cmake")
include ("${PROJECT_SOURCE_DIR}/tests/fuzz/SettingsFuzzer.cmake")
