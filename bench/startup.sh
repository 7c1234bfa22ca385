#!/bin/sh
# Start-up time to the main window shown, against a minimal Qt Widgets window.
# Usage: bench/startup.sh [build folder] [runs]
set -e
build=${1:-build}
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MOSARQ_QUIT_WHEN_SHOWN=1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
"$build/bin/mosarq" >/dev/null 2>&1 # first run writes the desktop entry
measure() {
    start=$(date +%s%N)
    i=0
    while [ $i -lt "$runs" ]; do "$@" >/dev/null 2>&1; i=$((i + 1)); done
    end=$(date +%s%N)
    echo $(( (end - start) / runs / 1000000 ))
}
m=$(measure "$build/bin/bench_startup_minimal")
q=$(measure "$build/bin/mosarq")
echo "minimal Qt window: ${m} ms"
echo "mosarq (200 ms splash included): ${q} ms"
echo "mosarq without the splash's fixed 200 ms: $((q - 200)) ms"
awk -v q="$q" -v m="$m" 'BEGIN { printf "ratio: %.2f (without splash %.2f)\n", q / m, (q - 200) / m }'
