#!/bin/sh
# Installs what the build needs, builds the Release plug-in and installs the
# bundle "Corvantine Audio Send.vst3" into ~/.vst3.
set -eu
cd "$(dirname "$0")/.."

sh tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANTINE_BUILD_TESTS=OFF
cmake --build build/release --target CorvantineAudioSend_VST3

bundle="build/release/CorvantineAudioSend_artefacts/Release/VST3/Corvantine Audio Send.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Corvantine Audio Send.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Corvantine Audio Send.vst3"
