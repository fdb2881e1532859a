#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh play
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DROVAN_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target rovan
mkdir -p logs
exec ./build-release/rovan
