#!/usr/bin/env bash
# Puts a Debian 12 machine in shape to build droidmaze, builds it (the build
# draws the game's pictures, fonts and sounds into build/data), and then
# plays the game or runs every test.
#
#   bash tools/setup.sh play [game options]   install, build, start the game
#   bash tools/setup.sh test                  install, build, run every test
#   bash tools/setup.sh deps [more packages]  install only
#   bash tools/setup.sh web                   install, build the browser build
#                                             into build-web/ (and the native
#                                             build its data comes from)
#
# Packages are installed only when missing, with sudo when not run as root.
# DROIDMAZE_BUILD_DIR chooses the build folder (default: build).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${DROIDMAZE_BUILD_DIR:-$here/build}
jobs=$(nproc 2> /dev/null || echo 2)
packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libbenchmark-dev xvfb xauth)

install_missing() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2> /dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "setup: installing ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
}

mode=${1:-play}
shift || true
case "$mode" in
deps)
    install_missing "${packages[@]}" "$@"
    ;;
play)
    install_missing "${packages[@]}"
    configure
    cmake --build "$build" -j"$jobs" --target droidmaze
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "setup: no display here; start the game from a desktop session ($build/droidmaze)" >&2
        exit 1
    fi
    exec "$build/droidmaze" "$@"
    ;;
test)
    install_missing "${packages[@]}"
    configure
    cmake --build "$build" -j"$jobs"
    cd "$build"
    # The browser test (label web) runs after the web build: ctest -L web;
    # the long soak (label long) in a sanitizer build: ctest -L long.
    exec ctest --output-on-failure -j"$jobs" -LE 'web|long'
    ;;
web)
    install_missing "${packages[@]}" emscripten chromium
    configure
    cmake --build "$build" -j"$jobs" --target droidmaze droidmaze-data
    web_build=${DROIDMAZE_WEB_BUILD_DIR:-$here/build-web}
    # Debian's emscripten runs its JavaScript optimiser with the node on
    # PATH; a node that is not Debian's own looks for acorn only here.
    export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
    emcmake cmake -S "$here" -B "$web_build" -DCMAKE_BUILD_TYPE=Release \
        -DDROIDMAZE_NATIVE_DATA="$build/data" > /dev/null
    cmake --build "$web_build" -j"$jobs"
    echo "setup: the browser build is in $web_build. Serve it and open the page:"
    echo "  (cd $web_build && python3 -m http.server 8000 --bind 127.0.0.1)"
    echo "  http://127.0.0.1:8000/"
    ;;
*)
    echo "usage: bash tools/setup.sh play [game options] | test | web | deps [packages]" >&2
    exit 2
    ;;
esac
