#!/usr/bin/env bash
# Installs, with apt-get, everything the build, the tests and the programs need on Debian 12
# (setcap for the right to the interface card's ports, desktop-file-validate for the install's
# test, and the three faces a system may give for "Arial", which the tests draw the names in:
# DejaVu Sans, Nimbus Sans, Liberation Sans).
# Does nothing when all packages are there already.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libfontconfig-dev
    libjpeg62-turbo-dev nettle-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang-format xvfb xauth fonts-dejavu-core fonts-urw-base35 fonts-liberation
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
