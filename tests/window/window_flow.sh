#!/usr/bin/env bash
# Starts the game in a real window under Xvfb, presses Play with the mouse, presses Escape
# twice, then asks the window manager-less server to close the game with SIGTERM, and checks
# what the game logged on the way. Each step waits for the log line of the one before.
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
log=$work/log.txt
"$game" --data-dir "$work/data" --log "$log" --size 540x960 >"$work/out.txt" 2>&1 &
game_pid=$!
fail() {
  echo "$1"
  cat "$log" "$work/out.txt" 2>/dev/null || true
  exit 1
}
wid=$(game_window Lumidoll)
[ -n "$wid" ] || fail "the game's window did not show"
# The menu shows Play once the settings check finds no update to ask for; the version it
# compares with is its last line before.
wait_log "$log" "^info: 최신버전" || fail "the menu did not check the settings"
# Play sits at canvas (540, 900) of 1080 x 1920: window pixel (270, 510) at half scale.
xdotool mousemove --window "$wid" 270 510 click 1
wait_log "$log" "^info: Pro :0$" || fail "Play did not lead to the loading screen"
# The dressing room has started (its palette repair check is the last word of its start).
wait_log "$log" "^info: 저장슬롯의 컬러 복원을 시도합니다\.$" || fail "the game scene did not start"
xdotool key --window "$wid" Escape
wait_log "$log" "^info: 1$" || fail "the first Back key press was not counted"
xdotool key --window "$wid" Escape
wait_log "$log" "^info: 2$" || fail "the Back key presses were not counted"
# The record was written when the game scene first read it; quitting writes it once more.
saves=$(grep -c "^info: 저장완료$" "$log") || true
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with $status"
[ "$(grep -c "^info: 저장완료$" "$log")" -gt "${saves:-0}" ] || fail "quitting did not save"
echo "real window: play, back keys and quit all worked"
