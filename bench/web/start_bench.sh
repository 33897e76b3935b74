#!/usr/bin/env bash
# The web build's start in headless Chromium (bench/web/start.js) beside the desktop binary's
# cold start to the same scenes' first frames, headless, as whole processes.
#   bench/web/start_bench.sh [ROUNDS]   (after tools/build-web; the native build in build/)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-7}
[ -f build-web/www/sw.js ] || { echo "start_bench: run tools/build-web first" >&2; exit 1; }
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
LUMI_CHROMIUM=$(command -v chromium || echo /usr/bin/chromium) node bench/web/start.js build-web/www "$rounds"

work=$(mktemp -d /tmp/lumi-web-start-XXXXXX)
trap 'rm -rf "$work"' EXIT
echo quit >"$work/script.txt"
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
for scene in MenuScene GameScene; do
  ns=()
  for ((i = 0; i < rounds; i++)); do
    rm -rf "$work/data"
    t0=$(date +%s%N)
    build/app/lumidoll --headless --size 540x960 --scene "$scene" --data-dir "$work/data" \
      --script "$work/script.txt" >/dev/null 2>&1
    ns+=($(($(date +%s%N) - t0)))
  done
  awk -v s="$scene" -v n="$rounds" -v t="$(median "${ns[@]}")" \
    'BEGIN { printf "desktop binary to its first %s frame and out, median of %d: %.0f ms\n", s, n, t / 1e6 }'
done
