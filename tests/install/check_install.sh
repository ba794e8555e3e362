#!/usr/bin/env bash
# Checks of the Linux installation, run by CTest (tests/install/CMakeLists.txt sets the QUORVEL_*
# variables):
#
#   check_install.sh metadata   the desktop entry and the AppStream metadata
#   check_install.sh tree       cmake --install into a temporary DESTDIR, then the installed
#                               program is started and must read its pictures from there
#   check_install.sh package    the Debian package made by CPack, checked by lintian as well
#
# Every check says "ok:" or "FAIL:"; the run fails when any check failed. The temporary folder
# is kept after a failure, for a look at what was installed.
set -euo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
expect_equal() {  # <what> <actual> <expected>
  if [[ "$2" == "$3" ]]; then pass "$1 is '$3'"; else fail "$1 is '$2', expected '$3'"; fi
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-install.XXXXXX")
program_pid=""
finish() {
  if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
    kill -KILL "$program_pid" 2>/dev/null || true
  fi
  if ((failures)); then
    echo "$failures check(s) failed; the files are kept in $work" >&2
  else
    rm -rf "$work"
  fi
}
trap finish EXIT

read -r -a pictures <<<"$QUORVEL_PICTURES"

# shellcheck disable=SC2001  # one sed bracket expression is clearer than a parameter expansion
regex_quote() { sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$1"; }

# Icon sizes as the build drew them, e.g. "16x16": the installed icons must follow the drawn
# ones, however many there are.
icon_sizes() {
  (cd "$QUORVEL_HICOLOR_DIR" && find . -path '*/apps/quorvel.png' | cut -d/ -f2 | sort)
}

# Every file and link an install under the prefix /usr must give, relative to the root.
expected_files() {
  {
    echo "usr/$QUORVEL_BINDIR/$QUORVEL_COMMAND"
    echo "usr/$QUORVEL_APPDIR/$QUORVEL_EXECUTABLE"
    for picture in "${pictures[@]}"; do echo "usr/$QUORVEL_APPDIR/$picture"; done
    echo "usr/$QUORVEL_DATADIR/applications/$QUORVEL_APP_ID.desktop"
    echo "usr/$QUORVEL_DATADIR/metainfo/$QUORVEL_APP_ID.metainfo.xml"
    for size in $(icon_sizes); do
      echo "usr/$QUORVEL_DATADIR/icons/hicolor/$size/apps/$QUORVEL_APP_ID.png"
    done
    echo "usr/$QUORVEL_DOCDIR/copyright"
    echo "usr/$QUORVEL_DOCDIR/changelog.gz"
    echo "usr/$QUORVEL_MANDIR/man1/$QUORVEL_COMMAND.1.gz"
  } | sort
}

# Names of the other programs the build makes (test suites, the picture generator): none of
# them may be installed.
other_programs() {
  local dir dirs
  IFS=: read -r -a dirs <<<"$QUORVEL_BUILT_PROGRAM_DIRS"
  for dir in "${dirs[@]}"; do
    find "$dir" -maxdepth 1 -type f -perm -u+x ! -name "$QUORVEL_EXECUTABLE" -printf '%f\n'
  done | sort -u
}

# <what> <listing of installed paths>: the listing holds exactly the expected files, no picture
# in the binary folder and none of the other programs.
check_file_list() {
  local what=$1 listing=$2
  local difference
  if difference=$(diff -u <(expected_files) <(sort <<<"$listing")); then
    pass "$what holds exactly the program, its pictures, the metadata and the icons"
  else
    fail "$what does not hold the expected files (- missing, + unexpected):"$'\n'"$difference"
  fi
  if grep -E "^usr/$QUORVEL_BINDIR/.*\.png$" <<<"$listing" >&2; then
    fail "$what has pictures in the binary folder"
  else
    pass "$what has no picture in usr/$QUORVEL_BINDIR"
  fi
  local program found=""
  for program in $(other_programs); do
    if grep -E "(^|/)$(regex_quote "$program")$" <<<"$listing" >&2; then found+=" $program"; fi
  done
  if [[ -n "$found" ]]; then
    fail "$what installs programs that are not Quorvel:$found"
  else
    pass "$what installs none of the $(other_programs | wc -l) other programs of the build"
  fi
}

# <root>: the installed files under <root>/usr are the ones the build made and the ones checked
# by "metadata", and the command leads to the executable.
check_installed_files() {
  local root=$1
  local link="$root/usr/$QUORVEL_BINDIR/$QUORVEL_COMMAND"
  local executable="$root/usr/$QUORVEL_APPDIR/$QUORVEL_EXECUTABLE"
  local target
  target=$(readlink "$link" || true)
  expect_equal "the link usr/$QUORVEL_BINDIR/$QUORVEL_COMMAND" "$target" \
    "$(realpath -m --relative-to="$root/usr/$QUORVEL_BINDIR" "$executable")"
  expect_equal "where the link leads" "$(readlink -f "$link")" "$(readlink -f "$executable")"

  local kind
  kind=$(file -b "$executable")
  if [[ "$kind" == ELF*executable* && -x "$executable" ]]; then
    pass "the program is an ELF executable"
  else
    fail "the program is '$kind'"
  fi
  if readelf -d "$executable" | grep -E 'R(UN)?PATH'; then
    fail "the installed program searches for libraries in folders of its own"
  else
    pass "the installed program has no RPATH or RUNPATH"
  fi

  local picture
  for picture in "${pictures[@]}"; do
    local installed="$root/usr/$QUORVEL_APPDIR/$picture"
    if cmp -s "$installed" "$QUORVEL_PICTURE_DIR/$picture" &&
      [[ $(file -b "$installed") == "PNG image data"* ]]; then
      pass "$picture is the picture the build drew"
    else
      fail "$picture is not the picture the build drew"
    fi
  done

  local size
  for size in $(icon_sizes); do
    local icon="$root/usr/$QUORVEL_DATADIR/icons/hicolor/$size/apps/$QUORVEL_APP_ID.png"
    kind=$(file -b "$icon" 2>&1 || true)
    if [[ "$kind" == "PNG image data, ${size/x/ x }, "* ]] &&
      cmp -s "$icon" "$QUORVEL_HICOLOR_DIR/$size/apps/quorvel.png"; then
      pass "the $size icon is a $size picture"
    else
      fail "the $size icon is '$kind'"
    fi
  done

  check_documents "$root"

  local name file
  for name in "applications/$QUORVEL_APP_ID.desktop:$QUORVEL_DESKTOP_FILE" \
    "metainfo/$QUORVEL_APP_ID.metainfo.xml:$QUORVEL_METAINFO_FILE"; do
    file=${name#*:}
    name=${name%%:*}
    if cmp -s "$root/usr/$QUORVEL_DATADIR/$name" "$file"; then
      pass "share/$name is the checked file"
    else
      fail "share/$name differs from $file"
    fi
  done
}

# <what> <file>: a file made by gzip -9n, as Debian wants it: the best compression, and neither the
# original name nor a time stamp inside.
check_gzip() {
  local what=$1 file=$2 kind
  kind=$(file -b "$file")
  if gzip -t "$file" 2>/dev/null && [[ "$kind" == "gzip compressed data, max compression, "* &&
    "$kind" != *"was \""* && "$kind" != *"last modified"* ]]; then
    pass "$what is compressed with gzip -9n"
  else
    fail "$what is '$kind'"
  fi
}

# <root>: the copyright file, the changelog and the manual page under <root>/usr are the ones the
# build made, and read as what they are.
check_documents() {
  local root=$1
  local doc="$root/usr/$QUORVEL_DOCDIR"
  local manual="$root/usr/$QUORVEL_MANDIR/man1/$QUORVEL_COMMAND.1.gz"
  if cmp -s "$doc/copyright" "$QUORVEL_COPYRIGHT_FILE" &&
    [[ $(head -n 1 "$doc/copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]]; then
    pass "the copyright file is the machine-readable one of the sources"
  else
    fail "the copyright file is not the machine-readable one of the sources"
  fi

  local name
  for name in "$doc/changelog.gz:changelog.gz" "$manual:$QUORVEL_COMMAND.1.gz"; do
    if cmp -s "${name%%:*}" "$QUORVEL_DOC_BUILD_DIR/${name#*:}"; then
      pass "${name#*:} is the one the build made"
    else
      fail "${name#*:} is not the one the build made"
    fi
    check_gzip "${name#*:}" "${name%%:*}"
  done

  gzip -dc "$doc/changelog.gz" >"$work/changelog"
  expect_equal "the changelog's package" "$(dpkg-parsechangelog -l "$work/changelog" -S Source)" \
    "$QUORVEL_COMMAND"
  expect_equal "the changelog's latest version" \
    "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" "$QUORVEL_VERSION"

  # As man shows it to a reader, with every complaint of groff.
  local page complaints
  page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manual" 2>"$work/man.log") || true
  complaints=$(cat "$work/man.log")
  if [[ -z "$complaints" && -n "$page" ]]; then
    pass "man shows the manual page with no warning"
  else
    fail "man complains about the manual page:"$'\n'"$complaints"
  fi
  expect_equal "the manual page's summary" "$(lexgrog "$manual" | sed 's/^[^:]*: "\(.*\)"$/\1/')" \
    "$QUORVEL_COMMAND - calculator for the reliability of a difference score"
  local topic
  for topic in "Rd = (0.5 * (Rxx + Ryy) - Rxy) / (1 - Rxy)" "KEYS" "Ctrl+V" "Tab" \
    "Score Difference" "Ctrl+Shift+D" "classical test theory" \
    "Reliable Change" "Ctrl+Shift+R" "test-retest over a similar interval" \
    "Profile" "Ctrl+Shift+P" "quorvel-battery" \
    "Single Case" "Ctrl+Shift+C" "Crawford and Howell's t" \
    "/usr/$QUORVEL_APPDIR/" "reads its pictures from the folder its executable is in"; do
    # Joined into one line, since man fills paragraphs at its own width.
    if tr -s ' \n' ' ' <<<"$page" | grep -qF -- "$topic"; then
      pass "the manual page tells of '$topic'"
    else
      fail "the manual page does not tell of '$topic'"
    fi
  done
}

# ---- metadata ----------------------------------------------------------------------------------

desktop_value() {  # <key>: its value in the [Desktop Entry] group
  sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$1"'=//p}' "$QUORVEL_DESKTOP_FILE"
}

metainfo_text() {  # <element>: the text of a one-line element
  sed -n 's|.*<'"$1"'\( [^>]*\)\{0,1\}>\([^<]*\)</'"$1"'>.*|\2|p' "$QUORVEL_METAINFO_FILE"
}

check_metadata() {
  local output status
  status=0
  output=$(desktop-file-validate "$QUORVEL_DESKTOP_FILE" 2>&1) || status=$?
  [[ -n "$output" ]] && echo "$output"
  if ((status == 0)) && ! grep -qE '(error|warning):' <<<"$output"; then
    pass "desktop-file-validate accepts the desktop entry with no warning"
  else
    fail "desktop-file-validate refuses the desktop entry (exit $status)"
  fi

  status=0
  output=$(appstreamcli validate --no-net --pedantic --explain "$QUORVEL_METAINFO_FILE" 2>&1) ||
    status=$?
  echo "$output"
  if ((status == 0)) && ! grep -qE '^[EW]: ' <<<"$output"; then
    pass "appstreamcli accepts the metadata with no error or warning"
  else
    fail "appstreamcli refuses the metadata (exit $status)"
  fi

  # What the entries must agree on with each other and with the install rules.
  local id=$QUORVEL_APP_ID
  local cases=(
    "desktop Type|$(desktop_value Type)|Application"
    "desktop Name|$(desktop_value Name)|Quorvel"
    "desktop Exec|$(desktop_value Exec)|$QUORVEL_COMMAND"
    "desktop Icon|$(desktop_value Icon)|$id"
    "desktop Terminal|$(desktop_value Terminal)|false"
    "desktop file name|$(basename "$QUORVEL_DESKTOP_FILE")|$id.desktop"
    "metainfo file name|$(basename "$QUORVEL_METAINFO_FILE")|$id.metainfo.xml"
    "metainfo id|$(metainfo_text id)|$id"
    "metainfo launchable|$(metainfo_text launchable)|$id.desktop"
    "metainfo binary|$(metainfo_text binary)|$QUORVEL_COMMAND"
    "metainfo homepage|$(metainfo_text url)|$QUORVEL_HOMEPAGE"
    "metainfo name|$(metainfo_text name)|Quorvel"
    "metainfo developer|$(metainfo_text developer_name)|The Quorvel team"
    "metainfo metadata licence|$(metainfo_text metadata_license)|CC0-1.0"
    "metainfo release|$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$QUORVEL_METAINFO_FILE")|$QUORVEL_SHORT_VERSION"
    "metainfo component type|$(sed -n 's/.*<component type="\([^"]*\)".*/\1/p' "$QUORVEL_METAINFO_FILE")|desktop-application"
  )
  local entry what actual expected
  for entry in "${cases[@]}"; do
    IFS='|' read -r what actual expected <<<"$entry"
    expect_equal "$what" "$actual" "$expected"
  done
}

# ---- tree --------------------------------------------------------------------------------------

# Ends the started program: politely, then for good after ten seconds.
stop_program() {
  kill -TERM "$program_pid" 2>/dev/null || true
  local tries=0
  while kill -0 "$program_pid" 2>/dev/null && ((tries++ < 100)); do sleep 0.1; done
  kill -KILL "$program_pid" 2>/dev/null || true
  program_pid=""
}

opened() {  # <log> <file>: whether the log <log> shows <file> opened
  grep -qE "^openat\(.*\"$(regex_quote "$2")\", .*\) = [0-9]+$" "$1"
}

tried() {  # <log> <file>: whether the log <log> shows a look for <file>, found or not
  grep -qE "^(openat|access)\(.*\"$(regex_quote "$2")\", .*\) = " "$1"
}

# Waits until the program, the process <pid>, has looked for every picture in <folder>,
# according to the log <log>; at most <seconds>.
wait_for_pictures() {
  local log=$1 folder=$2 pid=$3 seconds=$4
  local deadline=$((SECONDS + seconds)) picture missing
  while ((SECONDS < deadline)); do
    missing=0
    for picture in "${pictures[@]}"; do
      tried "$log" "$folder/$picture" || missing=$((missing + 1))
    done
    ((missing == 0)) && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

check_tree() {
  local root="$work/root"
  echo "Installing into DESTDIR=$root with the prefix /usr"
  if ! DESTDIR="$root" cmake --install "$QUORVEL_BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    fail "cmake --install failed"
    return
  fi
  echo "Installed tree:"
  (cd "$root" && find . -printf '%M %p %l\n' | sort -k2)

  check_file_list "the installed tree" "$(cd "$root" && find . ! -type d -printf '%P\n')"
  check_installed_files "$root"

  # Start the installed program through the command in the binary folder, with the file opens
  # and existence checks of its main thread, where pictures are read, traced. sh writes its pid
  # and becomes the program, so that the program itself can be stopped afterwards. At twice the
  # scale, so that it needs the twice-size pictures too, which it reads only then.
  local folder="$root/usr/$QUORVEL_APPDIR"
  local log="$work/files.log" pid_file="$work/pid"
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  # shellcheck disable=SC2016  # $$ and $@ are the inner sh's
  env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 \
    strace -qq -e trace=openat,access -o "$log" \
    sh -c 'echo $$ >"$0"; exec "$@"' "$pid_file" "$root/usr/$QUORVEL_BINDIR/$QUORVEL_COMMAND" \
    >"$work/program.log" 2>&1 &
  local tracer=$!
  local tries=0
  until [[ -s "$pid_file" ]] || ((tries++ > 100)); do sleep 0.1; done
  program_pid=$(cat "$pid_file" 2>/dev/null || true)
  if [[ -z "$program_pid" ]]; then
    fail "the program was not started:"$'\n'"$(cat "$work/program.log")"
    return
  fi
  # sh becomes the program at once; the running file is the installed one, not the build's.
  local expected_exe running_exe
  expected_exe=$(readlink -f "$folder/$QUORVEL_EXECUTABLE")
  tries=0
  until running_exe=$(readlink "/proc/$program_pid/exe" || true)
    [[ "$running_exe" == "$expected_exe" ]] || ((tries++ > 100)); do sleep 0.1; done
  expect_equal "the running program" "$running_exe" "$expected_exe"

  # The splash window reads the first picture at once, the calculator window the others when the
  # splash gives way after a few seconds.
  local found=yes
  wait_for_pictures "$log" "$folder" "$program_pid" 60 || found=no
  if kill -0 "$program_pid" 2>/dev/null; then
    pass "the program is running"
  else
    fail "the program stopped early:"$'\n'"$(cat "$work/program.log")"
  fi
  stop_program
  wait "$tracer" || true

  local picture
  for picture in "${pictures[@]}"; do
    if opened "$log" "$folder/$picture"; then
      pass "the program read $picture from usr/$QUORVEL_APPDIR"
    else
      fail "the program did not read $picture from usr/$QUORVEL_APPDIR:"$'\n'"$(grep -F "$picture" "$log" || echo '  no attempt')"
    fi
  done
  [[ $found == yes ]] || fail "the program did not look for all its pictures within 60 seconds"
  # One of its pictures looked for elsewhere, or any picture looked for in its folder in vain,
  # would be a picture the install misses.
  local names="" stray
  for picture in "${pictures[@]}"; do names+="${names:+|}$(regex_quote "$picture")"; done
  stray=$(grep -E "/($names)\", |^(openat|access)\(.*\"$(regex_quote "$folder")/[^/\"]+\.png\", .*\) = -1 " "$log" |
    grep -vE "\"$(regex_quote "$folder")/[^/\"]+\", .*\) = [0-9]+$" || true)
  if [[ -n "$stray" ]]; then
    fail "the program looked for pictures it did not find in usr/$QUORVEL_APPDIR:"$'\n'"$stray"
  else
    pass "every picture the program looked for was in usr/$QUORVEL_APPDIR"
  fi
}

# ---- package -----------------------------------------------------------------------------------

check_package() {
  if ! cpack -G DEB -B "$work/out" --config "$QUORVEL_CPACK_CONFIG" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack -G DEB failed"
    return
  fi
  local debs
  mapfile -t debs < <(find "$work/out" -maxdepth 1 -name '*.deb')
  expect_equal "the number of packages" "${#debs[@]}" 1
  local deb=${debs[0]:-}
  if [[ ! -f "$deb" ]]; then
    fail "cpack made no package"
    return
  fi
  echo "Package $(basename "$deb"):"
  dpkg-deb -I "$deb"
  dpkg-deb -c "$deb"

  local cases=(
    "Package|quorvel"
    "Version|$QUORVEL_VERSION"
    "Architecture|$(dpkg --print-architecture)"
    "Maintainer|The Quorvel team <quorvel@example.org>"
    "Section|science"
    "Homepage|$QUORVEL_HOMEPAGE"
  )
  local entry field expected
  for entry in "${cases[@]}"; do
    IFS='|' read -r field expected <<<"$entry"
    expect_equal "the package's $field" "$(dpkg-deb -f "$deb" "$field")" "$expected"
  done
  local depends library
  depends=$(dpkg-deb -f "$deb" Depends)
  for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
    if grep -qE "(^|, )$(regex_quote "$library")( \([^)]*\))?(,|$)" <<<"$depends"; then
      pass "the package depends on $library"
    else
      fail "the package does not depend on $library: Depends: $depends"
    fi
  done
  local description
  description=$(dpkg-deb -f "$deb" Description)
  if [[ $(head -n 1 <<<"$description") =~ [a-z] && $(wc -l <<<"$description") -ge 2 ]]; then
    pass "the package has a summary and a description"
  else
    fail "the package's description is '$description'"
  fi

  # Listing: "<mode> <owner> <size> <date> <time> ./<path>[ -> <target>]".
  local listing
  listing=$(dpkg-deb -c "$deb")
  check_file_list "the package" "$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing")"
  local wrong
  wrong=$(awk -v bin="./usr/$QUORVEL_BINDIR/$QUORVEL_COMMAND" \
    -v exe="./usr/$QUORVEL_APPDIR/$QUORVEL_EXECUTABLE" '
    $2 != "root/root" { print; next }
    $1 ~ /^d/ { if ($1 != "drwxr-xr-x") print; next }
    $6 == bin { if ($1 !~ /^l/) print; next }
    $6 == exe { if ($1 != "-rwxr-xr-x") print; next }
    $1 != "-rw-r--r--" { print }' <<<"$listing")
  if [[ -n "$wrong" ]]; then
    fail "entries of the package with the wrong owner or mode:"$'\n'"$wrong"
  else
    pass "root owns every entry; the program alone is executable, the command is a link"
  fi

  dpkg-deb -x "$deb" "$work/unpacked"
  check_installed_files "$work/unpacked"

  # Debian's package checker: nothing it counts as an error or a warning. Its notes of lesser
  # weight are shown, for a reader of the log.
  local report status=0
  report=$(lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 \
    "$deb" 2>&1) || status=$?
  echo "lintian says (exit $status):"
  echo "${report:-  (nothing)}"
  if ((status != 0)) || grep -qE '^[EW]: ' <<<"$report"; then
    fail "lintian finds errors or warnings in the package, or could not check it"
  else
    pass "lintian finds no error and no warning in the package"
  fi
}

case "${1:-}" in
  metadata) check_metadata ;;
  tree) check_tree ;;
  package) check_package ;;
  *)
    echo "usage: $0 metadata|tree|package" >&2
    exit 2
    ;;
esac

if ((failures)); then exit 1; fi
echo "All checks passed."
