#!/usr/bin/env bash
# Cold start to the first game-scene frame, as whole processes, beside the floor (SDL start-up
# plus one serial SDL_image decode of the atlas pages), alternating in one run.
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

now() { date +%s%N; }
game_ns=() floor_ns=()
for ((i = 0; i < rounds; i++)); do
  rm -rf "$work/data"
  t0=$(now)
  "$floor" "${pages[@]}"
  t1=$(now)
  "$game" --headless --size 1080x1920 --scene GameScene --data-dir "$work/data" \
    --script "$work/script.txt" >/dev/null 2>&1
  t2=$(now)
  floor_ns+=($((t1 - t0)))
  game_ns+=($((t2 - t1)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
g=$(median "${game_ns[@]}")
f=$(median "${floor_ns[@]}")
awk -v g="$g" -v f="$f" -v n="$rounds" 'BEGIN {
  printf "cold start, median of %d: game %.1f ms, floor %.1f ms, ratio %.3f\n", n, g / 1e6, f / 1e6, g / f }'
