#!/usr/bin/env bash
# The web build on a phone-sized screen (bench/web/phone.js: bytes before the menu plays on a
# first and a repeat visit, the first menu frame, the longest main-thread task, idle CPU on
# the menu and in the dressing room, and the floor: a bare page that only makes a phone-sized
# WebGL context and draws one frame), beside the desktop binary's figures: its cold start to
# the first menu frame, headless, and its CPU in a still window (bench/window/idle_cpu.sh).
#   bench/web/phone_bench.sh [IDLE_SECONDS]   (after tools/build-web; the native build in build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-30}
[ -f build-web/www/index.html ] || { echo "phone_bench: run tools/build-web first" >&2; exit 1; }
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
LUMI_CHROMIUM=$(command -v chromium || echo /usr/bin/chromium) node bench/web/phone.js build-web/www "$seconds"

work=$(mktemp -d /tmp/lumi-phone-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/script.txt"
ns=()
for _ in 1 2 3 4 5; do
  rm -rf "$work/data"
  t0=$(date +%s%N)
  build/app/lumidoll --headless --size 1080x2337 --data-dir "$work/data" --script "$work/script.txt" >/dev/null 2>&1
  ns+=($(($(date +%s%N) - t0)))
done
printf '%s\n' "${ns[@]}" | sort -n | awk '{a[NR]=$1} END {printf "desktop binary to its first menu frame and out, median of 5: %.0f ms\n", a[3] / 1e6}'
if command -v Xvfb >/dev/null; then
  echo "desktop game scene still in a window (bench/window/idle_cpu.sh build $seconds):"
  bench/window/idle_cpu.sh build "$seconds"
fi
