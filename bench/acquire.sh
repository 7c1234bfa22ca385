#!/bin/sh
# Rendering an A1 vector plan at 300 dpi: Mosarq (Poppler into memory)
# against `pdftoppm -r 300` (to /dev/null); a 600 dpi grey scan of the SANE
# test backend's whole area (200 x 200 mm): Mosarq against `scanimage`.
# Best of RUNS for wall-clock and processor time, peak resident memory of
# one job per process, that peak over the picture's size in memory, and
# the same for what the job added to the program's own resident size.
# Usage: bench/acquire.sh BUILD_DIR [RUNS]   (SKIP_PDF=1: the scan alone)
set -e
build=${1:?build dir}
runs=${2:-3}
bin=$build/bench/acquire_peak
[ -x "$bin" ] || bin=$build/acquire_peak
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/sane"
echo test > "$work/sane/dll.conf"
export SANE_CONFIG_DIR="$work/sane"
"$bin" make-pdf "$work/a1.pdf"

min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
# ours MODE ARGS... -> "wall cpu peak_kib picture_bytes base_kib"
ours() {
    w=""; c=""; p=0; b=0; z=0
    for i in $(seq "$runs"); do
        set -- $("$bin" "$@" 2>/dev/null) "$@"
        w=$(min "$w" "$1"); c=$(min "$c" "$5"); p=$2; b=$6; z=$7
        shift 7
    done
    echo "$w $c $p $b $z"
}
# theirs COMMAND... -> "wall cpu peak_kib"
theirs() {
    w=""; c=""; p=0
    for i in $(seq "$runs"); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" > /dev/null 2>&1
        set -- $(cat "$work/time") "$@"
        w=$(min "$w" "$1"); c=$(min "$c" "$(echo "$2 + $3" | bc)"); p=$4
        shift 4
    done
    echo "$w $c $p"
}
ratio() { if [ "$(echo "$2 > 0" | bc)" = 1 ]; then printf "%.2f" "$(echo "$1 / $2" | bc -l)"; else echo "-"; fi; }
report() { # name ours theirs
    set -- "$1" $2 $3
    printf "%-10s %8s %8s %7s %8s %8s %7s %9.1f %9.1f %9.1f %7.2f %9.1f %7.2f\n" "$1" "$7" "$2" "$(ratio "$2" "$7")" \
        "$8" "$3" "$(ratio "$3" "$8")" "$(echo "$9 / 1024" | bc -l)" "$(echo "$4 / 1024" | bc -l)" \
        "$(echo "$5 / 1048576" | bc -l)" "$(echo "$4 * 1024 / $5" | bc -l)" "$(echo "($4 - $6) / 1024" | bc -l)" \
        "$(echo "($4 - $6) * 1024 / $5" | bc -l)"
}
printf "%-10s %8s %8s %7s %8s %8s %7s %9s %9s %9s %7s %9s %7s\n" job their_s ours_s wall_x their_cpu ours_cpu cpu_x \
    their_MiB ours_MiB pic_MiB mem/pic job_MiB job/pic
[ -n "$SKIP_PDF" ] || report "pdf 300" "$(ours pdf "$work/a1.pdf" 300)" "$(theirs pdftoppm -r 300 "$work/a1.pdf")"
report "scan 600" "$(ours scan 600)" \
    "$(theirs scanimage -d test:0 --mode Gray --resolution 600 -l 0 -t 0 -x 200 -y 200 --format=pnm)"
