#!/usr/bin/env bash
# Runs the built Release suite again and again while another build keeps the machine busy, to find
# tests that depend on timing. Each round runs ctest with twice as many jobs as there are cores.
#   tools/suite_under_load.sh [ROUNDS]   (default 20; the build tree is build/)
# Prints each round's failures and ends with how many rounds failed.
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
jobs=$(($(nproc) * 2))
export QT_QPA_PLATFORM=offscreen

# The load: a build of the sanitizer tree from nothing, again and again, in a folder of its own.
load_dir=$(mktemp -d)
setsid bash -c '
    while :; do
        cmake -S . -B "$1" -DSPHEREBOX_SANITIZE=ON -DSPHEREBOX_BENCH=OFF >/dev/null 2>&1
        cmake --build "$1" -j "$(nproc)" >/dev/null 2>&1
        cmake --build "$1" --target clean >/dev/null 2>&1
    done' load "$load_dir" &
load=$!
trap 'kill -- -"$load" 2>/dev/null; rm -rf "$load_dir"' EXIT

failed=0
for round in $(seq 1 "$rounds"); do
    log=$(mktemp)
    if ctest --test-dir build -j "$jobs" --output-on-failure >"$log" 2>&1; then
        echo "round $round: passed"
    else
        failed=$((failed + 1))
        echo "round $round: failed"
        grep -E "^\s*[0-9]+ - |Failure|Expected|Which is|FAILED" "$log" | head -40
    fi
    rm -f "$log"
done
echo "$((rounds - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
