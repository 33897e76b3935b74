#!/usr/bin/env bash
# Cold start to the first game-scene frame beside the floor, alternating in one run: from the
# launch of the process to its first presented frame (noted by first_present, loaded into
# both with LD_PRELOAD), and to its exit.
#   bench/start/start_bench.sh [BUILD_DIR] [ROUNDS]
#
# The game: `lumidoll --headless --size 1080x1920 --scene GameScene` with a script that quits
# in its first frame: the process starts, makes the dressing room, draws and presents one
# frame of it, and on the way out saves the record and the preferences and frees the scene.
#
# The floor (start_floor): what any program must do to show that frame, and no more: start
# SDL with a hidden 1080 x 1920 window and the software renderer, as the game's headless
# runs do, decode, one after another, the atlas pages the game's first frame draws from into
# SDL surfaces held together until the end, present one cleared frame, and exit.
# Those are the pages the game opens in an untimed run of the same command (traced with
# strace): the pages not loaded on demand, the open list's icons, and the small pages of the
# worn layers' denser twins ("<name>@2x", which the figure, drawn enlarged, is drawn from), and
# not the other on-demand pages of the art. Without strace the floor decodes the pages not
# loaded on demand alone (it says so). The floor is measured for both forms of those pages:
# the PNGs (SDL_image) and the LZ4 pages the desktop reads.
set -euo pipefail
build=${1:-build}
rounds=${2:-15}
game=$build/app/lumidoll
floor=$build/bench/start/start_floor
assets=$build/assets
work=$(mktemp -d /tmp/lumi-start-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/script.txt"
preload=$build/bench/start/liblumi_first_present.so
export LUMI_FIRST_PRESENT_FILE=$work/present.txt
run_game() {
  "$@" "$game" --headless --size 1080x1920 --scene GameScene --data-dir "$work/data" \
    --script "$work/script.txt" >/dev/null 2>&1
}

# The first frame's pages, by number.
if command -v strace >/dev/null; then
  rm -rf "$work/data"
  run_game strace -f -qq -e trace=openat -o "$work/trace.txt"
  first=$(grep -v ENOENT "$work/trace.txt" | grep -o 'atlas[0-9]*\.lz4page' |
    sed 's/atlas\([0-9]*\).*/\1/' | sort -n -u)
else
  echo "no strace: the floor decodes the pages not loaded on demand alone" >&2
  first=$(jq -r '. as $m | [range(0; .pages | length)] - $m.onDemandPages | .[]' \
    "$assets/manifest.json")
fi
pages=() lz4pages=()
for p in $first; do
  pages+=("$assets/atlas$p.png")
  lz4pages+=("$assets/atlas$p.lz4page")
done
echo "the first frame's pages: $(echo $first)"

now() { date +%s%N; }
# Runs a command with first_present, appending to the named arrays the nanoseconds from its
# launch to its first frame and to its exit.
timed() {
  local -n first_ns=$1 exit_ns=$2
  shift 2
  rm -f "$LUMI_FIRST_PRESENT_FILE"
  local t0 t1
  t0=$(now)
  LD_PRELOAD=$preload "$@"
  t1=$(now)
  first_ns+=($(($(cat "$LUMI_FIRST_PRESENT_FILE") - t0)))
  exit_ns+=($((t1 - t0)))
}
game_first=() game_exit=() png_first=() png_exit=() lz4_first=() lz4_exit=()
for ((i = 0; i < rounds; i++)); do
  rm -rf "$work/data"
  timed png_first png_exit "$floor" "${pages[@]}"
  timed game_first game_exit run_game
  timed lz4_first lz4_exit "$floor" "${lz4pages[@]}"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
report() {
  awk -v what="$1" -v g="$(median "${!2}")" -v l="$(median "${!3}")" -v p="$(median "${!4}")" \
    -v n="$rounds" 'BEGIN {
    printf "%s, median of %d: game %.1f ms, floor with the LZ4 pages %.1f ms, ratio %.3f\n", what, n, g / 1e6, l / 1e6, g / l
    printf "  floor with the PNG pages %.1f ms, ratio %.3f\n", p / 1e6, g / p }'
}
report "cold start to the first frame" 'game_first[@]' 'lz4_first[@]' 'png_first[@]'
report "to the exit" 'game_exit[@]' 'lz4_exit[@]' 'png_exit[@]'
