#!/usr/bin/env bash
# Drives Quorvel.exe from the Windows packages under Wine, on an Xvfb server of its own, as a
# person would: keys and clicks through xdotool, results read back through the clipboard, bells
# heard through the server. Each scenario makes a fresh Wine prefix.
#
#   drive_wine.sh SCENARIO ZIP SETUP PROBE OUTPUT_DIR
#
# SCENARIO is one of the scenario_* functions below, without the prefix; ZIP and SETUP are the
# two packages; PROBE is the x11_probe helper built for the build machine; OUTPUT_DIR receives
# screenshots of every window and, on failure, the logs.
# shellcheck disable=SC2317 # the wait conditions are called through wait_until
# shellcheck source-path=SCRIPTDIR
set -Eeuo pipefail
shopt -s inherit_errexit

if (($# != 5)); then
    echo "usage: $0 SCENARIO ZIP SETUP PROBE OUTPUT_DIR" >&2
    exit 2
fi
scenario=$1
zip=$2
setup=$3
probe=$4
output_dir=$5
here=$(cd "$(dirname "$0")" && pwd)

# Wine is slower than a native program, and the machine may be busy with a build next door.
readonly patience=60

readonly content_height=500
# Controls, in content coordinates: x y width height.
readonly rxx_field=(112 190 80 22)
readonly ryy_field=(235 190 80 22)
readonly rxy_field=(358 190 80 22)
readonly rd_field=(235 265 80 22)
readonly compute_button=(20 442 106 38)
readonly clear_button=(424 441 106 39)
readonly help_button=(235 410 72 70)
readonly logo=(6 1 65 65)

mkdir -p "$output_dir"
rm -f "$output_dir/$scenario-failure.png"
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-wine.XXXXXX")
# shellcheck source=../e2e/x11_session.sh
source "$here/../e2e/x11_session.sh"
# shellcheck source=wine.sh
source "$here/wine.sh"
export WINEPREFIX=$work/wine
export LANG=C.UTF-8 LC_ALL=C.UTF-8

cleanup() {
    local status=$?
    trap - ERR
    set +e
    if ((status != 0)); then
        echo "---- X events and bells seen ----" >&2
        cat "$events" >&2 2>/dev/null
        echo "---- program output ----" >&2
        cat "$work/program.log" >&2 2>/dev/null
        if [[ -n ${DISPLAY:-} && -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
            import -silent -window root "$output_dir/$scenario-failure.png" 2>/dev/null &&
                echo "screen at the failure: $output_dir/$scenario-failure.png" >&2
        fi
    fi
    [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
    [[ -d $WINEPREFIX ]] && timeout 30 wineserver -k 2>/dev/null
    stop_server
    wait 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
trap 'echo "FAIL [$scenario]: \"$BASH_COMMAND\" failed (status $?), line $LINENO" >&2' ERR

# ---------------------------------------------------------------------------------------------
# Wine and the program

# The zip unpacked where a person might: a folder of their own whose name is not ASCII. Sets
# `folder` (the build machine's path) and `program` (the path Windows programs see).
unpack_zip() {
    [[ -f $zip ]] || fail "$zip is missing: make the packages first (scripts/windows.sh)"
    local user_dir
    user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
    [[ -n $user_dir ]] || fail "the Wine prefix has no user folder"
    # Not Documents: Wine may link that to the build machine's own.
    local parent="$user_dir/Prüfung Ωμέγα 統計"
    mkdir -p "$parent"
    unzip -q "$zip" -d "$parent"
    folder=$parent/$(basename "$zip" .zip)
    [[ -f $folder/Quorvel.exe ]] || fail "no Quorvel.exe in $folder"
    program="C:\\users\\$(basename "$user_dir")\\Prüfung Ωμέγα 統計\\$(basename "$zip" .zip)\\Quorvel.exe"
}

start_program() { # windows path [argument...]
    # Qt's own warnings go to the output, and it says which DPI awareness it found.
    # (Wine hands WINEQT_* variables on as QT_*; see wine.sh.)
    in_background env -u WINEQT_QPA_PLATFORM -u WINEQT_PLUGIN_PATH -u WINEQT_QPA_PLATFORM_PLUGIN_PATH \
        WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_LOGGING_RULES="qt.qpa.windows.debug=true" \
        wine "$@" >"$work/program.log" 2>&1
    program_pid=$!
    program_may_end=no
    log "program started (pid $program_pid): $1"
}

expect_program_exit() { # code
    program_may_end=yes
    wait_until "the program to end" eval '! program_running'
    local status=0
    wait "$program_pid" || status=$?
    program_pid=""
    expect_equal "exit code" "$status" "$1"
    log "the program ended with exit code $status"
}

# Per-monitor DPI awareness, and no warning of Qt's about it. On Windows 10 and later the
# manifest has made the process per-monitor (v2) aware before Qt starts, so Qt's own request is
# refused as already settled and Qt says nothing. Wine 8 knows neither the v2 context (Qt's
# request fails as an invalid parameter, and Qt falls back to per-monitor awareness) nor
# EnableNonClientDpiScaling: those two warnings name what Wine lacks and are let through; any
# other warning about DPI is not.
expect_dpi_awareness() {
    grep -q "DpiAwareness: DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2\|effective process DPI awareness= 2" \
        "$work/program.log" ||
        fail "the program is not per-monitor DPI aware: $(grep -i dpi "$work/program.log")"
    local warnings
    warnings=$(grep -i "dpi" "$work/program.log" | grep -v "^qt.qpa.windows: \(setProcessDpi\|DpiAwareness\)" |
        grep -v "SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) failed: COM error 0x57 " |
        grep -v "^EnableNonClientDpiScaling() failed for HWND .* (120) (Call not implemented.)" || true)
    [[ -z $warnings ]] || fail "Qt warned about DPI awareness: $warnings"
    if grep -q "COM error 0x57" "$work/program.log"; then
        log "per-monitor DPI aware; Wine lacks the v2 context, which Qt reported"
    fi
}

screenshot() { # window name
    import -silent -window "$1" "$output_dir/$2.png"
    log "screenshot: $output_dir/$2.png"
}

# ---------------------------------------------------------------------------------------------
# The windows of the program

splash=""
calculator=""
content_x=0
content_y=0

expect_splash_first() {
    splash_mapped() { [[ -n $(mapped_windows) ]]; }
    wait_until "the first window" splash_mapped
    local id width height name
    read -r id width height name < <(mapped_windows | head -n 1)
    expect_equal "size of the first window" "${width}x$height" "447x218"
    splash=$id
    # Mapped before it is drawn: wait for its white ground.
    splash_drawn() {
        awk -v b="$(import -silent -window "$splash" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)" \
            'BEGIN { exit !(b > 0.5) }'
    }
    wait_until "the splash to be drawn" splash_drawn
    # Qt on Windows gives a window without a title the application's name as its caption.
    log "the splash $splash is the first window (caption '$name')"
}

expect_calculator() {
    calculator_mapped() { [[ -n $(maps_named Varrowen) ]]; }
    wait_until "the calculator window" calculator_mapped
    calculator=$(maps_named Varrowen | head -n 1)
    wait_until "the calculator to show" is_viewable "$calculator"
    local x y width height
    read -r x y width height < <(window_geometry "$calculator")
    expect_equal "width of the calculator" "$width" 550
    ((height > content_height && height < content_height + 60)) ||
        fail "height of the calculator is $height: expected the content and a menu bar"
    content_x=$x
    content_y=$((y + height - content_height))
    wait_until "the splash to be gone" is_gone "$splash"
    log "the calculator $calculator is at $x,$y, its content at $content_x,$content_y"
}

click_control() { # x y width height (content coordinates)
    xdotool mousemove $((content_x + $1 + $3 / 2)) $((content_y + $2 + $4 / 2)) click 1
}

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
    [[ -z $text ]] || xdotool type --delay 30 -- "$text"
}

# Mean brightness (0 to 1) of a control's area on the screen.
brightness() { # control...
    import -silent -window root -crop "$3x$4+$((content_x + $1))+$((content_y + $2))" \
        -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null
}
result_shown() { awk -v b="$(brightness "${rd_field[@]}")" 'BEGIN { exit !(b < 0.98) }'; }
result_hidden() { awk -v b="$(brightness "${rd_field[@]}")" 'BEGIN { exit !(b > 0.999) }'; }

# Share (0 to 1) of pure magenta in an area of the screen: x y width height.
magenta_share() {
    import -silent -window root -crop "$3x$4+$1+$2" png:- |
        convert - -fx '(r > 0.95 && g < 0.05 && b > 0.95) ? 1 : 0' -format '%[fx:mean]' info:
}

press_clear() {
    click_control "${clear_button[@]}"
    wait_until "the result to be hidden" result_hidden
}

# A message box over the calculator, mapped after the given line of the events; its text is
# read as Windows offers it, with Ctrl+C: title, text and buttons between lines of dashes.
message_box=""
read_message_box() { # line
    local from=$1
    box_mapped() {
        message_box=$(maps_named Varrowen "$from" | tail -n 1)
        [[ -n $message_box ]] && is_viewable "$message_box"
    }
    wait_until "a message box" box_mapped
    copy_focused "the message box" ctrl+c
    message_title=$(sed -n 2p <<<"$copied" | tr -d '\r')
    message_text=$(sed -n 4p <<<"$copied" | tr -d '\r')
}

dismiss_message_box() {
    xdotool key Return
    wait_until "the message box to go" is_gone "$message_box"
}

exit_from_file_menu() {
    local before_menu
    before_menu=$(event_lines)
    xdotool key alt+f
    menu_open() { awk -v from="$before_menu" 'NR > from && /^map .* override/ { found = 1 }
        END { exit !found }' "$events"; }
    wait_until "the File menu" menu_open
    xdotool key x
}

# ---------------------------------------------------------------------------------------------
# Scenarios

# Rxx | Ryy | Rxy | the result, or the refusal's field and text
computations=(
    "worked example|.9|.8|.6|.6250"
    "negative correlation|.9|.8|-.6|.9063"
    "high reliabilities|.95|.92|.65|.8143"
    "first reliability missing||.8|.6|rxx:Please enter the Reliability of the first test"
    "second reliability above one|.9|2|.6|ryy:Reliability of second test must range from 0.00 to 1.00"
    "correlation of one|.9|.8|1|rxy:The reliability of the difference score is undefined when the correlation between tests is 1.00"
)

scenario_zip_computations() {
    wine_prefix_ready
    unpack_zip
    start_server
    start_program "$program"
    expect_splash_first
    screenshot "$splash" windows-splash
    xdotool key space
    expect_calculator
    screenshot "$calculator" windows-calculator

    local row name rxx ryy rxy outcome shot=no
    for row in "${computations[@]}"; do
        IFS='|' read -r name rxx ryy rxy outcome <<<"$row"
        log "computation: $name"
        press_clear
        type_into "$rxx" "${rxx_field[@]}"
        type_into "$ryy" "${ryy_field[@]}"
        type_into "$rxy" "${rxy_field[@]}"
        local before_compute
        before_compute=$(event_lines)
        click_control "${compute_button[@]}"
        outcome_shown() { result_shown || [[ -n $(maps_named Varrowen "$before_compute") ]]; }
        wait_until "a result or a message box after '$name'" outcome_shown
        if [[ $outcome != *:* ]]; then
            if ! result_shown; then
                read_message_box "$before_compute"
                fail "'$name' was refused with '$message_text', expected the result $outcome"
            fi
            [[ $shot == yes ]] || { screenshot "$calculator" windows-calculator-with-result; shot=yes; }
            read_field "the result" "${rd_field[@]}"
            expect_copied "result of '$name'" "$outcome"
        else
            local field=${outcome%%:*} message=${outcome#*:}
            read_message_box "$before_compute"
            [[ $name != "first reliability missing" ]] || screenshot "$message_box" windows-message-box
            expect_equal "title of the message box of '$name'" "$message_title" Varrowen
            expect_equal "message of '$name'" "$message_text" "$message"
            dismiss_message_box
            # The refusal puts the cursor into the entry to correct: a 7 typed now lands there.
            xdotool key 7
            copy_focused "the entry to correct"
            local typed
            case $field in rxx) typed=$rxx ;; ryy) typed=$ryy ;; rxy) typed=$rxy ;; esac
            expect_copied "$field after the refusal of '$name' and a 7" "${typed}7"
        fi
    done

    log "the help window, closed again"
    local before_help help
    before_help=$(event_lines)
    click_control "${help_button[@]}"
    help_mapped() { help=$(maps_named "Pellmark Info" "$before_help") && [[ -n $help ]]; }
    wait_until "the help window" help_mapped
    wait_until "the help window to show" is_viewable "$help"
    help_drawn() {
        awk -v b="$(import -silent -window "$help" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)" \
            'BEGIN { exit !(b > 0.5) }'
    }
    wait_until "the help window to be drawn" help_drawn
    screenshot "$help" windows-help
    "$probe" close "$help"
    wait_until "the help window to close" is_gone "$help"

    log "File > Exit by the keyboard"
    exit_from_file_menu
    expect_program_exit 0
    expect_dpi_awareness
}

# The pictures come from the program's folder: with two of them replaced by plain magenta ones
# of the same size, magenta shows where they are drawn. A refused key leaves its entry as it was
# and sounds the system's beep.
scenario_zip_key_filter() {
    wine_prefix_ready
    unpack_zip
    local picture size
    for picture in ImageSmall ImageSmall@2x ImageSmaller ImageSmaller@2x; do
        size=$(identify -format '%wx%h' "$folder/$picture.png")
        convert -size "$size" xc:magenta "PNG32:$folder/$picture.png"
    done
    start_server
    start_program "$program"
    expect_splash_first
    local x y width height share
    read -r x y width height < <(window_geometry "$splash")
    # The splash's picture, at 20,37 in the splash, 133 x 129.
    share=$(magenta_share $((x + 20)) $((y + 37)) 133 129)
    awk -v s="$share" 'BEGIN { exit !(s > 0.5) }' ||
        fail "the splash's picture is $share magenta: not the picture of the program's folder"
    screenshot "$splash" windows-splash-folder-picture
    xdotool mousemove $((x + width / 2)) $((y + height / 2)) click 1
    expect_calculator
    share=$(magenta_share $((content_x + logo[0])) $((content_y + logo[1])) "${logo[2]}" "${logo[3]}")
    awk -v s="$share" 'BEGIN { exit !(s > 0.5) }' ||
        fail "the logo shows $share magenta: not the picture of the program's folder"
    expect_bells "giving way to the calculator" 0

    log "a refused key leaves the entry as it was, with a beep"
    press_clear
    type_into 5 "${rxx_field[@]}"
    xdotool key --delay 30 a Z
    copy_focused "the first entry"
    expect_copied "first entry after 5 a Z" 5
    expect_bells "a and Z" 2

    log "a minus sign is taken in the correlation only"
    type_into "" "${ryy_field[@]}"
    xdotool key --delay 30 minus period 7
    copy_focused "the second entry"
    expect_copied "second entry after - . 7" .7
    expect_bells "a minus sign in a reliability" 1
    type_into "" "${rxy_field[@]}"
    xdotool key --delay 30 minus period 7
    copy_focused "the correlation"
    expect_copied "correlation after - . 7" -.7
    expect_bells "a minus sign in the correlation" 0

    log "a close request to the calculator ends the program"
    "$probe" close "$calculator"
    expect_program_exit 0
}

reg_value() { # key value
    wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print }'
}

scenario_installer() {
    [[ -f $setup ]] || fail "$setup is missing: make the packages first (scripts/windows.sh)"
    wine_prefix_ready
    local installed="$WINEPREFIX/drive_c/Program Files/Quorvel"
    local menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quorvel"
    local key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvel'

    log "silent install"
    timeout 300 wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
    timeout 60 wineserver -w
    # The zip's files, each of the same size (the time stamps in the executables' headers may
    # differ), and the uninstaller.
    [[ -f $installed/Uninstall.exe ]] || fail "no uninstaller in $installed: $(ls "$installed" 2>&1)"
    listing() { find "$1" -type f ! -name Uninstall.exe -printf '%P %s\n' | sort; }
    mkdir "$work/unzipped"
    unzip -q "$zip" -d "$work/unzipped"
    diff <(listing "$work/unzipped/$(basename "$zip" .zip)") <(listing "$installed") ||
        fail "the installed files are not the zip's"
    [[ -f $menu/Quorvel.lnk ]] || fail "no Start-menu shortcut: $(ls -R "$WINEPREFIX/drive_c/ProgramData" 2>&1 | head -20)"
    expect_equal "DisplayName" "$(reg_value "$key" DisplayName)" "Quorvel 4.0"
    expect_equal "DisplayVersion" "$(reg_value "$key" DisplayVersion)" "4.0"
    expect_equal "Publisher" "$(reg_value "$key" Publisher)" "The Quorvel team"
    expect_equal "DisplayIcon" "$(reg_value "$key" DisplayIcon)" 'C:\Program Files\Quorvel\Quorvel.exe'
    expect_equal "UninstallString" "$(reg_value "$key" UninstallString)" '"C:\Program Files\Quorvel\Uninstall.exe"'

    log "the installed program starts"
    start_server
    start_program 'C:\Program Files\Quorvel\Quorvel.exe'
    expect_splash_first
    screenshot "$splash" windows-installed-splash
    "$probe" close "$splash"
    expect_calculator
    "$probe" close "$calculator"
    expect_program_exit 0
    timeout 60 wineserver -w

    log "silent uninstall"
    # The uninstaller copies itself away and runs from there, so wait for what it removes.
    timeout 120 wine "$installed/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
        fail "the uninstaller failed: $(cat "$work/uninstall.log")"
    removed() { [[ ! -e $installed && ! -e $menu ]]; }
    wait_until "the uninstaller to remove the program and its shortcut" removed
    timeout 60 wineserver -w
    [[ -z $(reg_value "$key" DisplayName) ]] || fail "the uninstall entry is still there"
}

declare -F "scenario_$scenario" >/dev/null || fail "no such scenario: $scenario"
"scenario_$scenario"
log "passed"
