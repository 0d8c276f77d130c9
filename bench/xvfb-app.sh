#!/usr/bin/env bash
# Runs one of the benchmark programs on a private X server (Xvfb), with a
# private home and a copy of the application folder whose welcome host goes
# nowhere; "@APP@" in the arguments stands for that copy's path.
#   bench/xvfb-app.sh BUILD_DIR PROGRAM [ARGS...]
#   e.g. bench/xvfb-app.sh build skin_apply @APP@ 30
set -euo pipefail
build=$1
program=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp
cp -r "$build/tevora" "$tmp/app"
printf '[welcome]\nhost=127.0.0.1:9\n' > "$tmp/app/endpoints.ini"
args=()
for a in "$@"; do args+=("${a//@APP@/$tmp/app}"); done
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bench/$program" "${args[@]}" 2>/dev/null
