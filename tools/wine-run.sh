#!/bin/sh
# Runs a Windows program under Wine in the given prefix, which is made on
# first use:  tools/wine-run.sh <prefix> <program.exe> [arguments...]
# The prefix stays inside the build folder so that no test touches ~/.wine.
set -eu

prefix="$1"
shift

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# The prefix's user profile belongs to the tests, which may clear what they
# keep there (the test host's settings folder).
export CORVANTINE_PRIVATE_PROFILE=1
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

export WINELOADER=/usr/lib/wine/wine64

if [ ! -f "$prefix/.ready" ]; then
    mkdir -p "$prefix"
    # Test runs start in parallel; one of them makes the prefix.
    flock "$prefix/.lock" sh -c '
        if [ ! -f "$WINEPREFIX/.ready" ]; then
            "$WINELOADER" wineboot.exe -i >/dev/null 2>&1
            /usr/lib/wine/wineserver -w
            touch "$WINEPREFIX/.ready"
        fi'
fi

exec "$WINELOADER" "$@"
