#!/usr/bin/env bash
# Builds the game and starts it. Extra arguments go to the game (for example --headless).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >&2
exec build/crosswind "$@"
