#!/bin/sh
# Renders the README's three scenes of many boxes: a room with furniture seen from inside in
# equirectangular 6-point perspective (the whole sphere on a 2:1 picture that a 360-degree
# viewer shows around you), a street of houses in cylindrical 4-point perspective, and a block of
# boxes over a floor grid in a 5-point fisheye (equidistant), with its guides.
# Usage: docs/make_scenes.sh [path of spherebox]   (default: build/program/spherebox)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/program/spherebox}
# Lines antialiased and wider than a pixel, so that they survive the README's scaling down.
"$program" --render "$root/docs/room.png" --scene "$root/docs/room.spherebox" --size 2000x1000 \
    --projection equirectangular --window full --antialias --line-width 3
"$program" --render "$root/docs/street.png" --scene "$root/docs/street.spherebox" \
    --size 2000x1000 --projection cylindrical --window full --antialias --line-width 3
"$program" --render "$root/docs/block.png" --scene "$root/docs/block.spherebox" --size 1000 \
    --guides --antialias --line-width 2
