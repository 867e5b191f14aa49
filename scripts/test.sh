#!/usr/bin/env bash
# Installs what the tests need, builds everything without debug information and
# with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DVORELIA_WERROR=ON
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 900
