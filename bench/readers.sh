#!/bin/sh
# Opening a 10000 x 10000 colour TIFF, PNG and JPEG: Mosarq's reader against
# the bare decoder (FreeImage_Load, or QImageReader::read for JPEG), best of
# RUNS for time, peak resident memory of one decode per process.
# Usage: bench/readers.sh BUILD_DIR [SIZE] [RUNS]
set -e
build=${1:?build dir}
size=${2:-10000}
runs=${3:-3}
bin=$build/bench/readers_peak
[ -x "$bin" ] || bin=$build/readers_peak
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" make "$work" "$size"
best() { # mode file -> "seconds peak_kib"
    b=""; p=0
    for i in $(seq "$runs"); do
        set -- $("$bin" "$1" "$2") "$1" "$2"
        if [ -z "$b" ] || [ "$(echo "$1 < $b" | bc)" = 1 ]; then b=$1; fi
        p=$2
        shift 4
    done
    echo "$b $p"
}
printf "%-5s %10s %10s %8s %12s %12s %10s\n" fmt bare_s mosarq_s t_ratio bare_MiB mosarq_MiB mem/pic
for f in tif png jpg; do
    # The decoded picture: 24-bit from FreeImage, 32-bit from Qt's JPEG reader.
    bare=bare-fi; bpp=3
    [ $f = jpg ] && bare=bare-qt && bpp=4
    decoded=$((size * size * bpp / 1024))
    set -- $(best $bare "$work/bench.$f")
    bt=$1; bm=$2
    set -- $(best mosarq "$work/bench.$f")
    mt=$1; mm=$2
    printf "%-5s %10s %10s %8.2f %12d %12d %10.2f\n" $f "$bt" "$mt" "$(echo "$mt / $bt" | bc -l)" \
        $((bm / 1024)) $((mm / 1024)) "$(echo "$mm / $decoded" | bc -l)"
done
ls -la "$work" | sed 's/^/# /'
