#!/usr/bin/env bash
# Pictures of the main window and the about box in each of the thirteen
# skins, on a private X server, playing the demo movie.
#   tools/skin-screenshots.sh [BUILD_DIR] [OUT_FOLDER]
set -euo pipefail
build=${1:-build}
out=${2:-skin-screenshots}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp
cp -r "$build/tevora" "$tmp/app"
printf '[welcome]\nhost=127.0.0.1:9\n' > "$tmp/app/endpoints.ini"
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/tools/skin-screenshots" "$tmp/app" "$tmp/app/demo.swf" "$(cd "$out" && pwd)" 2>/dev/null
