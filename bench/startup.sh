#!/usr/bin/env bash
# Start-up to the first shown window, against a bare Qt program that shows
# one empty main window; both started as whole processes, in turn, in one run,
# with the program once more without a skin to show what its skin costs.
# The limit is 1.5 x the bare program's time.
#   bench/startup.sh [BUILD_DIR] [RUNS] [all]
# With "all", each of the thirteen skins is saved in turn (its index written
# to setting.ini before each start) and each gets its own ratio.
# A window is shown on a display: with no QT_QPA_PLATFORM given, the script
# runs itself on a private X server (Xvfb) when it has one, else offscreen.
set -euo pipefail
build=${1:-build}
runs=${2:-30}
skins=${3:-}
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${TEVORA_BENCH_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  exec env TEVORA_BENCH_XVFB=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=$(cd "$build" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Started from the desktop, a program's working folder is the home folder:
# the probes start in the temporary one, so that the local movie list, which
# shows the working folder while none is chosen, lists the same few files
# wherever the bench is run from.
cd "$tmp"
export HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

# A copy of the application folder whose welcome host goes nowhere.
cp -r "$build/tevora" "$tmp/app"
printf '[welcome]\nhost=127.0.0.1:9\n' > "$tmp/app/endpoints.ini"

# Each probe prints the microseconds from the moment before it was started
# to its first exposed window, and its main thread's processor time until
# then. Each starts on a settled machine, as a program a person opens does:
# started straight after another one, a program is slowed by what the one
# before leaves the X server and the kernel to clean up (about 5 ms here, on
# either program), which makes the ratio look better than it is.
gap=${TEVORA_BENCH_GAP:-0.3}
probe() {  # probe tevora|plain|bare
  sleep "$gap"
  case $1 in
    tevora) "$build/bench/startup_probe_tevora" "$(date +%s%N)" "$tmp/app" ;;
    plain) "$build/bench/startup_probe_tevora" "$(date +%s%N)" "$tmp/plain" ;;
    bare) "$build/bench/startup_probe_bare" "$(date +%s%N)" ;;
  esac 2>/dev/null
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# The first and third quartiles of a column of numbers, "Q1 Q3".
quartiles() { sort -g | awk '{a[NR]=$1} END {q1 = int((NR + 3) / 4); q3 = int((3 * NR + 1) / 4); print a[q1], a[q3]}'; }

probe tevora >/dev/null  # warm the caches
probe bare >/dev/null

if [ "$skins" = all ]; then
  for ((i = 0; i < runs; i++)); do
    for n in $(seq 1 13); do
      printf '[setting]\nskinid=%d\n' "$n" > "$tmp/app/setting.ini"
      echo "$n $(probe tevora | cut -d' ' -f1) $(probe bare | cut -d' ' -f1)" >> "$tmp/times"
    done
  done
  echo "start-up to first window with each skin saved ($QT_QPA_PLATFORM, $runs runs each, medians)"
  for n in $(seq 1 13); do
    t=$(awk -v n="$n" '$1 == n {print $2}' "$tmp/times" | median)
    b=$(awk -v n="$n" '$1 == n {print $3}' "$tmp/times" | median)
    awk -v n="$n" -v t="$t" -v b="$b" 'BEGIN { printf "skin %2d: tevora %.1f ms, bare Qt %.1f ms, ratio %.2f\n", n, t / 1000, b / 1000, t / b }'
  done | tee "$tmp/report"
  awk '{r = $NF; if (r > worst) worst = r} END { printf "worst ratio %.2f of bare Qt; limit 1.5 -> %.2f of the limit\n", worst, worst / 1.5 }' "$tmp/report"
  exit 0
fi

# The same program without a skin (its skins folder missing, which start-up
# passes over) shows what the saved skin adds.
cp -r "$tmp/app" "$tmp/plain"
rm -rf "$tmp/plain/skins"
probe plain >/dev/null

# Each round starts the three in turn, the first of them changing from
# round to round: none is always the one started after a given other.
kinds=(tevora plain bare)
for ((i = 0; i < runs; i++)); do
  declare -A line=()
  for ((k = 0; k < 3; k++)); do
    kind=${kinds[$(((k + i) % 3))]}
    line[$kind]=$(probe "$kind")
  done
  echo "${line[tevora]} ${line[plain]} ${line[bare]}" >> "$tmp/times"
done
[ -n "${TEVORA_BENCH_RAW:-}" ] && cat "$tmp/times" >&2
column() { awk -v c="$1" '{print $c}' "$tmp/times"; }
t=$(column 1 | median) p=$(column 3 | median) b=$(column 5 | median)
tc=$(column 2 | median) pc=$(column 4 | median) bc=$(column 6 | median)
spread=$(awk '{print $1 / $5}' "$tmp/times" | quartiles)
skin=$(awk '{print $1 - $3}' "$tmp/times" | median)
awk -v t="$t" -v p="$p" -v b="$b" -v tc="$tc" -v pc="$pc" -v bc="$bc" -v spread="$spread" -v skin="$skin" \
    -v n="$runs" -v q="$QT_QPA_PLATFORM" 'BEGIN {
  split(spread, s, " ")
  printf "start-up to first window (%s, %d runs, median): tevora %.1f ms, bare Qt %.1f ms\n", q, n, t / 1000, b / 1000
  printf "ratio %.2f of bare Qt; limit 1.5 -> %.2f of the limit\n", t / b, t / b / 1.5
  printf "  one start against the bare one of its round: quartiles %.2f to %.2f\n", s[1], s[2]
  printf "  without a skin: %.1f ms, ratio %.2f; the saved skin adds %.1f ms (median of the rounds)\n", p / 1000, p / b, skin / 1000
  printf "  main thread processor time: tevora %.1f ms, without a skin %.1f ms, bare Qt %.1f ms (ratio %.2f)\n", tc / 1000, pc / 1000, bc / 1000, tc / bc
}'
