#!/usr/bin/env bash
# Renders the pictures in the operator's guide, docs/Hauptfenster.png (the main window) and
# docs/Protokoll.png (the window "Protokoll"), from the real windows without a display: builds
# the application tests in build/test (the test build of scripts/test.sh) and runs the tests that
# draw the pictures, which write them where VAREX_GUIDE_PICTURE and VAREX_PROTOKOLL_PICTURE say.
# Run it after a change to those windows or to the sample layout.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/build_test_app.sh
cd build/test
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8 \
    VAREX_GUIDE_PICTURE="$root/docs/Hauptfenster.png" \
    VAREX_PROTOKOLL_PICTURE="$root/docs/Protokoll.png" \
    tests/test_app --gtest_filter='Guide.PictureOfTheMainWindow:ProgramJournal.PictureOfTheWindow' \
    --gtest_brief=1
echo "docs/Hauptfenster.png and docs/Protokoll.png written"
