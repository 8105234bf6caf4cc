#!/bin/sh
# Installs, with apt-get, every Debian 12 package that building and testing
# the plug-in needs.
set -eu

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config git ca-certificates \
    juce-modules-source \
    libgtest-dev libgmock-dev libbenchmark-dev \
    clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 \
    xvfb x11-apps imagemagick libxtst-dev \
    ardour \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev googletest wine64 fonts-wine \
    >/dev/null
