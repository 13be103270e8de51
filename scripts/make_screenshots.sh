#!/usr/bin/env bash
# Takes the software centre's screenshots with the game itself (`--screenshot FILE --frames N`)
# into packaging/screenshots/: the main menu, the level select and a level's briefing, at
# 1280x720. A headless scripted run first makes the profile of a player past the consent
# question; the briefing is drawn with the story scene first in a copy of the build list, since a
# screenshot run cannot click its way there. Run it again after a visible change and commit the
# pictures with it.
# Usage: scripts/make_screenshots.sh [build-dir]   (on a display, or under xvfb-run without one)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
game="$build/crosswind"
[ -x "$game" ] || { echo "make_screenshots: no $game; build first (scripts/setup.sh)" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"; fi
export LIBGL_ALWAYS_SOFTWARE=1
out=packaging/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A player past the consent question, with a name and some cash; `extra` adds profile entries.
profile() {
  local data=$1 extra=$2
  cat >"$work/profile.json" <<JSON
[
  {"boot": true},
  {"frames": 2},
  {"click": "Canvas/GDPRPanel/Frame/RelevantButton"},
  {"seconds": 4},
  {"set_prefs": {"PlayerName": "Crosswind", "Cash": 2500 $extra}},
  {"quit": true}
]
JSON
  "$game" --headless --script "$work/profile.json" --data-dir "$data" >/dev/null
}

# Boots in a 1280x720 window and keeps frame N (steps of 1/20 s) as FILE.
shoot() {
  local file=$1 frames=$2 data=$3
  shift 3
  "$game" --data-dir "$data" --size 1280x720 --dt 0.05 --frames "$frames" --screenshot "$work/shot.png" "$@" 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  mv "$work/shot.png" "$out/$file"
  echo "make_screenshots: $out/$file"
}

profile "$work/menu" ""
shoot menu.png 120 "$work/menu"

profile "$work/levels" ', "Next": 3'
shoot levels.png 120 "$work/levels"

# Story one's level 3 (the stadium), its objective typed out.
cp -r assets "$work/assets"
echo '["StoryOne_Levels", "Menus", "Boot", "StoryTwo_Levels"]' >"$work/assets/scenes/BuildList.json"
profile "$work/briefing" ', "Map": 1, "CurrentLevelOfStoryOne": 3'
CROSSWIND_ASSETS="$work/assets" shoot briefing.png 180 "$work/briefing"
