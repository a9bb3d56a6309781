#!/usr/bin/env bash
# Installs, with apt-get, everything the build, the tests and the programs need on Debian 12
# (the kernel's headers for the parallel-port driver's calls, setcap for the right to the
# interface card's ports, desktop-file-validate for the install's test, the three faces a system
# may give for "Arial", which the tests draw the names in: DejaVu Sans, Nimbus Sans, Liberation
# Sans; Qt's Wayland platform, so that the program runs natively in a Wayland session; and the
# desktops the window tests run on without a display: Xvfb with the window manager openbox and
# xdotool's clicks, and weston).
# Does nothing when all packages are there already.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config linux-libc-dev
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n qt6-wayland libgl-dev libfontconfig-dev
    libjpeg62-turbo-dev libzstd-dev nettle-dev libxxhash-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang-format xvfb xauth openbox x11-utils xdotool weston
    fonts-dejavu-core fonts-urw-base35 fonts-liberation
    libcap2-bin desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
