#!/usr/bin/env bash
# Builds (Release) and starts the program from its program folder build/program/.
# Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/program/fudemaru4 "$@"
