#!/usr/bin/env bash
# The desktop files validated and the .deb built from this tree and looked into: the desktop
# entry, the AppStream metainfo and the manual page as their validators see them; the package's
# files and dependencies; its binary, unpacked elsewhere, says its version and plays the headless
# demonstration from the assets beside it.
# Usage: tests/package/check_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

desktop_file="$source_dir/packaging/com.crosswind.sniper.desktop"
metainfo="$build_dir/packaging/com.crosswind.sniper.metainfo.xml"
manual="$build_dir/packaging/crosswind.6"

echo "== desktop-file-validate"
desktop-file-validate "$desktop_file" || fail "the desktop entry is refused"
echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "the metainfo is refused"
# The screenshots it names are the ones kept with the sources.
for shot in $(grep -o '/[a-z-]*\.png<' "$metainfo" | tr -d '/<'); do
  [ -s "$source_dir/packaging/screenshots/$shot" ] || fail "the metainfo names $shot, which packaging/screenshots lacks"
done
echo "== the manual page"
warnings=$(groff -man -ww -z "$manual" 2>&1) || fail "groff cannot read the manual page"
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"
# Every option the game takes is in it (roff writes a hyphen of an option as \-).
for option in $("$build_dir/crosswind" --help | grep -oE '^ *--[a-z-]+' | tr -d ' '); do
  grep -qF -- "${option//-/\\-}" "$manual" || fail "the manual page does not mention $option"
done

echo "== the package"
(cd "$build_dir" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"
for file in ./usr/bin/crosswind \
            ./usr/share/crosswind/assets/scenes/BuildList.json \
            ./usr/share/crosswind/assets/scenes/Menus.json \
            ./usr/share/crosswind/assets/data/GameData.json \
            ./usr/share/applications/com.crosswind.sniper.desktop \
            ./usr/share/icons/hicolor/scalable/apps/crosswind.svg \
            ./usr/share/metainfo/com.crosswind.sniper.metainfo.xml \
            ./usr/share/man/man6/crosswind.6.gz; do
  grep -qx -- "$file" "$work/files" || fail "the package lacks $file"
done
# Nothing of the build tree or the tests comes along.
if grep -E 'crosswind_(window_|threaded_)?tests|/tests/|\.cpp$' "$work/files"; then fail "the package carries test files"; fi
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libsdl2 libsdl2-ttf fonts-dejavu-core; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = crosswind ] || fail "the package is not named crosswind"

echo "== the unpacked game"
dpkg-deb -x "$deb" "$work/root"
game="$work/root/usr/bin/crosswind"
version=$("$game" --version)
[[ $version =~ ^crosswind\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
# The menu entry starts the binary the package installs.
exec_line=$(sed -n 's/^Exec=//p' "$work/root/usr/share/applications/com.crosswind.sniper.desktop")
[ -x "$work/root/usr/bin/${exec_line%% *}" ] || fail "the menu entry runs '$exec_line', which the package does not install"
# Its assets are the unpacked ones, not this tree's.
if ! env -u CROSSWIND_ASSETS "$game" --headless --data-dir "$work/data" >"$work/demo.out" 2>"$work/demo.err"; then
  cat "$work/demo.err"
  fail "the unpacked game does not play its demonstration"
fi
grep -q "$work/root/usr/share/crosswind/assets" "$work/demo.err" || fail "the demonstration is not the unpacked one: $(head -3 "$work/demo.err")"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every package check passed"
