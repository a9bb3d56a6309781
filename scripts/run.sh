#!/usr/bin/env bash
# Installs what is needed, builds both programs and starts the control program Tolvane0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVAREX_TESTS=OFF -DVAREX_BENCH=OFF -DVAREX_WERROR=OFF
cmake --build build/release
exec build/release/src/app/Tolvane0 "$@"
