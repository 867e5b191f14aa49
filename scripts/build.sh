#!/usr/bin/env bash
# Configures and builds in ./build. With --program first, only the program and
# what it needs at run time; otherwise everything, tests and benchmarks too.
# Further arguments go to cmake's configure step (a later -D wins).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
if [ "${1:-}" = "--program" ]; then
  targets=(--target vorelia_program)
  shift
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORELIA_WERROR=OFF "$@" >/dev/null
cmake --build build --parallel "$(nproc)" "${targets[@]}"
