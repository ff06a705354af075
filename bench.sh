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
# Interleaved at random, so that a busy moment of a shared machine does not fall on one benchmark
# and tilt its ratios.
./build/bench/spherebox_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_enable_random_interleaving=true --benchmark_format=csv "$@" 2>/dev/null |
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
            # The speed goals: the default Start, a large picture and the Fit picture against
            # the memset of their bytes; the Start of each projection by longitude and of the
            # lens at every k against the default Start (21 samples); a lens-dial step against
            # the memset; 1,000 boxes against 1,000 single boxes and a clear, and smooth against
            # the memset.
            header = 0
            time["1000 x BM_DrawBox + clear"] = 1000 * time["BM_DrawBox"] + time["BM_ClearImage"]
            for (i = 1; i <= n; i++) {
                b = order[i]
                if (b ~ /^BM_StartCommand\/(cylindrical|equirectangular|mercator|panini|lens)\//) {
                    reference = "BM_StartCommand"
                    limit = b ~ /\/smooth$/ ? 5 : 1.5
                } else if (b == "BM_LensDialStep" || b == "BM_StartCommand") {
                    reference = "BM_Memset"
                    limit = b == "BM_StartCommand" ? 3 : 10
                } else if (b == "BM_RenderLarge/2000x2000" || b == "BM_ResizeRedraw/1920x1080") {
                    reference = "BM_Memset" substr(b, index(b, "/"))
                    limit = 3
                } else if (b == "BM_DrawBoxes/1000") {
                    reference = "1000 x BM_DrawBox + clear"
                    limit = 1.2
                } else if (b == "BM_DrawBoxes/1000/smooth") {
                    reference = "BM_Memset"
                    limit = 3000
                } else {
                    continue
                }
                if (!(reference in time) || time[reference] == 0)
                    continue
                if (!header++)
                    printf "\n%-42s %-26s %8s %8s\n", "goal", "against", "measured", "at most"
                ratio = time[b] / time[reference]
                printf "%-42s %-26s %7.2fx %7.2fx  %s\n", b, reference, ratio, limit,
                    ratio <= limit ? "met" : "MISSED"
            }
        }'
