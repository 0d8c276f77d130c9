#!/usr/bin/env bash
# Idle cost: the program with no movie, measured over 10 s after it settled.
# The limit is 1 % of one core.
#   bench/idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
tmp=$(mktemp -d)
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cp -r "$build/tevora" "$tmp/app"
printf '[welcome]\nhost=127.0.0.1:9\n' > "$tmp/app/endpoints.ini"

"$tmp/app/tevora" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
sleep 6  # past start-up and the one remote welcome page request at 5 s

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
start=$(date +%s%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s%N)
awk -v d=$((after - before)) -v hz="$hz" -v ns=$((end - start)) -v p="$QT_QPA_PLATFORM" 'BEGIN {
  cpu = d / hz / (ns / 1e9) * 100
  printf "idle, no movie (%s, %.1f s): %.2f %% of one core; limit 1 %% -> %.2f of the limit\n", p, ns / 1e9, cpu, cpu / 1
}'
