#!/usr/bin/env bash
# Configures and builds the program, its tests and benchmarks in ./build.
# Extra arguments go to cmake's configure step (a later -D wins).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORELIA_WERROR=OFF "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
