#!/usr/bin/env bash
# Starts the game in a real window under Xvfb, presses Play with the mouse, presses Escape
# twice, then asks the window manager-less server to close the game with SIGTERM, and checks
# what the game logged on the way.
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
game_pid=
xvfb=
trap 'kill "$game_pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
. "$(dirname "$0")/../support/display.sh"
start_display "$work"
"$game" --data-dir "$work/data" --log "$work/log.txt" --size 540x960 >"$work/out.txt" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name Lumidoll | head -n 1)
sleep 1
# Play sits at canvas (540, 900) of 1080 x 1920: window pixel (270, 510) at half scale.
xdotool mousemove --window "$wid" 270 510 click 1
for _ in $(seq 100); do grep -q "info: Pro :0" "$work/log.txt" 2>/dev/null && break; sleep 0.1; done
grep -q "info: Pro :0" "$work/log.txt" || { echo "Play did not lead to the loading screen"; cat "$work/log.txt"; exit 1; }
sleep 2
xdotool key --window "$wid" Escape
sleep 0.2
xdotool key --window "$wid" Escape
for _ in $(seq 30); do grep -q "^info: 2$" "$work/log.txt" && break; sleep 0.1; done
grep -q "^info: 2$" "$work/log.txt" || { echo "the Back key presses were not counted"; cat "$work/log.txt"; exit 1; }
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
[ "$status" -eq 0 ] || { echo "the game exited with $status"; exit 1; }
grep -q "info: 저장완료" "$work/log.txt" || { echo "quitting did not save"; cat "$work/log.txt"; exit 1; }
echo "real window: play, back keys and quit all worked"
