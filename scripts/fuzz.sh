#!/usr/bin/env bash
# Long random fuzzing, apart from the test suite (whose fuzz tests start from a fixed seed and
# run a fixed number of inputs): each fuzzer runs for the given minutes from a new random seed,
# keeping what it finds in build-fuzz. An input that fails is written to build-fuzz/findings;
# mend the fault, then copy the input into the seeds (tests/hardening/fuzz-seeds for fuzz_core,
# tests/hardening/battery-seeds for fuzz_battery, tests/hardening/test-file-seeds for
# fuzz_test_files) under a name that says what it is, so that
# every later run of the suite tries it.
#   scripts/fuzz.sh [MINUTES]     10 minutes a fuzzer unless told otherwise
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
build_dir=build-fuzz
hardening=tests/hardening
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run scripts/setup.sh --tests first, which installs it." >&2
  exit 1
fi
cmake -S "$hardening/fuzz" -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SOURCE_DIR="$PWD" >/dev/null
cmake --build "$build_dir"

export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
# fuzzer | longest input | dictionary | seeds
for fuzzer in "fuzz_core 1024 core.dict fuzz-seeds" "fuzz_battery 4096 battery.dict battery-seeds" \
  "fuzz_test_files 2048 test_files.dict test-file-seeds"; do
  read -r name max_len dictionary seeds <<<"$fuzzer"
  echo "== $name for $minutes minutes"
  "$build_dir/$name" -seed=0 -max_total_time=$((minutes * 60)) -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -dict="$hardening/fuzz/$dictionary" \
    -artifact_prefix="$build_dir/findings/" "$build_dir/corpus-$name" "$hardening/$seeds" ||
    status=$?
done
if [[ $status -ne 0 ]]; then
  echo "A fuzzer found an input that fails: see $build_dir/findings." >&2
fi
exit "$status"
