#!/usr/bin/env bash
# Builds Spherebox and runs every test headless; exits non-zero on any failure.
#   the suite in a Release build, then again built with AddressSanitizer and
#   UndefinedBehaviorSanitizer, then a short fuzz run of the field text conversion when clang++
#   is present (FUZZ_SECONDS, default 60; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" xvfb xdotool imagemagick x11-utils openbox xclip poppler-utils \
    desktop-file-utils "${PACKAGE_TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen

echo "== Release build"
build_tree build -DSPHEREBOX_REQUIRE_DESKTOP_TESTS=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
build_tree build-asan -DSPHEREBOX_SANITIZE=ON -DSPHEREBOX_BENCH=OFF \
    -DSPHEREBOX_REQUIRE_DESKTOP_TESTS=ON
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

fuzz_seconds=${FUZZ_SECONDS:-60}
if [ "$fuzz_seconds" -gt 0 ] && command -v clang++ >/dev/null 2>&1; then
    echo "== Fuzzing the field text conversion and the scene reader, ${fuzz_seconds} s each"
    # libFuzzer comes with the runtime of the clang that is installed.
    clang_major=$(clang++ -dumpversion | cut -d. -f1)
    ensure_packages "libclang-rt-${clang_major}-dev"
    fuzz/run_fuzz.sh "$fuzz_seconds"
fi
