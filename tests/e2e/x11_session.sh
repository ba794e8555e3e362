# Helpers for driving a real program on an Xvfb server of its own with xdotool; source it from
# a driver that has set `scenario`, `probe` (the x11_probe helper), `work` (a private temporary
# folder) and `patience` (seconds), and whose cleanup kills "${session_pids[@]}" and the server.
# The Windows tests drive the program under Wine with them.
# shellcheck shell=bash disable=SC2317 # the wait conditions are called through wait_until

events=$work/events
xvfb_pid=""
session_pids=()
program_pid=""
program_may_end=no

log() { printf '[%s] %s\n' "$scenario" "$*"; }

fail() {
    echo "FAIL [$scenario]: $*" >&2
    exit 1
}

expect_equal() { # what actual expected
    [[ $2 == "$3" ]] || fail "$1: got '$2', expected '$3'"
}

now() { echo "${EPOCHREALTIME/./}"; } # microseconds

# Starts a program in the background, as a process of its own that none of our traps follow;
# $! is its process id.
in_background() {
    (
        trap - ERR EXIT INT TERM
        exec "$@"
    ) &
}

program_running() { [[ -n $program_pid ]] && kill -0 "$program_pid" 2>/dev/null; }

# Runs a command every 50 ms until it succeeds; fails the test when it has not within the
# patience (or the given number of seconds), or when the program ends meanwhile.
wait_until() { # description [-t seconds] command...
    local description=$1 seconds=$patience
    shift
    if [[ $1 == -t ]]; then
        seconds=$2
        shift 2
    fi
    local deadline=$(($(now) + seconds * 1000000))
    until "$@"; do
        (($(now) < deadline)) || fail "timed out after ${seconds}s waiting for: $description"
        [[ -z $program_pid || $program_may_end == yes ]] || program_running ||
            fail "the program ended while waiting for: $description"
        sleep 0.05
    done
}

# An Xvfb server on a random free display far from the usual ones, which it reports on
# descriptor 3 once ready, and the probe watching its windows and bells.
start_server() {
    local display_file=$work/display attempt number
    for attempt in $(seq 1 20); do
        number=$((100 + RANDOM % 900))
        [[ ! -e /tmp/.X$number-lock && ! -e /tmp/.X11-unix/X$number ]] || continue
        : >"$display_file"
        in_background Xvfb ":$number" -displayfd 3 -screen 0 1920x1200x24 -noreset -nolisten tcp \
            3>"$display_file" >"$work/xvfb.log" 2>&1
        xvfb_pid=$!
        server_settled() { [[ -s $display_file ]] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
        wait_until "Xvfb to open display :$number" server_settled
        [[ $(tr -d '\n' <"$display_file") == "$number" ]] && break
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        log "display :$number was taken (attempt $attempt)"
    done
    [[ -n $xvfb_pid ]] || fail "no free display for Xvfb: $(cat "$work/xvfb.log")"
    export DISPLAY=":$number"
    log "Xvfb $DISPLAY (pid $xvfb_pid)"

    : >"$events"
    in_background "$probe" watch >"$events" 2>"$work/watch.log"
    session_pids+=($!)
    watcher_ready() { grep -qx ready "$events"; }
    wait_until "the X event watcher" watcher_ready
}

stop_server() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
}

event_lines() { wc -l <"$events"; }

# Top-level windows mapped after the given line of the events: "id width height name".
mapped_windows() { # [line]
    awk -v from="${1:-0}" 'NR > from && $1 == "map" {
        name = $0; for (i = 1; i <= 4; i++) sub(/^[^ ]* /, "", name)
        split($3, size, "x"); print $2, size[1], size[2], name }' "$events"
}

maps_named() { # name [line]
    mapped_windows "${2:-0}" | awk -v name="$1" '{ n = $0; for (i = 1; i <= 3; i++) sub(/^[^ ]* /, "", n) }
        n == name { print $1 }'
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
is_gone() { ! is_viewable "$1"; }

window_geometry() { # window -> x y width height
    xwininfo -id "$1" | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# Bells: every bell the server rings reaches the watcher in order, so a bell of our own closes
# the count of those rung before it. Sets `heard` to the bells since the last count.
marks=0
mark_line=0
count_bells() {
    marks=$((marks + 1))
    local name="quorvel-e2e-mark-$marks" line
    "$probe" mark "$name"
    mark_seen() { grep -qx "bell $name" "$events"; }
    wait_until "our own bell $name" mark_seen
    line=$(grep -nx "bell $name" "$events" | cut -d: -f1)
    heard=$(awk -v from="$mark_line" -v to="$line" \
        'NR > from && NR < to && /^bell / && !/^bell quorvel-e2e-mark-/ { n++ } END { print n + 0 }' \
        "$events")
    mark_line=$line
}

expect_bells() { # description count
    count_bells
    expect_equal "bells for $1" "$heard" "$2"
}

# The clipboard: our own text goes in first, and the program's copy replaces it. A request to an
# owner that is just handing the clipboard on may go unanswered: ask again.
clipboard() {
    local status=0
    timeout 3 xclip -o -selection clipboard 2>/dev/null || status=$?
    ((status != 124)) || log "a clipboard request went unanswered; asking again" >&2
    return "$status"
}

put_sentinel() {
    sentinel="quorvel-e2e-sentinel-$RANDOM$RANDOM"
    printf '%s' "$sentinel" >"$work/sentinel"
    in_background xclip -quiet -i -selection clipboard "$work/sentinel" >/dev/null 2>&1
    session_pids+=($!)
    sentinel_owned() {
        local text
        text=$(clipboard) && [[ $text == "$sentinel" ]]
    }
    wait_until "our text on the clipboard" sentinel_owned
}

# Sends the keys (by default Ctrl+A, Ctrl+C) to whatever has the keyboard focus; sets `copied`
# to what the program then put on the clipboard.
copy_focused() { # [description [keys...]]
    local description=${1:-the text with the focus}
    shift || true
    (($#)) || set -- ctrl+a ctrl+c
    put_sentinel
    xdotool key "$@"
    program_copied() {
        local text
        text=$(clipboard) && [[ $text != "$sentinel" ]] && copied=$text
    }
    wait_until "the program to copy $description to the clipboard (is it empty?)" program_copied
}

expect_copied() { # description expected
    expect_equal "$1" "$copied" "$2"
}
