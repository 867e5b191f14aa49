#!/usr/bin/env bash
# Installs what the tests need, builds everything in ./build-sanitize with
# AddressSanitizer and UndefinedBehaviorSanitizer (any finding ends the program
# with an error) and runs every test there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sanitizers="-fsanitize=address,undefined"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORELIA_WERROR=ON \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
# The leak checker of this compiler misreads dynamic TLS under Debian 12's glibc and
# crashes at exit now and then; static TLS, stacks and heap are still scanned.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-sanitize
ctest --output-on-failure --parallel "$(nproc)" --timeout 2700
