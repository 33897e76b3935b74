#!/usr/bin/env bash
# The dice and the undo keys in a real window under Xvfb: the dice pressed with the mouse,
# then Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y typed as real key events; the log says what each did,
# and each step waits for the line of the one before. SIGTERM then ends the game, which must
# exit with status 0.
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
"$game" --scene GameScene --seed 9 --data-dir "$work/data" --log "$log" --size 540x960 >"$work/out.txt" 2>&1 &
game_pid=$!
fail() {
  echo "$1"
  cat "$log" "$work/out.txt" 2>/dev/null || true
  exit 1
}
# expect PATTERN [N] WHAT: waits for N lines of the log matching PATTERN, or fails with WHAT.
expect() {
  if [ $# -eq 3 ]; then wait_log "$log" "$1" "$2" || fail "$3"; else wait_log "$log" "$1" || fail "$2"; fi
}
wid=$(game_window Lumidoll)
[ -n "$wid" ] || fail "the game's window did not show"
# The dressing room has started (its palette repair check is the last word of its start).
expect "^info: 저장슬롯의 컬러 복원을 시도합니다\.$" "the dressing room did not start"
# The dice sits at canvas (157, 1020) of 1080 x 1920, y up: window pixel (78, 450) at half scale.
xdotool mousemove --window "$wid" 78 450 click 1
expect "^info: 주사위 코디$" "the dice did not answer the mouse"
xdotool key --window "$wid" ctrl+z
expect "^info: 되돌리기: 남은 0단계$" "Ctrl+Z did not undo the random look"
xdotool key --window "$wid" ctrl+shift+z
expect "^info: 다시 하기: 남은 0단계$" "Ctrl+Shift+Z did not redo it"
xdotool key --window "$wid" ctrl+z
expect "^info: 되돌리기: 남은 0단계$" 2 "the second Ctrl+Z did not undo"
xdotool key --window "$wid" ctrl+y
expect "^info: 다시 하기: 남은 0단계$" 2 "Ctrl+Y did not redo"
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "the game exited with status $status after SIGTERM"
echo "real window: the dice and the undo keys worked"
