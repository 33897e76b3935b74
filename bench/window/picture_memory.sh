#!/usr/bin/env bash
# A long session in a real window under Xvfb that saves clean pictures at twice the canvas's
# resolution: play, dress (a sticker, a balloon and a pattern behind; "plain" keeps the look
# the game starts with), done, the picture board, 2x (1 keeps 1x), save, and again. Prints the session's peak memory (VmHWM) and what it holds
# once the pictures are saved, so that the peak can be measured again after a change.
#   bench/window/picture_memory.sh [BUILD_DIR] [SAVES] [SCALE] [dressed|plain]
set -euo pipefail
build=${1:-build}
saves=${2:-2}
scale=${3:-2}
look=${4:-dressed}
work=$(mktemp -d /tmp/lumi-picture-bench-XXXXXX)
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x2048x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
{
  echo "wait 0.5"
  echo "click Canvas/PlayBtn"
  echo "wait 2"
  if [ "$look" = dressed ]; then
    echo "click Canvas/GirlList2/menuBar/menuList/menu19"
    echo "click Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item3"
    echo "click Canvas/GirlList2/menuBar/menuList/menu20"
    echo "click Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1"
    echo "click Canvas/GirlList2/menuBar/menuList/menu21"
    echo "click Canvas/GirlList2/itemList/panel21/BGcList/BGcGrid/item2"
  fi
  echo "wait 0.5"
  echo "click Canvas/doneBtn2"
  echo "wait 3"
  for n in $(seq "$saves"); do
    echo "click Canvas/moreBtn"
    echo "click Canvas/moreBtn/captureChoices/pictureBtn"
    if [ "$n" -eq 1 ] && [ "$scale" -eq 2 ]; then
      echo "click Canvas/pictureBd/Frame/pictureScaleBtn"  # 2x, kept for the next
    fi
    echo "click Canvas/pictureBd/Frame/pictureSaveBtn"
    echo "wait 1.5"
  done
  echo "wait 600"
} >"$work/script.txt"
"$build/app/lumidoll" --size 1080x1920 --data-dir "$work/data" --log "$work/log.txt" \
  --script "$work/script.txt" >/dev/null 2>&1 &
game=$!
saved=0
for _ in $(seq 600); do
  saved=$(grep -c "^info: picture saved: " "$work/log.txt" 2>/dev/null) || true
  [ "${saved:-0}" -ge "$saves" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if [ "${saved:-0}" -lt "$saves" ]; then
  echo "the session saved ${saved:-0} of $saves pictures; its log:" >&2
  cat "$work/log.txt" >&2 || true
  exit 1
fi
sleep 1  # the board's frames after the last save
status() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$game/status"; }
peak=$(status VmHWM) now=$(status VmRSS)
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$(ls "$work"/data/pictures/*/*.png | head -n1)" 2>/dev/null || echo "?")
awk -v p="$peak" -v n="$now" -v c="$saves" -v s="$size" -v l="$look" 'BEGIN {
  printf "window session (%s look) saving %d pictures of %s: peak memory %.1f MiB, %.1f MiB held after\n",
         l, c, s, p / 1024, n / 1024 }'
grep -E "^info: drew [0-9]+ sprites" "$work/log.txt" | sed 's/^info: /  /' || true
