#!/usr/bin/env bash
# The menu and the dressing room drawn in a real window by SDL's OpenGL renderer look as they
# do drawn by its software renderer. OpenGL is what a machine with a graphics device draws
# with, and there the atlas pages are decoded into buffers and uploaded instead of straight
# into their textures; under Xvfb it runs on Mesa's software rasteriser. The two renderers
# filter scaled edges a little differently, so a few pixels along edges may differ; a page
# with wrong pixels changes far more. Exits 77 (skipped) when SDL cannot draw with OpenGL here.
set -euo pipefail
game=$1
probe=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
xvfb=
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../support/display.sh"
start_display "$work"

status=0
"$probe" 2>"$work/probe.txt" || status=$?
if [ "$status" -eq 77 ]; then
  echo "skipped: SDL cannot draw with OpenGL on this machine ($(cat "$work/probe.txt"))"
  exit 77
fi
[ "$status" -eq 0 ] || { echo "the OpenGL probe failed with $status"; cat "$work/probe.txt"; exit 1; }

# Pictures of the menu once it has settled and of the dressing room after Play.
shoot() {
  local driver=$1 status=0
  cat >"$work/$driver.txt" <<SCRIPT
wait 1.5
screenshot $work/$driver-menu.png
click Canvas/PlayBtn
wait 3
screenshot $work/$driver-room.png
quit
SCRIPT
  SDL_RENDER_DRIVER=$driver timeout 60 "$game" --data-dir "$work/data-$driver" \
    --log "$work/log-$driver.txt" --size 540x960 --script "$work/$driver.txt" \
    >"$work/out-$driver.txt" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { echo "the game drawn with $driver exited with $status"; cat "$work/out-$driver.txt"; exit 1; }
  # SDL falls back to another renderer when the one asked for fails: check which one drew.
  grep -qx "info: drawing with SDL's $driver renderer" "$work/log-$driver.txt" || {
    echo "the game was not drawn with SDL's $driver renderer:"
    grep "drawing with" "$work/log-$driver.txt" || cat "$work/log-$driver.txt"
    exit 1
  }
}
shoot software
shoot opengl

# Measured with Mesa 22.3 (llvmpipe): none of the menu's 518,400 pixels and about 6,300 of the
# dressing room's differ by more than 15%; with both pages of a decode round decoded into one
# buffer, 41,000 to 122,000 in each. At most 2% may.
fuzz=15%
limit=$((540 * 960 * 2 / 100))
failed=0
for scene in menu room; do
  n=$(compare -metric AE -fuzz "$fuzz" "$work/opengl-$scene.png" "$work/software-$scene.png" \
      "$work/diff-$scene.png" 2>&1) || true
  [[ $n =~ ^[0-9]+$ ]] || { echo "the $scene pictures could not be compared: $n"; exit 1; }
  echo "$scene: $n pixels differ by more than $fuzz between OpenGL and software (at most $limit may)"
  [ "$n" -le "$limit" ] || failed=1
done
[ "$failed" -eq 0 ] || { echo "OpenGL draws differently: see $work/diff-*.png"; exit 1; }
echo "OpenGL and software draw the menu and the dressing room alike"
