#!/usr/bin/env bash
# Drives the real program on its own Xvfb server as a person would: keys and clicks through
# xdotool, results read back through the clipboard, bells heard through the server's XKB bell
# events, windows seen as the server maps them.
#
#   drive.sh SCENARIO PROGRAM PROBE OUTPUT_DIR
#
# SCENARIO is one of the scenario_* functions below, without the prefix. PROBE is the x11_probe
# helper built beside the program. OUTPUT_DIR receives screenshots and, on failure, the logs.
# shellcheck disable=SC2317 # the wait conditions are called through wait_until
set -Eeuo pipefail
shopt -s inherit_errexit

if (($# != 4)); then
    echo "usage: $0 SCENARIO PROGRAM PROBE OUTPUT_DIR" >&2
    exit 2
fi
scenario=$1
program=$2
probe=$3
output_dir=$4

readonly content_width=550
readonly content_height=500
# Controls, in content coordinates: x y width height.
readonly rxx_field=(112 190 80 22)
readonly ryy_field=(235 190 80 22)
readonly rxy_field=(358 190 80 22)
readonly rd_field=(235 265 80 22)
readonly compute_button=(20 442 106 38)
readonly clear_button=(424 441 106 39)
readonly help_button=(235 410 72 70)

# How long anything may take before it counts as never happening. Generous: the machine may be
# busy with a build next door.
readonly patience=30

mkdir -p "$output_dir"
rm -f "$output_dir/$scenario-failure.png"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh"
program_environment=()
dbus_pid=""
a11y_bus_pid=""

cleanup() {
    local status=$?
    trap - ERR
    set +e
    if ((status != 0)); then
        echo "---- X events and bells seen ----" >&2
        cat "$events" >&2 2>/dev/null
        echo "---- program output ----" >&2
        cat "$work/program.log" >&2 2>/dev/null
        if [[ -n $program_pid ]]; then
            if kill -0 "$program_pid" 2>/dev/null; then
                echo "---- the program was still running ----" >&2
            else
                local program_status=0
                wait "$program_pid" || program_status=$?
                echo "---- the program had ended with status $program_status" \
                    "$( ((program_status <= 128)) || echo "(signal $((program_status - 128)))") ----" >&2
            fi
        fi
        echo "---- Xvfb output ----" >&2
        cat "$work/xvfb.log" >&2 2>/dev/null
        if [[ -n ${DISPLAY:-} && -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
            import -silent -window root "$output_dir/$scenario-failure.png" 2>/dev/null &&
                echo "screen at the failure: $output_dir/$scenario-failure.png" >&2
        fi
    fi
    for pid in "$program_pid" "$a11y_bus_pid" "$dbus_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null
    done
    stop_server
    wait 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
trap 'echo "FAIL [$scenario]: \"$BASH_COMMAND\" failed (status $?), line $LINENO" >&2' ERR

# ---------------------------------------------------------------------------------------------
# The program (the server, the watcher, bells and the clipboard are in x11_session.sh)

start_program() {
    mkdir -m 700 "$work/runtime"
    in_background env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM_PLUGIN_PATH QT_QPA_PLATFORM=xcb \
        XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8 "${program_environment[@]}" \
        "$program" >"$work/program.log" 2>&1
    program_pid=$!
    log "program started (pid $program_pid)"
}

# Waits for the program to end by itself and checks its exit code.
expect_program_exit() { # code
    program_may_end=yes
    wait_until "the program to end" -t "$patience" eval '! program_running'
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    expect_equal "exit code" "$status" "$1"
    log "the program ended with exit code $status"
}

# Map events of windows a person sees (not menus or tooltips), after the given line of the
# events: "id width height name".
managed_maps() { # [line]
    awk -v from="${1:-0}" 'NR > from && $1 == "map" && $4 == "managed" {
        name = $0; for (i = 1; i <= 4; i++) sub(/^[^ ]* /, "", name)
        split($3, size, "x"); print $2, size[1], size[2], name }' "$events"
}

# Here only the windows a person sees count, not menus.
maps_named() { # name [line]
    managed_maps "${2:-0}" | awk -v name="$1" '{ n = $0; for (i = 1; i <= 3; i++) sub(/^[^ ]* /, "", n) }
        n == name { print $1 }'
}

has_focus() { # window
    [[ $(printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null || echo 0)") == "$(printf '0x%x' "$1")" ]]
}

# ---------------------------------------------------------------------------------------------
# The windows of the program

splash=""
calculator=""
content_x=0
content_y=0

# The first window the program maps is the splash: no title, 447 x 218.
expect_splash_first() {
    splash_mapped() { [[ -n $(managed_maps) ]]; }
    wait_until "the first window" splash_mapped
    local id width height name
    read -r id width height name < <(managed_maps | head -n 1)
    expect_equal "size of the first window" "${width}x$height" "447x218"
    expect_equal "title of the first window" "$name" ""
    expect_equal "WM_NAME of the first window" "$("$probe" name "$id")" ""
    splash=$id
    log "the splash $splash is the first window"
}

expect_calculator() {
    calculator_mapped() { [[ -n $(maps_named Varrowen) ]]; }
    wait_until "the calculator window" calculator_mapped
    calculator=$(maps_named Varrowen | head -n 1)
    local x y width height
    read -r x y width height < <(window_geometry "$calculator")
    expect_equal "width of the calculator" "$width" "$content_width"
    ((height > content_height && height < content_height + 60)) ||
        fail "height of the calculator is $height: expected the content and a menu bar"
    content_x=$x
    content_y=$((y + height - content_height))
    wait_until "the splash to be gone" is_gone "$splash"
    wait_until "the keyboard focus in the calculator" has_focus "$calculator"
    log "the calculator $calculator is at $x,$y, its content at $content_x,$content_y"
}

click_control() { # x y width height (content coordinates)
    xdotool mousemove $((content_x + $1 + $3 / 2)) $((content_y + $2 + $4 / 2)) click 1
}

# Reads an entry or the result through Edit > Select All and Copy. An empty field copies
# nothing, so read only what must hold text.
read_field() { # description control...
    local description=$1
    shift
    click_control "$@"
    copy_focused "$description"
}

type_into() { # text control...
    local text=$1
    shift
    click_control "$@"
    [[ -z $text ]] || xdotool type --delay 20 -- "$text"
}

# An entry is empty when a 5 typed into it is all it then holds.
expect_empty_entry() { # description control...
    local description=$1
    shift
    click_control "$@"
    xdotool key 5
    copy_focused "$description"
    expect_copied "$description" 5
}

# Mean brightness (0 to 1) of a control's area on the screen.
brightness() { # control...
    import -silent -window root -crop "$3x$4+$((content_x + $1))+$((content_y + $2))" \
        -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}

result_shown() { awk -v b="$(brightness "${rd_field[@]}")" 'BEGIN { exit !(b < 0.98) }'; }
result_hidden() { awk -v b="$(brightness "${rd_field[@]}")" 'BEGIN { exit !(b > 0.999) }'; }

message_box=""

# Waits for a message box over the calculator, mapped after the given line of the events, and
# sets `copied` to its text, read by selecting it.
read_message_box() { # line
    local from=$1
    box_mapped() {
        message_box=$(maps_named Varrowen "$from" | tail -n 1)
        [[ -n $message_box ]] && is_viewable "$message_box"
    }
    wait_until "a message box" box_mapped
    wait_until "the keyboard focus in the message box" has_focus "$message_box"
    local x y width height
    read -r x y width height < <(window_geometry "$message_box")
    # The first line of the text, in the middle of the box.
    xdotool mousemove $((x + width / 2)) $((y + 17)) click 1
    copy_focused
}

dismiss_message_box() {
    xdotool key Return
    wait_until "the message box to go" is_gone "$message_box"
    wait_until "the keyboard focus back in the calculator" has_focus "$calculator"
}

press_clear() {
    click_control "${clear_button[@]}"
    wait_until "the result to be hidden" -t 10 result_hidden
}

# Alt+F opens the File menu, whose popup the server maps; then x, the key of Exit.
exit_from_file_menu() {
    wait_until "the keyboard focus in the calculator" has_focus "$calculator"
    local before_menu
    before_menu=$(event_lines)
    xdotool key alt+f
    menu_open() { awk -v from="$before_menu" 'NR > from && /^map .* override/ { found = 1 }
        END { exit !found }' "$events"; }
    wait_until "the File menu" menu_open
    xdotool key x
}

# Every scenario starts the same way: a server, the program, its splash.
begin() {
    start_server
    start_program
    expect_splash_first
}

# ---------------------------------------------------------------------------------------------
# Scenarios

# Rxx | Ryy | Rxy typed | what the entries then hold | the result, or the refusal's field and text
computations=(
    "worked example|.9|.8|.6|.9 .8 .6|.6250"
    "negative result|.5|.5|.8|.5 .5 .8|-1.5000"
    "result of exactly one|1|1|.5|1 1 .5|1.0000"
    "zero correlation|.8|.6|0|.8 .6 0|.7000"
    "perfect negative correlation|.8|.7|-1|.8 .7 -1|.8750"
    "eighth character is not taken|1.000001|1|.5|1.00000 1 .5|1.0000"
    "long result shown whole|.1|.2|.999999|.1 .2 .999999|-849999.0000"
    "first reliability missing||.8|.6|- .8 .6|rxx:Please enter the Reliability of the first test"
    "second reliability missing|.9||.6|.9 - .6|ryy:Please enter the Reliability of the second test"
    "correlation missing|.9|.8||.9 .8 -|rxy:Please enter the correlation between the two tests"
    "first reliability above one|1.5|.8|.6|1.5 .8 .6|rxx:Reliability of first test must range from 0.00 to 1.00"
    "second reliability above one|.9|2|.6|.9 2 .6|ryy:Reliability of second test must range from 0.00 to 1.00"
    "correlation below minus one|.9|.8|-1.5|.9 .8 -1.5|rxy:Correlation between tests must range from -1.00 to 1.00"
    "correlation of one|.9|.8|1|.9 .8 1|rxy:The reliability of the difference score is undefined when the correlation between tests is 1.00"
)

scenario_computations() {
    begin
    xdotool key space
    expect_calculator
    expect_bells "giving way to the calculator" 0

    local row name rxx ryy rxy held outcome screenshot_taken=no
    for row in "${computations[@]}"; do
        IFS='|' read -r name rxx ryy rxy held outcome <<<"$row"
        log "computation: $name"
        press_clear
        type_into "$rxx" "${rxx_field[@]}"
        type_into "$ryy" "${ryy_field[@]}"
        type_into "$rxy" "${rxy_field[@]}"
        local before_compute
        before_compute=$(event_lines)
        click_control "${compute_button[@]}"

        local expected_rxx expected_ryy expected_rxy
        read -r expected_rxx expected_ryy expected_rxy <<<"$held"
        outcome_shown() { result_shown || [[ -n $(maps_named Varrowen "$before_compute") ]]; }
        wait_until "a result or a message box after '$name'" outcome_shown
        if [[ $outcome != *:* ]]; then
            if ! result_shown; then
                read_message_box "$before_compute"
                fail "'$name' was refused with '$copied', expected the result $outcome"
            fi
            if [[ $screenshot_taken == no ]]; then
                import -silent -window "$calculator" "$output_dir/calculator-with-result.png"
                screenshot_taken=yes
                log "screenshot: $output_dir/calculator-with-result.png"
            fi
            read_field "the result" "${rd_field[@]}"
            expect_copied "result of '$name'" "$outcome"
            read_field "Rxx" "${rxx_field[@]}"
            expect_copied "Rxx of '$name'" "$expected_rxx"
            read_field "Ryy" "${ryy_field[@]}"
            expect_copied "Ryy of '$name'" "$expected_ryy"
            read_field "Rxy" "${rxy_field[@]}"
            expect_copied "Rxy of '$name'" "$expected_rxy"
        else
            local field=${outcome%%:*} message=${outcome#*:}
            read_message_box "$before_compute"
            expect_copied "message of '$name'" "$message"
            dismiss_message_box
            result_hidden || fail "a result shows after the refusal of '$name'"
            # The refusal puts the cursor into the entry to correct: a 7 typed now lands there.
            xdotool key 7
            local control typed controls
            for control in "$field" rxx ryy rxy; do
                typed=expected_$control
                typed=${!typed}
                [[ $typed == - ]] && typed=""
                [[ $control == "$field" ]] && typed="${typed}7"
                controls="${control}_field[@]"
                read_field "$control" "${!controls}"
                expect_copied "$control after the refusal of '$name' and a 7" "$typed"
            done
        fi
        expect_bells "'$name'" 0
    done

    log "Clear empties every entry and puts the cursor into the first"
    press_clear
    xdotool key 5
    copy_focused
    expect_copied "first entry after Clear and a 5" 5
    expect_empty_entry "second entry after Clear" "${ryy_field[@]}"
    expect_empty_entry "correlation after Clear" "${rxy_field[@]}"
    expect_bells "Clear" 0

    log "File > Exit by the keyboard"
    exit_from_file_menu
    expect_program_exit 0
}

# field | keys pressed in it, as xdotool names them | what the field then holds | bells
key_filter=(
    "letters|rxx|a 5 Z|5|2"
    "minus sign in a reliability|rxx|minus period 7|.7|1"
    "minus sign in the correlation|rxy|minus period 7|-.7|0"
    "blank, comma and plus|ryy|space period comma plus 3|.3|3"
    "Backspace|ryy|1 2 BackSpace 4|14|0"
    "keys that move nothing here|rxx|Up 8 Down Prior Next Insert F2|8|6"
    "shifted digits|rxy|4 exclam at numbersign|4|3"
    "digits of the keypad|rxx|KP_1 KP_Decimal KP_2|1.2|0"
)

scenario_key_filter() {
    begin
    local x y width height
    read -r x y width height < <(window_geometry "$splash")
    xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1
    expect_calculator
    expect_bells "giving way to the calculator" 0

    local row name field keys held bells
    for row in "${key_filter[@]}"; do
        IFS='|' read -r name field keys held bells <<<"$row"
        log "keys: $name"
        press_clear
        local control="${field}_field[@]"
        click_control "${!control}"
        expect_bells "Clear and a click" 0
        # shellcheck disable=SC2086 # one argument per key
        xdotool key --delay 30 $keys
        copy_focused
        expect_copied "$field after '$keys'" "$held"
        expect_bells "'$keys' in $field" "$bells"
    done

    log "Tab moves to the next entry without a bell"
    press_clear
    click_control "${rxx_field[@]}"
    xdotool key 6 Tab 9 Tab 3
    copy_focused
    expect_copied "correlation after 6 Tab 9 Tab 3" 3
    read_field "Rxx" "${rxx_field[@]}"
    expect_copied "first entry after 6 Tab 9 Tab 3" 6
    read_field "Ryy" "${ryy_field[@]}"
    expect_copied "second entry after 6 Tab 9 Tab 3" 9
    expect_bells "Tab" 0

    log "the editing shortcuts are no refused keys"
    click_control "${rxx_field[@]}"
    xdotool key ctrl+a ctrl+x ctrl+z ctrl+a ctrl+c ctrl+v
    copy_focused
    expect_copied "first entry after cut, undo and paste" 6
    expect_bells "editing shortcuts" 0

    log "a close request to the calculator ends the program"
    "$probe" close "$calculator"
    expect_program_exit 0
}

scenario_help() {
    begin
    xdotool key Return
    expect_calculator

    log "Help pressed twice opens one window"
    click_control "${help_button[@]}"
    help_mapped() { [[ -n $(maps_named "Pellmark Info") ]]; }
    wait_until "the help window" help_mapped
    local help
    help=$(maps_named "Pellmark Info")
    # A second press while the window is open, quick enough to make a double click of the two.
    click_control "${help_button[@]}"
    # Once a 5 typed into the calculator shows, the program has dealt with the second press.
    type_into 5 "${rxx_field[@]}"
    copy_focused
    expect_copied "first entry" 5
    expect_equal "help windows mapped" "$(maps_named "Pellmark Info" | wc -l)" 1
    expect_equal "help windows shown" \
        "$(xdotool search --onlyvisible --name '^Pellmark Info$' | wc -l)" 1
    is_viewable "$help" || fail "the help window is not shown"

    log "closing the help window leaves the calculator running"
    "$probe" close "$help"
    wait_until "the help window to close" is_gone "$help"
    type_into 6 "${ryy_field[@]}"
    copy_focused
    expect_copied "second entry" 6
    program_running || fail "the program ended with the help window"
    is_viewable "$calculator" || fail "the calculator closed with the help window"

    log "Help opens one window again"
    local before_reopening
    before_reopening=$(event_lines)
    click_control "${help_button[@]}"
    help_mapped_again() { [[ -n $(maps_named "Pellmark Info" "$before_reopening") ]]; }
    wait_until "the help window again" help_mapped_again
    type_into 7 "${rxy_field[@]}"
    copy_focused
    expect_copied "correlation" 7
    expect_equal "help windows shown" \
        "$(xdotool search --onlyvisible --name '^Pellmark Info$' | wc -l)" 1
    expect_bells "help" 0

    log "File > Exit with the help window open"
    exit_from_file_menu
    expect_program_exit 0
}

scenario_splash_by_itself() {
    begin
    local shown
    shown=$(now)
    log "waiting for the splash to give way by itself"
    expect_calculator
    local waited=$((($(now) - shown) / 1000))
    log "the splash gave way after ${waited} ms"
    ((waited >= 2000)) || fail "the splash gave way after ${waited} ms without any input"
    "$probe" close "$calculator"
    expect_program_exit 0
}

scenario_splash_close() {
    begin
    log "a close request to the splash gives way to the calculator"
    "$probe" close "$splash"
    expect_calculator
    program_running || fail "the program ended with the splash"
    exit_from_file_menu
    expect_program_exit 0
}

# Without a mouse click from start to end: the pointer is never used, and the keys go to the
# window with the keyboard focus.
scenario_keyboard() {
    begin
    xdotool key space
    expect_calculator
    expect_bells "giving way to the calculator" 0

    log "Return on empty entries: the first refusal, dismissed with Return"
    local before_compute
    before_compute=$(event_lines)
    xdotool key Return
    box_mapped() {
        message_box=$(maps_named Varrowen "$before_compute" | tail -n 1)
        [[ -n $message_box ]] && is_viewable "$message_box"
    }
    wait_until "a message box" box_mapped
    wait_until "the keyboard focus in the message box" has_focus "$message_box"
    # Tab from OK to the text, which the keyboard can select and copy.
    xdotool key Tab
    copy_focused "the text of the message box"
    expect_copied "refusal of empty entries" "Please enter the Reliability of the first test"
    dismiss_message_box

    log "typing, mending a slip with Home and Delete, Return"
    xdotool type --delay 20 -- "9.9"
    xdotool key Tab
    xdotool type --delay 20 -- ".8"
    xdotool key Tab
    xdotool type --delay 20 -- "-.6"
    xdotool key --delay 30 shift+Tab shift+Tab Home Delete Return
    wait_until "the result" result_shown
    xdotool key Tab
    copy_focused "the result"
    expect_copied "result of .9, .8 and -.6" ".9063"
    xdotool key shift+Tab
    copy_focused "the first entry"
    expect_copied "first entry after Home and Delete" ".9"
    expect_bells "typing, editing and computing" 0

    log "Escape clears"
    xdotool key Escape
    wait_until "the result to be hidden" -t 10 result_hidden
    xdotool key 5
    copy_focused "the first entry after Escape"
    expect_copied "first entry after Escape and a 5" 5

    log "F1 opens the help window"
    xdotool key F1
    help_mapped() { [[ -n $(maps_named "Pellmark Info") ]]; }
    wait_until "the help window" help_mapped
    expect_bells "Escape and F1" 0
    import -silent -window root "$output_dir/keyboard-help.png"
    "$probe" close "$calculator"
    expect_program_exit 0
}

# A private D-Bus session with an accessibility bus, which the program joins.
start_accessibility_bus() {
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/dbus.pid")
    dbus_pid=$(<"$work/dbus.pid")
    DBUS_SESSION_BUS_ADDRESS=$address
    export DBUS_SESSION_BUS_ADDRESS
    in_background /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/a11y.log" 2>&1
    a11y_bus_pid=$!
    a11y_bus_ready() {
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1
    }
    wait_until "the accessibility bus" a11y_bus_ready
    program_environment=(QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1)
    log "accessibility bus ready"
}

# What a screen reader finds and does, through AT-SPI.
scenario_screen_reader() {
    start_server
    start_accessibility_bus
    start_program
    expect_splash_first
    xdotool key space
    expect_calculator
    timeout 180 /usr/bin/python3 "$(dirname "$0")/screen_reader.py" Quorvel ||
        fail "the screen reader's view of the program"
    expect_bells "the screen reader's presses" 0
    "$probe" close "$calculator"
    expect_program_exit 0
}

declare -F "scenario_$scenario" >/dev/null || fail "no such scenario: $scenario"
"scenario_$scenario"
log "passed"
