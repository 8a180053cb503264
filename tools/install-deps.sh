#!/usr/bin/env bash
# Installs the Debian packages that a make target needs, and only those that are missing.
#   tools/install-deps.sh build|test|bench|frames|fuzz
# As root it runs apt-get; otherwise sudo when that works without a password prompt;
# otherwise it prints the exact command to run and fails.
set -euo pipefail

# Each list is what one make target needs on a fresh Debian 12, and no more.
# The viewer: compiler, build tools, Qt 6 (its xcb platform plugin comes with qt6-base-dev),
# libjpeg-turbo, and the xcb headers for the window manager hints the window writes.
build=(cmake ninja-build g++ qt6-base-dev libjpeg62-turbo-dev libxcb1-dev)
# Every test: GoogleTest and GoogleMock; the end-to-end tests drive the real window on a private
# Xvfb, with and without openbox, through Xlib, XTest and xdotool; the format check.
test=("${build[@]}" libgtest-dev libgmock-dev libx11-dev libxtst-dev xvfb xdotool openbox
      clang-format)
case "${1:-build}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${test[@]}") ;;
    bench) wanted=("${build[@]}" libbenchmark-dev libx11-dev xvfb xdotool feh dbus-daemon) ;;
    frames) wanted=("${build[@]}" povray) ;;
    fuzz) wanted=("${build[@]}" clang libclang-rt-14-dev) ;;
    *) echo "usage: $0 build|test|bench|frames|fuzz" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
