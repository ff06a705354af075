# Shared by run.sh, test.sh and bench.sh: installs the Debian packages that are missing and
# builds a tree. Source it; it defines functions only.

# ensure_packages PKG...: installs with apt-get whichever of the packages is not installed yet.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# Packages that building the program needs.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libgtest-dev libbenchmark-dev fonts-dejavu-core)
# Packages that the install and package tests need besides desktop-file-utils: the validators and
# databases of the installed files, and the Debian package tools.
PACKAGE_TEST_PACKAGES=(appstream shared-mime-info man-db dpkg-dev file lintian)

# configure_tree DIR [CMAKE ARGS...]: configures DIR in Release. Configuring again each time is
# quick, and it finds tools installed since the last run; the output shows only on failure.
configure_tree() {
    local dir=$1
    shift
    local log
    log=$(mktemp)
    if ! cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        return 1
    fi
    grep -i "left out" "$log" || true
    rm -f "$log"
}

# build_tree DIR [CMAKE ARGS...]: configures DIR (once) and builds all of it.
build_tree() {
    configure_tree "$@"
    cmake --build "$1" -j "$(nproc)"
}
