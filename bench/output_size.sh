#!/bin/sh
# Size, time and memory of tiled PDF output for a 100-megapixel plan, next
# to ImageMagick's convert and img2pdf, and printing through the CUPS PDF
# queue (when one answers) against the PDF file path.
#   usage: bench/output_size.sh BUILD_DIR [WIDTH_PX HEIGHT_PX]
set -e
BUILD=$(cd "${1:?usage: output_size.sh BUILD_DIR}" && pwd)
W=${2:-12000}
H=${3:-8400}
TILE="$BUILD/bin/mosarq-tile"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

/usr/bin/python3 - "$W" "$H" <<'PY'
import sys, random
from PIL import Image, ImageDraw, ImageFilter
w, h = int(sys.argv[1]), int(sys.argv[2])
random.seed(7)
im = Image.new("L", (w, h), 255)
d = ImageDraw.Draw(im)
# A plan: ribs, spars, circles and lettering, drawn in black on white.
for i in range(900):
    x0, y0 = random.randrange(w), random.randrange(h)
    if i % 3 == 0:
        d.line([x0, y0, x0 + random.randrange(-3000, 3000), y0 + random.randrange(-300, 300)], fill=0, width=random.choice([3, 4, 6]))
    elif i % 3 == 1:
        r = random.randrange(50, 900)
        d.ellipse([x0 - r, y0 - r, x0 + r, y0 + r], outline=0, width=4)
    else:
        d.text((x0, y0), "RIB %d  SPAR %d" % (i, i * 7), fill=0)
for x in range(0, w, 600):
    d.line([x, 0, x, h], fill=90, width=2)
im = im.filter(ImageFilter.SMOOTH)   # scanned edges: grey anti-aliasing
im.save("grey.png", optimize=False)
mono = im.point(lambda v: 255 if v > 160 else 0).convert("1")
mono.save("mono.png")
mono.save("mono_g4.tif", compression="group4")
im.save("grey.tif", compression="tiff_lzw")
im.convert("RGB").save("photo.jpg", quality=88)
PY

mkdir -p magick
cat > magick/policy.xml <<'XML'
<policymap>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="width" value="128KP"/>
  <policy domain="resource" name="height" value="128KP"/>
  <policy domain="resource" name="area" value="16GP"/>
  <policy domain="resource" name="disk" value="64GiB"/>
  <policy domain="coder" rights="read|write" pattern="PDF"/>
</policymap>
XML

# Debian's ImageMagick policy forbids PDF and big pictures, and the system
# file is read after MAGICK_CONFIGURE_PATH's. As root, a private mount
# namespace shows convert our own policy without touching the system's.
cat > magick.sh <<'SH'
#!/bin/sh
policy=$(dirname "$0")/magick/policy.xml
export MAGICK_CONFIGURE_PATH=$(dirname "$0")/magick
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
    exec unshare -m sh -c 'mount --bind "$0" /etc/ImageMagick-6/policy.xml && exec "$@"' "$policy" "$@"
fi
exec "$@"
SH
chmod +x magick.sh

measure() {  # label, command...: prints seconds and peak memory
    label=$1; shift
    /usr/bin/time -f "%e %M" -o t.txt "$@" > out.txt 2> err.txt || { echo "$label: failed: $(tail -2 err.txt)"; return; }
    set -- $(cat t.txt)
    printf "%-34s %7.2f s  peak %6d MB\n" "$label" "$1" $(($2 / 1024))
}
size() { printf "%-34s %9.1f MB\n" "$1" "$(echo "$(stat -c %s "$2") / 1048576" | bc -l)"; }

echo "picture: ${W} x ${H} pixels ($(( W * H / 1000000 )) megapixels), tiled 1300 mm wide on A4"
for pic in grey.png grey.tif mono.png mono_g4.tif photo.jpg; do
    case $pic in
        grey.*) decoded=$((W * H)) ;;
        mono*) decoded=$((W * H / 8)) ;;
        photo.jpg) decoded=$((W * H * 4)) ;;
    esac
    echo "--- $pic ($(stat -c %s $pic | awk '{printf "%.1f MB", $1/1048576}'), decoded $((decoded / 1048576)) MB)"
    measure "mosarq-tile --pdf" "$TILE" "$pic" --width 1300mm --pdf tiles.pdf --crop-marks --page-numbers
    head -1 out.txt
    size "  tiled PDF" tiles.pdf
    echo "  size ratio to the picture file:  $(echo "scale=3; $(stat -c %s tiles.pdf) / $(stat -c %s $pic)" | bc)"
    measure "convert pic pic.pdf" "$WORK/magick.sh" /usr/bin/convert "$pic" magick.pdf
    [ -f magick.pdf ] && size "  convert's PDF" magick.pdf
    measure "img2pdf pic -o pic.pdf" img2pdf "$pic" -o img2pdf.pdf
    [ -f img2pdf.pdf ] && size "  img2pdf's PDF" img2pdf.pdf
    rm -f tiles.pdf magick.pdf img2pdf.pdf
done

if lpstat -r 2>/dev/null | grep -q "is running" && lpstat -p MosarqPDF >/dev/null 2>&1; then
    echo "--- printing grey.png through the CUPS queue MosarqPDF"
    measure "mosarq-tile --printer (to queue)" "$TILE" grey.png --width 1300mm --printer MosarqPDF
    head -1 out.txt
    start=$(date +%s.%N)
    while lpstat -o MosarqPDF 2>/dev/null | grep -q MosarqPDF; do sleep 0.2; done
    echo "  queue finished the job $(echo "$(date +%s.%N) - $start" | bc | cut -c1-5) s after submission"
fi
