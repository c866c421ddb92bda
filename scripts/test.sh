#!/usr/bin/env bash
# Sets up, builds and runs every test under AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-layers.sh
scripts/install-deps.sh
export CC=clang CXX=clang++
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DPELMORA_SANITIZE=ON -DPELMORA_WERROR=ON -DPELMORA_BENCH=ON >/dev/null
cmake --build build/test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
# Quoted, so that a folder with a space in its name still reads as one path.
export LSAN_OPTIONS="suppressions='$PWD/tests/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/test
ctest --output-on-failure -j "$(nproc)"
