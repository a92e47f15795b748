#!/usr/bin/env bash
# One entry point for a fresh Debian machine: installs what is missing, configures,
# builds, then runs Velmora ("run") or the whole test suite ("test").
# Safe to repeat: packages already present are not touched and ninja/ccache rebuild only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-serialport-dev zlib1g-dev libarchive-dev
          libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth imagemagick
          desktop-file-utils libxml2-utils shared-mime-info)

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        sudo_if_needed apt-get update -qq
        sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

build() {
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
    [ -f build/default/build.ninja ] || cmake --preset default >/dev/null
    cmake --build --preset default -j "$(nproc)"
}

run_velmora() {
    local exe=build/default/Velmora session="build/default/Resources/Advanced Review Tutorial.grr"
    local args=()
    [ -f "$session" ] && args+=("$PWD/$session")
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        exec "$exe" "${args[@]}"
    fi
    # No display: run under Xvfb, take a screenshot of the screen, and stop.
    local shot="$PWD/build/velmora-screenshot.png"
    xvfb-run -a -s "-screen 0 1280x900x24" bash -c '
        "$0" "${@:2}" & pid=$!
        sleep 4
        import -window root "$1"
        kill $pid; wait $pid 2>/dev/null || true' "$exe" "$shot" "${args[@]}"
    echo "Velmora ran headless; screenshot saved to $shot"
}

case "${1:-}" in
    run)  install_missing; build; run_velmora ;;
    test) install_missing; build; ctest --preset default -j "$(nproc)" ;;
    *)    echo "usage: $0 run|test" >&2; exit 2 ;;
esac
