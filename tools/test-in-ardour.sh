#!/bin/sh
# Plays the module in Ardour 7, as a user's DAW, without a display or a sound
# card:
#  1. Ardour's own VST3 scanner lists the bundle;
#  2. ardour7-lua creates a session with the plug-in on a stereo track, plays a
#     tone through it with the "None (Dummy)" backend and saves the session;
#  3. a second Ardour process reopens the session with another saved state.
# Meanwhile ArdourCheck reads the voice buses, as the receiving application
# does, and checks the plug-in's state in the session file. Everything runs in
# a scratch HOME and a private runtime folder, so no user's settings or buses
# are touched. A failure prints what Ardour said.
#
#   sh tools/test-in-ardour.sh [build folder]      (default: build/tests)
set -eu
cd "$(dirname "$0")/.."

build="${1:-build/tests}"
scanner=/usr/lib/ardour7/ardour-vst3-scanner

if [ ! -x "$scanner" ] || ! command -v ardour7-lua >/dev/null; then
    echo "Ardour 7 is not installed: run sh tools/install-deps.sh" >&2
    exit 1
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j "$(nproc)" --target CorvantineAudioSend_VST3 ArdourCheck
. "$build/ardour-stage.sh"
bundle="$(dirname "$(dirname "$(dirname "$module")")")"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvantine-ardour.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME/.vst3"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp -R "$bundle" "$HOME/.vst3/"
# Ardour takes the scanner's listing only when it is newer than the module,
# counted in whole seconds.
find "$HOME/.vst3" -exec touch -d '1 minute ago' {} +

failed=0

# Runs one step, for at most the given seconds (the four steps together stay
# under five minutes), with its output in a log, and adds a
# check line of its own for the step. Shows the step's check lines, or, when
# it failed, everything it printed.
step()
{
    seconds="$1"
    name="$2"
    what="$3"
    shift 3
    status=0
    timeout -k 5 "$seconds" "$@" >"$scratch/$name.log" 2>&1 || status=$?
    if [ "$status" -eq 0 ]; then
        echo "[ OK ] $what" >>"$scratch/$name.log"
        grep -E '^\[( OK |FAIL)\]' "$scratch/$name.log"
    else
        failed=1
        echo "[FAIL] $what: exit code $status" >>"$scratch/$name.log"
        echo "--- $name failed; everything it printed:"
        cat "$scratch/$name.log"
        echo "---"
    fi
    return "$status"
}

report()
{
    checks="$(cat "$scratch"/*.log | grep -cE '^\[( OK |FAIL)\]' || true)"
    failures="$(cat "$scratch"/*.log | grep -c '^\[FAIL\]' || true)"
    if [ "$failed" -eq 0 ] && [ "$failures" -eq 0 ]; then
        echo "Ardour: all $checks checks passed"
    else
        echo "Ardour: FAILED, $failures of $checks checks failed"
        exit 1
    fi
}

if step 30 scan "Ardour's VST3 scanner scans the bundle" env LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f "$HOME/.vst3/$(basename "$bundle")"; then
    step 10 listing "ArdourCheck reads the scanner's listing" "$checker" scan "$(ls "$XDG_CACHE_HOME"/ardour7/vst/*.v3i)" || true
fi

# Ardour finds the plug-in only through the scanner's listing; the second
# process needs the session that the first one saved.
if [ "$failed" -eq 0 ]; then
    step 120 create "the first Ardour process plays and saves the session" ardour7-lua "$script" create "$scratch/session" "$checker" || true
    if [ -f "$scratch/session/Corvantine.ardour" ]; then
        step 120 reopen "the second Ardour process reopens and plays the session" ardour7-lua "$script" reopen "$scratch/session" "$checker" || true
    fi
fi

report
