#!/usr/bin/env bash
# Benchmarks on this machine: builds Release and prints each figure beside its
# reference. Needs the packages of ./test.sh (Xvfb among them).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh test
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkfifo "$tmp/display"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp 5>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
read -r n <"$tmp/display"
export DISPLAY=:$n HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
unset QT_QPA_PLATFORM
cp -a build-bench/program "$tmp/program"
echo "cores: $(nproc)"
build-bench/bench/bench_startup "$tmp/program/fudemaru4" build-bench/bench/floor "${RUNS:-15}"
