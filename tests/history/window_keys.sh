#!/usr/bin/env bash
# The dice and the undo keys in a real window under Xvfb: the dice pressed with the mouse,
# then Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y typed as real key events; the log says what each did.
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
"$game" --scene GameScene --seed 9 --data-dir "$work/data" --log "$work/log.txt" --size 540x960 >"$work/out.txt" 2>&1 &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --name Lumidoll | head -n 1)
expect() {  # expect TEXT WHAT: waits up to 10 s for a log line holding TEXT
  for _ in $(seq 100); do grep -qF "$1" "$work/log.txt" 2>/dev/null && return 0; sleep 0.1; done
  echo "$2"; cat "$work/log.txt"; exit 1
}
# The dressing room has started (its palette repair check is the last word of its start).
expect "info: 저장슬롯의 컬러 복원을 시도합니다." "the dressing room did not start"
sleep 0.5
# The dice sits at canvas (157, 1020) of 1080 x 1920, y up: window pixel (78, 450) at half scale.
xdotool mousemove --window "$wid" 78 450 click 1
expect "info: 주사위 코디" "the dice did not answer the mouse"
sleep 0.3
xdotool key --window "$wid" ctrl+z
expect "info: 되돌리기: 남은 0단계" "Ctrl+Z did not undo the random look"
xdotool key --window "$wid" ctrl+shift+z
expect "info: 다시 하기: 남은 0단계" "Ctrl+Shift+Z did not redo it"
xdotool key --window "$wid" ctrl+z
sleep 0.3
xdotool key --window "$wid" ctrl+y
for _ in $(seq 100); do [ "$(grep -c "다시 하기" "$work/log.txt")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c "다시 하기" "$work/log.txt")" -ge 2 ] || { echo "Ctrl+Y did not redo"; cat "$work/log.txt"; exit 1; }
kill -TERM "$game_pid"
wait "$game_pid" || true
echo "real window: the dice and the undo keys worked"
