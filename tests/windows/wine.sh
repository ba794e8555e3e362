# Shared by the scripts that run Windows programs under Wine; source it.

# Quiet, and without the offers to download Wine's .NET and browser engine, which would wait
# for someone to answer them.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Wine keeps the build machine's QT_* variables from Windows programs, and hands on WINEQT_*
# ones under their names without the WINE: so the QT_* settings go on that way.
pass_qt_environment() {
    local name
    for name in ${!QT_@}; do
        export "WINE$name=${!name}"
    done
}

# Makes the Wine prefix $WINEPREFIX ready, once, however many callers ask for it at a time.
wine_prefix_ready() {
    [[ -n ${WINEPREFIX:-} ]] || { echo "wine_prefix_ready: no WINEPREFIX" >&2; return 1; }
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [[ ! -f $WINEPREFIX/.quorvel-ready ]]; then
            rm -rf "$WINEPREFIX"
            # wineboot returns once the prefix is made; without a display it shows nothing.
            timeout 300 env -u DISPLAY -u WAYLAND_DISPLAY wine wineboot -i >"$WINEPREFIX.log" 2>&1 ||
                { echo "wineboot failed:" >&2; cat "$WINEPREFIX.log" >&2; exit 1; }
            timeout 60 wineserver -w
            touch "$WINEPREFIX/.quorvel-ready"
        fi
    ) 9>"$WINEPREFIX.lock"
}

# A folder of the build machine as Windows programs under Wine see it: drive Z: is its root.
windows_path() { # folder
    local path=${1//\//\\}
    printf 'Z:%s' "$path"
}
