# Shared by scripts/demo and scripts/test: the Debian packages a build needs, installed
# when run as root, otherwise named in the exact line to run.
# shellcheck shell=bash

need_packages() {
    local missing=()
    if command -v dpkg-query >/dev/null 2>&1; then
        local p
        for p in "$@"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
                missing+=("$p")
        done
    fi
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "These packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev nlohmann-json3-dev)
# The packaging tools too: the tests build the Debian package and check it with lintian.
TEST_PACKAGES=(libgtest-dev libvterm-dev bash-completion libbenchmark-dev python3-jsonschema
    dpkg-dev debhelper lintian)
SANITIZE_PACKAGES=(clang libclang-rt-14-dev)
PACKAGE_PACKAGES=(dpkg-dev gzip)
# The browser edition: Emscripten and the console font to build the page (node-acorn for
# Emscripten's minifier), Chromium and Node to test it.
WEB_PACKAGES=(emscripten node-acorn python3 console-setup-linux)
WEB_TEST_PACKAGES=(chromium)
# Debian's Node and npm, unless a Node that brings its own npm is there already.
command -v node >/dev/null 2>&1 || WEB_TEST_PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || WEB_TEST_PACKAGES+=(npm)

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
