#!/usr/bin/env bash
# Cold start to the first game-scene frame, as whole processes (start to exit), beside the
# floor, alternating in one run.
#   bench/start/start_bench.sh [BUILD_DIR] [ROUNDS]
#
# The game: `lumidoll --headless --size 1080x1920 --scene GameScene` with a script that quits
# in its first frame: the process starts, makes the dressing room, draws and presents one
# frame of it and exits.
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
game_ns=() floor_ns=() lz4_ns=()
for ((i = 0; i < rounds; i++)); do
  rm -rf "$work/data"
  t0=$(now)
  "$floor" "${pages[@]}"
  t1=$(now)
  run_game
  t2=$(now)
  "$floor" "${lz4pages[@]}"
  t3=$(now)
  floor_ns+=($((t1 - t0)))
  game_ns+=($((t2 - t1)))
  lz4_ns+=($((t3 - t2)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
g=$(median "${game_ns[@]}")
f=$(median "${floor_ns[@]}")
l=$(median "${lz4_ns[@]}")
awk -v g="$g" -v f="$f" -v l="$l" -v n="$rounds" 'BEGIN {
  printf "cold start, median of %d: game %.1f ms, floor %.1f ms, ratio %.3f\n", n, g / 1e6, f / 1e6, g / f
  printf "  floor with the LZ4 pages %.1f ms, ratio %.3f\n", l / 1e6, g / l }'
