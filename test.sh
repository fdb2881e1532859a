#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UBSan, runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh test
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DROVAN_SANITIZE=ON -DROVAN_BENCH=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
ctest --output-on-failure -j"$(nproc)" "$@"
