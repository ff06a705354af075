#!/bin/sh
# Renders the same box from the same eye in each of the five projections, for the README.
# Usage: docs/make_projections.sh [path of spherebox]   (default: build/program/spherebox)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/program/spherebox}
for projection in orthographic equisolid equidistant stereographic rectilinear; do
    "$program" --render "$root/docs/projection-$projection.png" --projection "$projection" \
        --smooth --guides --horizontal-angle 35 --vertical-angle 20 --distance 8 \
        --window=-11,13,-12
done
