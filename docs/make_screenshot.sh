#!/usr/bin/env bash
# Makes docs/screenshot.png: both windows after Start with the initial box, from the real program
# on a private X server. Without a window manager the windows have no frames, so the picture
# shows them exactly where the program places them.
#
# Usage: docs/make_screenshot.sh [PROGRAM]    (default: build/program/spherebox, made by ./test.sh)
# Needs Xvfb, xdotool and ImageMagick's import (Debian: xvfb xdotool imagemagick).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/program/spherebox}
output=docs/screenshot.png

if [ ! -x "$program" ]; then
    echo "$program is missing: build the program first (./test.sh or ./run.sh)." >&2
    exit 1
fi
for tool in Xvfb xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: apt-get install xvfb xdotool imagemagick" >&2
        exit 1
    fi
done

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# wait_for SECONDS COMMAND...: polls until the command succeeds; fails when the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        if ((SECONDS >= deadline)); then
            echo "gave up waiting for: $*" >&2
            return 1
        fi
        sleep 0.05
    done
}

# pixel X Y: the colour of the screen pixel at (X, Y), as #RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n 1
}
pixel_is() {
    [ "$(pixel "$1" "$2")" = "$3" ]
}
# The bare screen is black: anything else there has been painted.
painted() {
    local colour
    colour=$(pixel "$1" "$2")
    [ -n "$colour" ] && [ "$colour" != '#000000' ]
}

window_shown() {
    xdotool search --onlyvisible --name "^$1\$" >/dev/null
}

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 10 grep -q '^[0-9][0-9]*$' "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" &
program_pid=$!

# Ready once both windows are painted: the panel's corner and the picture.
wait_for 15 window_shown "Sphere Projection - Control Panel"
wait_for 15 window_shown "Sphere Projection of Box"
wait_for 15 painted 26 93
wait_for 15 pixel_is 583 348 '#FFFFFF'

# Start, then wait for the first corner of the box (picture pixel (182, 257)) to turn red.
xdotool mousemove 341 261 click 1
wait_for 15 pixel_is 583 348 '#FF0000'

# From the panel's top-left corner (21, 88) to the view window's bottom-right one (899, 589).
# No timestamps in the file: the same picture gives the same bytes.
import -window root -crop 879x502+21+88 +repage -strip -define png:exclude-chunks=date,time \
    "$output"

xdotool mousemove 341 287 click 1
wait "$program_pid"
program_pid=
echo "wrote $output"
