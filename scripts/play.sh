#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (--headless, --size, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >&2
exec build/crosswind "$@"
