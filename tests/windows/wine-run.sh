#!/usr/bin/env bash
# Runs a Windows program under Wine, for CTest.
#   wine-run.sh --prefix WINEPREFIX [--path DLL_FOLDER]... -- PROGRAM [ARGUMENT]...
# The DLL folders go on Wine's search path; the program's exit code is this script's.
set -euo pipefail
source "$(dirname "$0")/wine.sh"

dll_dirs=()
while (($#)) && [[ $1 != -- ]]; do
    case $1 in
        --prefix) export WINEPREFIX=$2 ;;
        --path) dll_dirs+=("$(windows_path "$2")") ;;
        *) echo "usage: $0 --prefix DIR [--path DIR]... -- PROGRAM [ARGUMENT]..." >&2; exit 2 ;;
    esac
    shift 2
done
shift || { echo "$0: no program given" >&2; exit 2; }

[[ -n ${DISPLAY:-} ]] || {
    echo "$0: no display. Wine needs an X server even for Qt's offscreen platform: run the tests" \
        "through tests/windows/with-display.sh (scripts/windows.sh --test does)." >&2
    exit 2
}
wine_prefix_ready
pass_qt_environment
WINEPATH=$(IFS=';'; echo "${dll_dirs[*]}")
export WINEPATH
exec wine "$@"
