#!/bin/sh
# Regenerates docs/editor.png: builds the module and the test host, opens the
# editor in a window of the test host on a virtual X server, and keeps the
# picture that the host's screenshot test takes of that window.
#
#   sh tools/render-editor-screenshot.sh [build folder, default build/tests]
set -eu
cd "$(dirname "$0")/.."

build="${1:-build/tests}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target HostTests

CORVANTINE_EDITOR_SCREENSHOT="$PWD/docs/editor.png" \
    xvfb-run -a "$build/tests/host/HostTests_artefacts/Release/HostTests" \
    --gtest_filter='EditorWindow.ShowsThePanelTitleAndStatusLineOnScreen'

echo "wrote docs/editor.png"
