#!/usr/bin/env bash
# Accuracy of the writing drill's second opinion and order check on synthetic
# handwriting (fixed seed), at the ordinary child's hand and at 1.6 times its
# deformation. Builds Release into build-bench/; needs no display.
#   PER=3 ./bench/reading.sh     writings per kanji
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_BENCH=ON >/dev/null
cmake --build build-bench -j"${JOBS:-4}" --target bench_reading fudemaru4 >/dev/null
build-bench/bench/bench_reading build-bench/program "${PER:-3}"
echo
build-bench/bench/bench_reading build-bench/program "${PER:-3}" --hand=1.6
