#!/usr/bin/env bash
# Renders every window of the program with the sample on real desktops without a display, for a
# look at how they read: on X11 (Xvfb with the window manager openbox) and on Wayland (weston),
# each at 1024 x 768 and at 3840 x 2160 with Qt's scale 2. Builds the application tests in
# build/test (the test build of scripts/test.sh) and runs the test that shows each window and
# takes the screen; the pictures go to build/pictures/<desktop>-<size>/. Run it after a change
# to a window and look at every picture.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/build_test_app.sh
for desktop in x11 wayland; do
    for size in 1024x768 3840x2160; do
        scale=1
        [ "$size" = 3840x2160 ] && scale=2
        out="$root/build/pictures/$desktop-$size"
        rm -rf "$out"
        mkdir -p "$out"
        QT_SCALE_FACTOR=$scale VAREX_PICTURES_DIR="$out" ASAN_OPTIONS=detect_leaks=0 \
            LC_ALL=C.UTF-8 bash tests/desktop/run_on_desktop.sh "$desktop" --size "$size" -- \
            build/test/tests/test_app --gtest_brief=1 --gtest_filter=WindowPictures.*
        echo "$desktop $size: $(find "$out" -name '*.png' | wc -l) pictures in $out"
    done
done
