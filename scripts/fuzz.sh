#!/usr/bin/env bash
# Runs every fuzz target (fuzz/) for SECONDS each (default 60), at most 4 at a time, and prints
# executions, time and crashes per target. The targets are built with clang, AddressSanitizer and
# UBSan in build-fuzz/. Each keeps its growing corpus in build-fuzz/corpus/<target> (seeded with
# the shipped files; runs under a minute start from the seeds alone) and any input that crashed
# in build-fuzz/crashes/<target>/.
#
#   scripts/fuzz.sh          one minute each
#   scripts/fuzz.sh 600      ten minutes each, the long run before a release
#   FUZZ_JOBS=2 scripts/fuzz.sh 5
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "fuzz: SECONDS is a whole number of seconds per target, not '$seconds'" >&2
  exit 2
fi
jobs=${FUZZ_JOBS:-$(nproc)}
[ "$jobs" -gt 4 ] && jobs=4
build=build-fuzz
targets=(fuzz_scene fuzz_data_asset fuzz_sounds fuzz_ads_settings fuzz_script fuzz_level_run fuzz_session fuzz_profile_values
  fuzz_key_bindings)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is needed (apt-get install clang)" >&2
  exit 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -DCROSSWIND_FUZZ=ON -DCROSSWIND_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# The build uses every core; only the runs are held to a few at a time.
cmake --build "$build" -j"$(nproc)" --target fuzz_targets >/dev/null

seeds_of() {
  case "$1" in
    fuzz_scene) echo assets/scenes assets/prefabs ;;
    fuzz_data_asset) echo assets/data ;;
    fuzz_sounds) echo assets/sounds ;;
    fuzz_ads_settings) echo fuzz/seeds/ads ;;
    fuzz_script) echo assets/scripts fuzz/seeds/script ;;
    fuzz_level_run) echo fuzz/seeds/level_run ;;
    fuzz_session) echo fuzz/seeds/session ;;
    fuzz_profile_values) echo fuzz/seeds/profile_values ;;
    fuzz_key_bindings) echo fuzz/seeds/key_bindings ;;
  esac
}

run_one() {
  local target=$1 corpus="$build/corpus/$1" crashes="$build/crashes/$1/" log="$build/logs/$1.log"
  # A short run starts from the seeds alone: replaying a corpus grown by long runs would take
  # longer than the run itself.
  if [ "$seconds" -lt 60 ]; then
    corpus="$build/corpus-quick/$1"
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$crashes" "$build/logs"
  for folder in $(seeds_of "$target"); do cp -n "$folder"/*.json "$corpus"/ 2>/dev/null || true; done
  local start=$SECONDS status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes" "$corpus" >"$log" 2>&1 || status=$?
  local executions
  executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -1)
  local found
  found=$(find "$crashes" -type f | wc -l)
  printf '%-18s %6ss %12s executions %4s crash files  exit %s\n' \
    "$target" "$((SECONDS - start))" "${executions:-?}" "$found" "$status"
  [ "$status" -eq 0 ] && [ "$found" -eq 0 ]
}
export -f run_one seeds_of
export build seconds

echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time (logs in $build/logs)"
if printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'; then
  echo "fuzz: no crash, no sanitizer report, no hang"
else
  echo "fuzz: a target failed; see $build/logs and the inputs in $build/crashes" >&2
  exit 1
fi
