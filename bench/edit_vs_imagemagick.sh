#!/bin/sh
# The picture edits on a SIZE x SIZE grey and colour plan against
# ImageMagick's convert doing the same operation. ImageMagick's time for an
# operation is its best run of "convert plan.mpc OPERATION null:" less its
# best run of "convert plan.mpc null:" (reading its own pixel cache file);
# Mosarq's is the best run of the edit on the picture in memory. Both use
# every core. Peak memory is Mosarq's, over the decoded picture, with the
# picture kept as the undo snapshot.
# Usage: bench/edit_vs_imagemagick.sh BUILD_DIR [SIZE] [RUNS]
set -e
build=${1:?build dir}
size=${2:-10000}
runs=${3:-3}
bin=$build/bench/edit_ops
[ -x "$bin" ] || bin=$build/edit_ops
convert=convert
[ -x /usr/bin/convert-im6.q16 ] && convert=/usr/bin/convert-im6.q16
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# Debian's policy stops ImageMagick at 128 megapixels and 256 MiB: this run
# gets its own limits.
mkdir -p "$work/magick"
cat > "$work/magick/policy.xml" <<'XML'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
</policymap>
XML
export MAGICK_CONFIGURE_PATH="$work/magick"

"$bin" make "$work" "$size"
$convert "$work/grey.pgm" "$work/grey.mpc"
$convert "$work/colour.ppm" "$work/colour.mpc"
rm -f "$work/grey.pgm" "$work/colour.ppm"

now() { date +%s.%N; }
best_convert() { # file args... -> best seconds
    file=$1; shift
    b=""
    for i in $(seq "$runs"); do
        t0=$(now); $convert "$file" "$@" null:; t1=$(now)
        t=$(echo "$t1 - $t0" | bc -l)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}

printf "%-7s %-10s %9s %9s %9s %7s %8s\n" plan edit im_total im_op mosarq ratio mem/pic
for kind in grey colour; do
    base=$(best_convert "$work/$kind.mpc")
    for op in invert flop rotate90 rotate1.5 resize50 greyscale; do
        case $op in
        invert) args="-negate" ;;
        flop) args="-flop" ;;
        rotate90) args="-rotate 90" ;;
        rotate1.5) args="-rotate 1.5" ;;
        resize50) args="-filter Lanczos -resize 50%" ;;
        greyscale) args="-colorspace Gray" ;;
        esac
        total=$(best_convert "$work/$kind.mpc" $args)
        imop=$(echo "$total - $base" | bc -l)
        set -- $("$bin" run "$kind" "$op" "$size" "$runs")
        printf "%-7s %-10s %9.3f %9.3f %9.3f %7.2f %8.2f\n" "$kind" "$op" "$total" "$imop" "$1" \
            "$(echo "$1 / $imop" | bc -l)" "$2"
    done
done

# The dialogs: making the reduced copy when one opens, and one preview
# update (tone and turn) on that copy.
for kind in grey colour; do
    set -- $("$bin" preview "$kind" "$size" "$runs")
    printf "preview %-7s open %.3f s, update %.1f ms\n" "$kind" "$1" "$(echo "$2 * 1000" | bc -l)"
done
