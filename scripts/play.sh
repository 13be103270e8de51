#!/usr/bin/env bash
# Builds the game and starts it in a window. Extra arguments go to the game (--size, ...);
# --headless alone lets the autoplay bot play story one's first three levels and print the table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >&2
# Headless, with nothing else asked for: the autoplay bot plays story one's first three levels.
if [ "$#" -eq 1 ] && [ "$1" = "--headless" ]; then
  exec build/crosswind --headless --autoplay --story 1 --levels 1-3
fi
exec build/crosswind "$@"
