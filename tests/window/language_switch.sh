#!/usr/bin/env bash
# The language choice in a real window under Xvfb: on the dressing room's menu board, a mouse
# press on English switches the screen (the board's words change in the very next picture),
# and the choice is kept: the next start, with the system still saying Korean, is in English.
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
export LANG=ko_KR.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=
log=$work/log.txt
fail() {
  echo "$1"
  cat "$log" "$work/out.txt" 2>/dev/null || true
  exit 1
}
start_game() {
  "$game" --data-dir "$work/data" --log "$log" --size 540x960 >"$work/out.txt" 2>&1 &
  game_pid=$!
  wid=$(game_window Lumidoll)
  [ -n "$wid" ] || fail "the game's window did not show"
}
stop_game() {
  kill -TERM "$game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=
  [ "$status" -eq 0 ] || fail "the game exited with $status"
}
# Window pixels at half scale of the 1080 x 1920 canvas: Play (270, 510), the menu button
# (52, 52), English on the menu board (195, 635), the board's title ribbon around (270, 218).
shot() { import -window "$wid" "$1"; }

start_game
wait_log "$log" "^info: 최신버전" || fail "the menu did not check the settings"
xdotool mousemove --window "$wid" 270 510 click 1
wait_log "$log" "^info: 저장슬롯의 컬러 복원을 시도합니다\.$" || fail "the game scene did not start"
grep -q "^info: language:" "$log" && fail "a Korean system started in another language"
xdotool mousemove --window "$wid" 52 52 click 1
# The board opens with the press and is drawn within the next frames.
sleep 1
shot "$work/ko.png"
xdotool mousemove --window "$wid" 195 635 click 1
wait_log "$log" "^info: language: en$" || fail "the press on English did not switch the language"
sleep 1
shot "$work/en.png"
convert "$work/ko.png" -crop 300x60+120+190 +repage "$work/ko-title.png"
convert "$work/en.png" -crop 300x60+120+190 +repage "$work/en-title.png"
diff=$(compare -metric AE "$work/ko-title.png" "$work/en-title.png" null: 2>&1 || true)
[ "${diff%% *}" != 0 ] || fail "the board's title looks the same after the switch"
stop_game
grep -q '"Language":"en"' "$work/data/prefs.json" || fail "the choice was not kept: $(cat "$work/data/prefs.json")"

# Again, on the same data: the kept choice wins over the Korean system.
: >"$log"
start_game
wait_log "$log" "^info: language: en$" || fail "the restart did not come back in English"
stop_game
echo "real window: the language switched on the menu board and stayed after a restart"
