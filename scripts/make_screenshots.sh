#!/usr/bin/env bash
# Takes the software centre's screenshots with the game itself (`--screenshot FILE --frames N`)
# into packaging/screenshots/: the main menu, the level select, a level's briefing and its play,
# at 1280x720. A headless scripted run first makes the profile of a player past the consent
# question; a level is drawn with the story scene first in a copy of the build list. Where a
# picture is one screen further on, the run keeps to real time (20 frames a second of 1/20 s) and
# xdotool clicks the button (the main menu's PLAY, the briefing's OK), as a player would. Run it again after a visible change and commit the pictures with it.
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
  {"set_prefs": {"PlayerName": "Crosswind", "IsPlayerNameSet": 3, "SwipeTut": 3, "Cash": 2500 $extra}},
  {"quit": true}
]
JSON
  "$game" --headless --script "$work/profile.json" --data-dir "$data" >/dev/null
}

# Boots in a 1280x720 window and keeps frame N (steps of 1/20 s) as FILE. The fourth argument
# lists clicks, SECONDS:X:Y each: at SECONDS after the start (counted from the one before), a
# click at the window point X,Y.
shoot() {
  local file=$1 frames=$2 data=$3 clicks=${4:-}
  local pace=()
  [ -z "$clicks" ] || pace=(--fps 20)
  "$game" --data-dir "$data" --size 1280x720 --dt 0.05 --frames "$frames" "${pace[@]}" --screenshot "$work/shot.png" \
    2>"$work/err" &
  local pid=$!
  local click window
  for click in $clicks; do
    IFS=: read -r after x y <<<"$click"
    sleep "$after"
    window=$(xdotool search --sync --pid "$pid" --name Crosswind | head -1)
    xdotool windowfocus --sync "$window" mousemove --window "$window" "$x" "$y" click 1
  done
  wait "$pid" || { cat "$work/err" >&2; exit 1; }
  mv "$work/shot.png" "$out/$file"
  echo "make_screenshots: $out/$file"
}

profile "$work/menu" ""
shoot menu.png 120 "$work/menu"
# The main menu's PLAY, then the difficulty's Normal.
shoot levels.png 220 "$work/menu" "7:640:218 1.5:640:334"

# Story one's level 3 (the train), its objective typed out, then in play.
cp -r assets "$work/assets"
echo '["StoryOne_Levels", "Menus", "Boot", "StoryTwo_Levels"]' >"$work/assets/scenes/BuildList.json"
profile "$work/level" ', "Map": 1, "CurrentLevelOfStoryOne": 3'
export CROSSWIND_ASSETS="$work/assets"
shoot briefing.png 180 "$work/level"
# The briefing's OK.
shoot play.png 200 "$work/level" "6:640:570"
