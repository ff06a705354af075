#!/usr/bin/env bash
# Builds in Release and prints each benchmark with its ratio to BM_Memset of the same run: a
# benchmark named for a picture's size (BM_ResizeRedraw/1920x1080) against the memset of that
# picture's bytes (BM_Memset/1920x1080), every other against the 500 x 500 one; then each speed
# goal with its measured ratio and its limit.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
configure_tree build
cmake --build build -j "$(nproc)" --target spherebox_bench
./build/bench/spherebox_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "$@" 2>/dev/null |
    awk -F, '
        /_median"?,/ {
            name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
            time[name] = $4; unit[name] = $5; order[++n] = name
        }
        END {
            if (!("BM_Memset" in time)) { print "no BM_Memset in the run"; exit 1 }
            printf "%-42s %12s  %s\n", "benchmark", "median", "ratio to BM_Memset (of its size)"
            for (i = 1; i <= n; i++) {
                b = order[i]
                reference = "BM_Memset"
                if (match(b, /\/[0-9]+x[0-9]+$/) && (("BM_Memset" substr(b, RSTART)) in time))
                    reference = "BM_Memset" substr(b, RSTART)
                printf "%-42s %9.2f %s  %6.2fx\n", b, time[b], unit[b], time[b] / time[reference]
            }
            # The speed goals: the Start of each projection by longitude and of the lens at every
            # k against the default Start (21 samples), and a lens-dial step against the memset.
            header = 0
            for (i = 1; i <= n; i++) {
                b = order[i]
                if (b ~ /^BM_StartCommand\/(cylindrical|equirectangular|mercator|panini|lens)\//) {
                    reference = "BM_StartCommand"
                    limit = b ~ /\/smooth$/ ? 5 : 1.5
                } else if (b ~ /^BM_LensDialStep/) {
                    reference = "BM_Memset"
                    limit = 10
                } else {
                    continue
                }
                if (!(reference in time))
                    continue
                if (!header++)
                    printf "\n%-42s %-16s %8s %8s\n", "goal", "against", "measured", "at most"
                ratio = time[b] / time[reference]
                printf "%-42s %-16s %7.2fx %7.2fx  %s\n", b, reference, ratio, limit,
                    ratio <= limit ? "met" : "MISSED"
            }
        }'
