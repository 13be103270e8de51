#!/usr/bin/env bash
# Builds and runs the whole suite twice: a normal build, then under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the threaded tests under ThreadSanitizer. Installs what the build needs first (scripts/setup.sh). The window
# and drawing tests run on a virtual display (Xvfb) with Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
# The test trees carry line tables only (-g1): enough for every sanitizer report and backtrace,
# and a third less compiler time than full debug information.
release=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
scripts/setup.sh build "${release[@]}"
# The sanitizer tree keeps its assertions but is optimised a little: at -O0 the tests that play
# every level take many times longer under AddressSanitizer. The headers' own compile checks
# (the layers) need one tree, the normal one.
scripts/setup.sh build-asan -DCROSSWIND_SANITIZE=ON -DCROSSWIND_BENCH=OFF -DCROSSWIND_HEADER_CHECKS=OFF -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" "-DCMAKE_C_FLAGS_DEBUG=-g1 -O1"
# ThreadSanitizer checks only the threaded tests: that executable (and the game it starts) is all
# this tree builds.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${release[@]}" -DCROSSWIND_TSAN=ON -DCROSSWIND_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target crosswind_threaded_tests

display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  display=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
export LIBGL_ALWAYS_SOFTWARE=1 CROSSWIND_NO_LAUNCH=1

echo "== tests =="
(cd build && "${display[@]}" ctest --output-on-failure -j"$jobs")

# Every level of both stories played by the autoplay bot through the game's input, a level per
# thread at a time (the rows are those of one thread); it exits non-zero when one is not completed.
echo "== autoplay: all 44 levels =="
build/crosswind --headless --autoplay --jobs "$(( jobs < 64 ? jobs : 64 ))"
echo "== autoplay: all 44 levels with the Marksman ballistics =="
build/crosswind --headless --autoplay --jobs "$(( jobs < 64 ? jobs : 64 ))" --ballistics marksman

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
# The window tests run without the leak checker: its tracer can crash while stopping the software
# renderer's threads at exit, failing a test that passed.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/../tests/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1 "${display[@]}" ctest --output-on-failure -j"$jobs" -LE window)
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 "${display[@]}" \
  ctest --output-on-failure -j"$jobs" -L window)

# The code that meets other threads (the ads service's worker, the store's checkpointer, the sound
# device's callback) again under ThreadSanitizer: the test files labelled "threaded".
echo "== threaded tests under ThreadSanitizer =="
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "${display[@]}" \
  ctest --output-on-failure -j"$jobs" -L threaded)

# The fuzz targets' seeds and saved crash inputs are replayed by the tests above (label "fuzz"),
# under the sanitizers too. Fuzzing itself needs a clang tree of its own: `scripts/fuzz.sh 600`
# before a release, ten minutes a target.
