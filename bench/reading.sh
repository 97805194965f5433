#!/usr/bin/env bash
# Accuracy of the writing drill's second opinion and order check on synthetic
# handwriting (fixed seed): the curved hand (hooks, drifting centre lines,
# turned and sized characters, pixel jitter), then the straight hand of the
# first benchmark. Builds Release into build-bench/; needs no display.
#   PER=3 ./bench/reading.sh     writings per kanji
#   MORE="--hand=1.6 --misses"   passed on to both runs
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_BENCH=ON >/dev/null
cmake --build build-bench -j"${JOBS:-4}" --target bench_reading fudemaru4 >/dev/null
# shellcheck disable=SC2086
build-bench/bench/bench_reading build-bench/program "${PER:-3}" ${MORE:-}
echo
# shellcheck disable=SC2086
build-bench/bench/bench_reading build-bench/program "${PER:-3}" --straight ${MORE:-}
