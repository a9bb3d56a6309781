#!/usr/bin/env bash
# Renders the picture of the main window in the operator's guide, docs/Hauptfenster.png, from
# the real window without a display: builds the application tests in build/test (the test
# build of scripts/test.sh) and runs the test that draws the picture, which writes it where
# VAREX_GUIDE_PICTURE says. Run it after a change to the main window or to the sample layout.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
if [ ! -f build/test/build.ninja ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVAREX_SANITIZE=ON
fi
cmake --build build/test --target test_app
cd build/test
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8 \
    VAREX_GUIDE_PICTURE="$root/docs/Hauptfenster.png" \
    tests/test_app --gtest_filter=Guide.PictureOfTheMainWindow --gtest_brief=1
echo "docs/Hauptfenster.png written"
