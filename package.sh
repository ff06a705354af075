#!/usr/bin/env bash
# Builds what the Debian package holds in Release (installing what is missing), and no test or
# benchmark, and makes the package, build/spherebox_<version>_<arch>.deb, with CPack.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup.sh

# dpkg-shlibdeps (dpkg-dev) works out the package's dependencies; CPack finds the programs to
# examine with file.
ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev file
configure_tree build
cmake --build build -j "$(nproc)" --target package_contents
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cpack -G DEB --config build/CPackConfig.cmake -B build >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$log")
echo "Made ${deb#"$PWD/"}. Install it with:"
echo "    sudo apt-get install ./${deb#"$PWD/"}"
