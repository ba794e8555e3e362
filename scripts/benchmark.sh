#!/usr/bin/env bash
# Builds Quorvel in Release into ./build-bench and prints its figures beside those of a bare
# Qt Widgets window: start-up time to the first window, peak memory, CPU while idle after a
# rest, the time per call of the computation behind Compute, the time of the Profile
# window's Compute with twelve tests, the time of its count of low scores with 2, 6 and 12
# tests, and the processor time of a key typed into one of its scores with 2, 6 and 12 tests. Prints figures and the goals they are held against; passes or fails nothing.
#   scripts/benchmark.sh [RUNS]     start-up runs per program, 21 unless told otherwise
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-21}
# The program rests after 10 s without input; the idle figure is taken after 12 s.
rest_seconds=12
idle_seconds=30
core_calls=1000000
profile_computes=10000
build_dir=build-bench # the preset "bench"

# First the build, then the measuring half of this script again, on a private X server that the
# tests' driver starts: every window mapped on it is one of the measured programs.
if [[ -z ${QUORVEL_BENCH_ON_DISPLAY:-} ]]; then
  for tool in cmake ninja Xvfb; do
    if ! command -v "$tool" >/dev/null; then
      echo "$tool is missing: run scripts/setup.sh --tests first, which installs what this needs." >&2
      exit 1
    fi
  done
  strict=OFF
  [[ -n "${CI:-}" ]] && strict=ON
  cmake --preset bench -DQUORVEL_WARNINGS_AS_ERRORS="$strict" >/dev/null
  cmake --build --preset bench --target Quorvel bare_window window_bench core_bench profile_bench \
    lowscores_bench keystroke_bench
  exec env QUORVEL_BENCH_ON_DISPLAY=1 /usr/bin/python3 tests/driver/xsession.py \
    --screen 1920x1200x24 -- "$0" "$runs"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY

bin=$build_dir/bin
echo
echo "Measuring on Xvfb $DISPLAY: $runs start-up runs each, then ${rest_seconds} s of rest and" \
  "${idle_seconds} s of idling each"
if ((runs < 21)); then
  echo "Fewer than 21 runs: the start-up ratio is less certain than its goal asks." >&2
fi
window_figures=$("$bin/window_bench" "$runs" "$rest_seconds" "$idle_seconds" "$bin/Quorvel" \
  "$bin/bare_window")
core_figures=$("$bin/core_bench" "$core_calls")
ns_per_call=$(awk '$1 == "ns_per_call" { print $2 }' <<<"$core_figures")
refused=$(awk '$1 == "refused" { print $2 }' <<<"$core_figures")
profile_figures=$("$bin/profile_bench" "$profile_computes")
us_per_compute=$(awk '$1 == "us_per_compute" { print $2 }' <<<"$profile_figures")
lowscores_figures=$("$bin/lowscores_bench")
keystroke_figures=$(QT_QPA_PLATFORM=offscreen "$bin/keystroke_bench" 2>/dev/null)

echo
echo "Quorvel $(git describe --always --dirty 2>/dev/null || echo '(no git)'), Release build, $(nproc) cores," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "$window_figures"
awk -v ns="$ns_per_call" -v calls="$core_calls" -v refused="$refused" 'BEGIN {
  printf "%-38s %-20s %-20s %-13s %-14s %s\n", "core computation, ns per call", ns, "", "",
         "< 1000 ns", (ns < 1000 ? "met" : "MISSED")
  printf "  (%d calls: parse three texts, validate, compute, format; %d refused)\n", calls, refused
}'
awk -v us="$us_per_compute" -v computes="$profile_computes" 'BEGIN {
  printf "%-38s %-20s %-20s %-13s %-14s %s\n", "profile Compute, 12 tests, us", us, "", "",
         "< 1000 us", (us < 1000 ? "met" : "MISSED")
  printf "  (%d computes: 104 entries read and checked, 12 deviations, 66 pairs, the distance,\n", computes
  printf "   every text formatted)\n"
}'
awk -v goal=250 '
  $1 == "draws" { draws = $2 }
  $1 == "tests" {
    label = "low scores, " $2 " tests, ms"
    printf "%-38s %-20s %-20s %-13s %-14s %s\n", label, $6, "", "", ($2 == 12 ? "< " goal " ms" : ""),
           ($2 == 12 ? ($6 < goal ? "met" : "MISSED") : "")
  }
  $1 == "independent12" { hardest = $5 }
  END {
    printf "  (%d draws, processor time of the thread, the best of three; twelve independent tests\n", draws
    printf "   at the 16th percentile, the case with the largest standard error: %s ms)\n", hardest
  }' <<<"$lowscores_figures"
awk -v goal=5 '
  $1 == "keys" { keys = $2 }
  $1 == "tests" {
    label = "a key in a Profile score, " $2 " tests, ms"
    printf "%-38s %-20s %-20s %-13s %-14s %s\n", label, $4, "", "", ($2 == 12 ? "< " goal " ms" : ""),
           ($2 == 12 ? ($4 < goal ? "met" : "MISSED") : "")
    emptying = emptying " " $2 " tests " $6 " ms;"
  }
  END {
    printf "  (%d keys typed and taken back, processor time, the event loop run after each on the\n", keys
    printf "   offscreen platform; the key that empties results shown:%s)\n", emptying
  }' <<<"$keystroke_figures"
