#!/bin/sh
# Start-up time to the main window shown, against a minimal Qt Widgets window.
# Each program reports, as it shows its window, the microseconds since it was
# launched; the process's own ending is not counted.
# Usage: bench/startup.sh [build folder] [runs]
set -e
build=${1:-build}
runs=${2:-20}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export MOSARQ_QUIT_WHEN_SHOWN=1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$home/run" && chmod 700 "$home/run"
"$build/bin/mosarq" >/dev/null 2>&1 # the first run makes the settings
measure() {
    i=0
    total=0
    while [ $i -lt "$runs" ]; do
        us=$(MOSARQ_LAUNCH_NS=$(date +%s%N) "$@" 2>&1 >/dev/null | sed -n 's/^shown //p')
        total=$((total + us))
        i=$((i + 1))
    done
    echo $((total / runs / 1000))
}
m=$(measure "$build/bin/bench_startup_minimal")
q=$(measure "$build/bin/mosarq")
echo "minimal Qt window: ${m} ms"
echo "mosarq (its 200 ms splash included): ${q} ms"
echo "mosarq without the splash's fixed 200 ms: $((q - 200)) ms"
awk -v q="$q" -v m="$m" 'BEGIN { printf "ratio: %.2f (without the splash %.2f)\n", q / m, (q - 200) / m }'
