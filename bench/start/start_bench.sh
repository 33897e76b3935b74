#!/usr/bin/env bash
# Cold start to the first game-scene frame, as whole processes, beside the floor (SDL start-up
# plus one serial decode of the atlas pages), alternating in one run. The floor is measured
# for both forms of the pages: the PNGs (SDL_image) and the LZ4 pages the desktop game reads.
#   bench/start/start_bench.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=${1:-build}
rounds=${2:-15}
game=$build/app/lumidoll
floor=$build/bench/start/start_floor
assets=$build/assets
work=$(mktemp -d /tmp/lumi-start-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/script.txt"
pages=("$assets"/atlas*.png)
lz4pages=("$assets"/atlas*.lz4page)

now() { date +%s%N; }
game_ns=() floor_ns=() lz4_ns=()
for ((i = 0; i < rounds; i++)); do
  rm -rf "$work/data"
  t0=$(now)
  "$floor" "${pages[@]}"
  t1=$(now)
  "$game" --headless --size 1080x1920 --scene GameScene --data-dir "$work/data" \
    --script "$work/script.txt" >/dev/null 2>&1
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
