#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test (formatting check included) through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVAREX_SANITIZE=ON
cmake --build build/test -j "$jobs"
cd build/test
ctest --output-on-failure -j "$jobs"
