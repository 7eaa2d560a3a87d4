#!/usr/bin/env bash
# Configures and builds TALVO into build/ (warnings are errors).
#   build.sh            everything: the programs, the tests and the benchmarks
#   build.sh programs   TALVO and talvo-db only
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = programs ]; then
    echo "Building TALVO and talvo-db in build/"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)" --target TALVO talvo-db
else
    echo "Building TALVO, its tests and its benchmarks in build/"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVO_WERROR=ON >/dev/null
    cmake --build build -j"$(nproc)"
fi
