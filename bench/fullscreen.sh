#!/usr/bin/env bash
# Entering full screen: from the command to the movie's frame painted on the
# full-screen window, on a private X server (Xvfb), with the demo movie.
#   bench/fullscreen.sh [BUILD_DIR] [RUNS]
exec "$(dirname "$0")/xvfb-app.sh" "${1:-build}" fullscreen_latency @APP@ @APP@/demo.swf "${2:-20}"
