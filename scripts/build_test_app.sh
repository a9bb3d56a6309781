#!/usr/bin/env bash
# Builds the application tests in build/test (the test build of scripts/test.sh), configuring it
# first where it is not yet; for the scripts that draw pictures from the real windows.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/test/build.ninja ]; then
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVAREX_SANITIZE=ON
fi
cmake --build build/test --target test_app
