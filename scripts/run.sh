#!/usr/bin/env bash
# Sets up, builds and starts Pelmora 2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELMORA_TESTS=OFF -DPELMORA_BENCH=OFF >/dev/null
cmake --build build/release --target pelmora2
exec build/release/src/pelmora2 "$@"
