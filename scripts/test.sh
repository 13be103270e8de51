#!/usr/bin/env bash
# Builds and runs the whole suite twice: a normal build, then under AddressSanitizer and
# UndefinedBehaviorSanitizer. Installs what the build needs first (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
(cd build && ctest --output-on-failure -j"$(nproc)")

scripts/setup.sh build-asan -DCROSSWIND_SANITIZE=ON -DCROSSWIND_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$(nproc)")
