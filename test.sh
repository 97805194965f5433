#!/usr/bin/env bash
# Builds with tests and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh test
jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUDEMARU_TESTS=ON >/dev/null
cmake --build build-test -j"$jobs"
cd build-test
ctest --output-on-failure -j"$jobs" "$@"
