#!/usr/bin/env bash
# Builds Spherebox in Release (installing what is missing) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
configure_tree build
# The program and what installing it takes besides, so that `cmake --install build` works too.
cmake --build build -j "$(nproc)" --target package_contents
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "spherebox needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    exit 1
fi
exec ./build/program/spherebox
