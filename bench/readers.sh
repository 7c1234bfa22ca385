#!/bin/sh
# Opening a 10000 x 10000 colour TIFF, PNG and JPEG: Mosarq's reader against
# the bare decoder (FreeImage_Load, or QImageReader::read for JPEG). Best of
# RUNS for wall-clock and processor time, peak resident memory of one decode
# per process, and that peak over the decoded picture's size.
# Usage: bench/readers.sh BUILD_DIR [SIZE] [RUNS]
set -e
build=${1:?build dir}
size=${2:-10000}
runs=${3:-5}
bin=$build/bench/readers_peak
[ -x "$bin" ] || bin=$build/readers_peak
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" make "$work" "$size"
min() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
best() { # mode file -> "wall cpu peak_kib"
    w=""; c=""; p=0
    for i in $(seq "$runs"); do
        out=$("$bin" "$1" "$2" 2>/dev/null)
        set -- $out "$1" "$2"
        w=$(min "$w" "$1"); c=$(min "$c" "$5"); p=$2
        shift 5
    done
    echo "$w $c $p"
}
printf "%-4s %8s %8s %7s %8s %8s %7s %9s %9s %7s\n" fmt bare_s ours_s wall_x bare_cpu ours_cpu cpu_x bare_MiB ours_MiB mem/pic
for f in tif png jpg; do
    # The decoded picture: 24-bit from FreeImage, 32-bit from Qt's JPEG reader.
    bare=bare-fi; bpp=3
    [ $f = jpg ] && bare=bare-qt && bpp=4
    decoded=$((size * size * bpp / 1024))
    set -- $(best $bare "$work/bench.$f"); bw=$1; bc=$2; bm=$3
    set -- $(best mosarq "$work/bench.$f"); mw=$1; mc=$2; mm=$3
    printf "%-4s %8s %8s %7.2f %8s %8s %7.2f %9d %9d %7.2f\n" $f "$bw" "$mw" "$(echo "$mw / $bw" | bc -l)" \
        "$bc" "$mc" "$(echo "$mc / $bc" | bc -l)" $((bm / 1024)) $((mm / 1024)) "$(echo "$mm / $decoded" | bc -l)"
done
