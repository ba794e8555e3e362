#!/usr/bin/env bash
# Runs a command (the Windows tests) with an Xvfb server of its own as the display: Wine needs
# one even for programs on Qt's offscreen platform, since its windows, the hidden ones Qt's event
# loop uses among them, live on an X server. Afterwards it ends the Wine server of the prefix the
# tests use and the X server, and exits with the command's status.
#   with-display.sh WINEPREFIX COMMAND [ARGUMENT]...
set -euo pipefail
source "$(dirname "$0")/wine.sh"
(($# >= 2)) || { echo "usage: $0 WINEPREFIX COMMAND [ARGUMENT]..." >&2; exit 2; }
export WINEPREFIX=$1
shift

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-display.XXXXXX")
xvfb_pid=""
cleanup() {
    set +e
    # No Wine server may be left to end: that is no failure.
    [[ -d $WINEPREFIX ]] && timeout 30 wineserver -k 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
command_pid=""
trap cleanup EXIT
# Stopped (by a time-out, say), it stops the command and cleans up at once.
trap '[[ -n $command_pid ]] && kill "$command_pid" 2>/dev/null; exit 130' INT TERM

# A free display far from the usual ones; Xvfb names it on descriptor 3 once it is ready.
for attempt in $(seq 1 20); do
    number=$((100 + RANDOM % 900))
    [[ ! -e /tmp/.X$number-lock && ! -e /tmp/.X11-unix/X$number ]] || continue
    : >"$work/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp \
        3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 600); do
        [[ -s $work/display ]] || ! kill -0 "$xvfb_pid" 2>/dev/null && break
        sleep 0.05
    done
    [[ $(tr -d '\n' <"$work/display") == "$number" ]] && break
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    echo "display :$number was taken (attempt $attempt)" >&2
done
[[ -n $xvfb_pid ]] || { echo "no free display for Xvfb: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$number"

status=0
"$@" &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=""
exit "$status"
