#!/bin/sh
# Fails when a C++ file of the project differs from what clang-format 14 makes of it.
set -eu
cd "$(dirname "$0")/.."

git ls-files '*.cpp' '*.h' | xargs -r -d '\n' clang-format-14 --dry-run --Werror
