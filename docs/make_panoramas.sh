#!/bin/sh
# Renders the views from inside a room (equirectangular: 6-point perspective, the whole sphere
# on a 2:1 picture that a 360-degree viewer shows around you) and along a street (cylindrical:
# 4-point perspective, the verticals straight), for the README.
# Usage: docs/make_panoramas.sh [path of spherebox]   (default: build/program/spherebox)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/program/spherebox}
# Lines three pixels wide and antialiased, so that they survive the README's scaling down.
"$program" --render "$root/docs/room.png" --scene "$root/docs/room.spherebox" --size 2000x1000 \
    --projection equirectangular --window full --antialias --line-width 3
"$program" --render "$root/docs/street.png" --scene "$root/docs/street.spherebox" \
    --size 2000x1000 --projection cylindrical --window full --antialias --line-width 3
