#!/bin/sh
# Renders the same view as the plain 500-pixel picture, as a 1500-pixel antialiased one traced
# at its own size, and on an A4 page of a PDF, for the README.
# Usage: docs/make_sizes.sh [path of spherebox]   (default: build/program/spherebox)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/program/spherebox}
view="--horizontal-angle 35 --vertical-angle 15 --distance 7 --window=-5,7,-6"
# shellcheck disable=SC2086 # the view is a list of words
"$program" --render "$root/docs/size-500.png" $view
# shellcheck disable=SC2086
"$program" --render "$root/docs/size-1500-antialiased.png" $view --size 1500 --smooth \
    --antialias --line-width 2
# A page of the PDF, as pdftoppm (Debian: poppler-utils) shows it.
pdf=$(mktemp --suffix=.pdf)
trap 'rm -f "$pdf"' EXIT
# shellcheck disable=SC2086
"$program" --render "$pdf" $view --smooth --page A4
pdftoppm -r 40 -png -singlefile "$pdf" "$root/docs/pdf-page"
