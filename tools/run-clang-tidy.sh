#!/bin/sh
# Runs clang-tidy 14, with the checks of .clang-tidy, over every translation
# unit of the project's own code in a configured and built CMake build folder
# (default build/tests), and fails on any finding.
#
#     sh tools/run-clang-tidy.sh [build folder] [parallel jobs]
#
# The files are those of the build's compile_commands.json that lie in the
# source tree outside the build folder, so JUCE's sources and the generated
# binary data are left out. The build must have run once, for the headers it
# generates.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/tests}" && pwd)"
jobs="${2:-$(nproc)}"
database="$build/compile_commands.json"

if [ ! -f "$database" ]; then
    echo "No $database: configure the build first." >&2
    exit 1
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# CMake writes one '"file": "<path>"' line per compile command.
sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" |
    awk -v root="$root/" -v build="$build/" \
        'index ($0, root) == 1 && index ($0, build) != 1' |
    sort -u >"$logs/files"

if [ ! -s "$logs/files" ]; then
    echo "No source of the project in $database." >&2
    exit 1
fi

# Each file's findings go to a log of their own, so that the parallel runs do
# not mix their lines; a failed run leaves a mark next to its log.
xargs -d '\n' -P "$jobs" -I '{}' sh -c '
    log="$1/$(printf "%s" "$3" | tr / _)"
    clang-tidy-14 -p "$2" --quiet "$3" >"$log" 2>&1 || touch "$log.failed"' \
    _ "$logs" "$build" '{}' <"$logs/files"

failed=0
while read -r file; do
    log="$logs/$(printf "%s" "$file" | tr / _)"
    if [ -e "$log.failed" ]; then
        # Without clang's count of the warnings it left out.
        grep -Ev '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" || true
        failed=$((failed + 1))
    fi
done <"$logs/files"

checked="$(wc -l <"$logs/files")"
if [ "$failed" -ne 0 ]; then
    echo "clang-tidy: findings in $failed of $checked files." >&2
    exit 1
fi
echo "clang-tidy: $checked files, no findings."
