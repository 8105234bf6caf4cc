#!/bin/sh
# Runs every test: the Release tests, clang-tidy, the module in Ardour, the
# sanitizer builds, the fuzzers and the Windows module under Wine. Each stage
# builds into its own folder under build/; the clang-tidy and Ardour stages
# reuse the Release build.
set -eu
cd "$(dirname "$0")/.."

jobs="$(nproc)"

stage()
{
    echo "=== $*"
}

stage "format check"
sh tools/check-format.sh

stage "Release build and tests"
cmake -S . -B build/tests -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/tests -j "$jobs"
# The host tests open the editor in a real window, so the tests get an X
# server of their own.
xvfb-run -a ctest --test-dir build/tests -j "$jobs" --output-on-failure

stage "clang-tidy over the project's own code in the Release build"
sh tools/run-clang-tidy.sh build/tests "$jobs"

stage "Ardour 7: the Release module scanned, played, saved and reopened in a real DAW"
sh tools/test-in-ardour.sh build/tests

stage "AddressSanitizer and UndefinedBehaviorSanitizer build, tests"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTINE_SANITIZERS=address,undefined
cmake --build build/asan -j "$jobs"
xvfb-run -a ctest --test-dir build/asan -j "$jobs" --output-on-failure

stage "ThreadSanitizer build, engine tests with the bus hand-over stress tests"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTINE_SANITIZERS=thread
cmake --build build/tsan -j "$jobs" --target EngineTests VoiceBusPeer
build/tsan/tests/EngineTests

stage "libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer), bounded runs"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCORVANTINE_SANITIZERS=address,undefined -DCORVANTINE_BUILD_TESTS=OFF -DCORVANTINE_BUILD_FUZZERS=ON \
    -DCORVANTINE_FUZZ_SECONDS=180
cmake --build build/fuzz -j "$jobs" --target run-fuzzers

stage "Windows module cross-built with MinGW-w64, tests under Wine"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW.cmake"
cmake --build build/windows -j "$jobs"
# The test host opens the editor in a window, which Wine draws on an X server.
xvfb-run -a ctest --test-dir build/windows -j "$jobs" --output-on-failure
