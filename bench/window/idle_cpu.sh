#!/usr/bin/env bash
# The game scene still in a real window under Xvfb: CPU used and peak memory over a stretch
# of idle time, after it has settled.
#   bench/window/idle_cpu.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-60}
work=$(mktemp -d /tmp/lumi-idle-bench-XXXXXX)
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
"$build/app/lumidoll" --size 1080x1920 --scene GameScene --data-dir "$work/data" >/dev/null 2>&1 &
game=$!
sleep 5  # start-up, then a second without change
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
switches() { awk '/^voluntary_ctxt_switches/ {v=$2} /^nonvoluntary_ctxt_switches/ {n=$2} END {print v + n}' "/proc/$game/status"; }
t0=$(ticks) s0=$(switches)
sleep "$seconds"
t1=$(ticks) s1=$(switches)
hz=$(getconf CLK_TCK)
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$game/status")
awk -v t=$((t1 - t0)) -v hz="$hz" -v s="$seconds" -v w=$((s1 - s0)) -v p="$peak" 'BEGIN {
  printf "idle game scene in a window, %d s: CPU %.3f %%, %.1f context switches a second, peak memory %.1f MiB\n",
         s, 100 * t / hz / s, w / s, p / 1024 }'
