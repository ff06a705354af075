#!/bin/sh
# Builds the fuzz targets with clang++ under build-fuzz/ and fuzzes the field text conversion, then
# the scene reader, each for the given time.
# Usage: fuzz/run_fuzz.sh [seconds]   (default 60). Exits non-zero when a fuzzer finds a crash;
# the crashing input is then kept in build-fuzz/ for a regression test.
set -eu

seconds=${1:-60}
case $seconds in
'' | *[!0-9]*)
    echo "usage: $0 [seconds]" >&2
    exit 2
    ;;
esac

if ! command -v clang++ >/dev/null 2>&1; then
    echo "clang++ not found: fuzzing skipped"
    exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSPHEREBOX_FUZZ=ON
cmake --build "$build" --target number_text_fuzz scene_file_fuzz

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
trap 'exit 130' INT TERM

# A few seeds to start from: valid texts, near misses and edges of the range.
n=0
for seed in "1.5" "  -2.5" ".5" "5." "." "e5" "1E+2" "+7" "-0" "1e400" "-1e309" "1.8e308" \
    "4.9e-324" "1e-400" "1e5120" "-1e-5120" "0e6000" "1e99999999999999999999" "abc" "1,5" \
    "2.5 " "1.5e" "1e5x" "-" "--1" "1 2" "123456789012345678901234567890123456789012345e-20" \
    "0.000000000000000000000000000000000000000000000000001e60"; do
    n=$((n + 1))
    printf '%s' "$seed" >"$corpus/seed$n"
done
printf '\t1' >"$corpus/tab"
printf '1\200' >"$corpus/high"

status=0
"$build/fuzz/number_text_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$build/" "$corpus" || status=$?
if [ "$status" -ne 0 ]; then
    echo "number_text_fuzz failed (exit $status); crashing input in $build/" >&2
    exit "$status"
fi

# Scenes to start from: a whole valid one, one with numbers and no top, and near misses.
scenes=$(mktemp -d)
trap 'rm -rf "$corpus" "$scenes" "$scenes.dict"' EXIT
cat >"$scenes/valid" <<'JSON'
{"spherebox": 1,
 "box": {"A": ["0", "0", "-2.5"], "B": ["5", "0", "-2.5"], "C": ["5", "5", "-2.5"],
         "D": ["0", "5", "-2.5"], "A'": ["0", "0", "2.5"], "B'": ["5", "0", "2.5"],
         "C'": ["5", "5", "2.5"], "D'": ["0", "5", "2.5"]},
 "horizontal_angle": "20", "vertical_angle": "30", "center_distance": "9",
 "window": {"left": "-4", "right": "7", "bottom": "-7", "top": "4"}}
JSON
sed -e 's/, "top": "4"//' -e 's/"20"/20.5/' -e 's/"-7"/-1e308/' "$scenes/valid" >"$scenes/numbers"
sed -e 's/"spherebox": 1/"spherebox": 3/' "$scenes/valid" >"$scenes/future"
sed -e 's/"9"/"9,5"/' "$scenes/valid" >"$scenes/refused"
printf '{"spherebox": 1, "box": [' >"$scenes/truncated"
sed -e 's/"top": "4"}}/"top": "4"}, "projection": "stereographic", "guides": true, "labels": true}/' \
    "$scenes/valid" >"$scenes/choices"
sed -e 's/"top": "4"}}/"top": "4"}, "projection": "lens", "lens": -0.35, "panini_d": 2.5}/' \
    "$scenes/valid" >"$scenes/dial"
# Version 2: several boxes with colours, the current one and grids, and near misses of each.
cat >"$scenes/boxes" <<'JSON'
{"spherebox": 2, "current": 1,
 "boxes": [{"A": ["0", "0", "-2.5"], "B": ["5", "0", "-2.5"], "C": ["5", "5", "-2.5"],
            "D": ["0", "5", "-2.5"], "A'": ["0", "0", "2.5"], "B'": ["5", "0", "2.5"],
            "C'": ["5", "5", "2.5"], "D'": ["0", "5", "2.5"], "color": "#ff0000"},
           {"A": [6, 0, -2.5], "B": [9, 0, -2.5], "C": [9, 5, -2.5], "D": [6, 5, -2.5],
            "A'": [6, 0, 2.5], "B'": [9, 0, 2.5], "C'": [9, 5, 2.5], "D'": [6, 5, 2.5],
            "color": "#0000FF"}],
 "grids": [{"plane": "xy", "at": "-2.5", "spacing": "1", "count": 20, "color": "#c0c0c0"},
           {"plane": "yz", "at": 3, "spacing": 0.5, "count": 1000},
           {"plane": "xz", "at": "1e400", "spacing": "1e-300", "count": 1}],
 "horizontal_angle": "20", "vertical_angle": "30", "center_distance": "9",
 "window": {"left": "-4", "right": "7", "bottom": "-7", "top": "4"}}
JSON
sed -e 's/"current": 1/"current": 2/' "$scenes/boxes" >"$scenes/current"
sed -e 's/"#0000FF"/"#00f"/' "$scenes/boxes" >"$scenes/colour"
sed -e 's/"plane": "yz"/"plane": "zy"/' "$scenes/boxes" >"$scenes/plane"
sed -e 's/"count": 1000/"count": 1001/' -e 's/"spacing": 0.5/"spacing": 0/' "$scenes/boxes" \
    >"$scenes/grid"
sed -e 's/"spherebox": 2/"spherebox": 1/' "$scenes/boxes" >"$scenes/old"
# The keys and words of scenes, for the fuzzer to splice in.
cat >"$scenes.dict" <<'DICT'
"\"spherebox\""
"\"box\""
"\"boxes\""
"\"current\""
"\"grids\""
"\"plane\""
"\"at\""
"\"spacing\""
"\"count\""
"\"color\""
"\"xy\""
"\"yz\""
"\"xz\""
"\"#c0c0c0\""
"\"A'\""
"\"D'\""
"\"window\""
"\"top\""
"\"lens\""
"\"panini_d\""
DICT
"$build/fuzz/scene_file_fuzz" -max_total_time="$seconds" -max_len=8192 -dict="$scenes.dict" \
    -artifact_prefix="$build/" "$scenes" || status=$?
if [ "$status" -ne 0 ]; then
    echo "scene_file_fuzz failed (exit $status); crashing input in $build/" >&2
fi
exit "$status"
