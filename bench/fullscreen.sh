#!/usr/bin/env bash
# Entering full screen: from the command to the movie's frame painted on the
# full-screen window, on a private X server (Xvfb), with the demo movie.
#   bench/fullscreen.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp
# A copy of the application folder whose welcome host goes nowhere.
cp -r "$build/tevora" "$tmp/app"
printf '[welcome]\nhost=127.0.0.1:9\n' > "$tmp/app/endpoints.ini"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bench/fullscreen_latency" "$tmp/app" "$tmp/app/demo.swf" "$runs" 2>/dev/null
