#!/bin/sh
# Screenshot of the main window with a picture open, on a private X server.
# Usage: scripts/screenshot.sh [picture] [output.png] [display]
# Without a picture a test grid is drawn. Settings go to a private home, so
# the user's own stay as they are. Needs Xvfb, xdotool and ImageMagick.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
picture=${1:-}
output=${2:-screenshot.png}
display=${3:-:99}
program="$root/build/bin/mosarq"
[ -x "$program" ] || { echo "build Mosarq first (scripts/build.sh)" >&2; exit 1; }

home=$(mktemp -d)
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$home/run" && chmod 700 "$home/run"

if [ -z "$picture" ]; then
    picture="$home/grid.png"
    lines=""
    for x in $(seq 0 100 1200); do lines="$lines line $x,0 $x,800"; done
    for y in $(seq 0 100 800); do lines="$lines line 0,$y 1200,$y"; done
    convert -size 1200x800 xc:'#f4f1e6' -stroke '#203060' -draw "$lines" "$picture"
fi

Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 &
server=$!
export DISPLAY="$display"
sleep 1
"$program" "$(realpath "$picture")" >/dev/null 2>&1 &
app=$!
window=$(xdotool search --sync --name "^Mosarq - " | head -n 1)
sleep 1
import -window "$window" "$output"
echo "$output"
