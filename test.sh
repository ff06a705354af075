#!/usr/bin/env bash
# Builds Spherebox and runs every test headless; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen

echo "== Release build"
build_tree build
ctest --test-dir build --output-on-failure -j "$(nproc)"
