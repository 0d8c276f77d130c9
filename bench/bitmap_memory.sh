#!/usr/bin/env bash
# Peak memory playing 100 different 2,048 x 2,048 bitmaps, one per frame.
#   bench/bitmap_memory.sh [BUILD]
set -euo pipefail
build="${1:-build}"
movie="$(mktemp --suffix=.swf)"
trap 'rm -f "$movie"' EXIT
"$build/bench/bitmap_memory" write "$movie"
"$build/bench/bitmap_memory" play "$movie"
