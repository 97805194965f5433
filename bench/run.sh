#!/usr/bin/env bash
# Benchmarks on this machine: builds Release and prints every figure in one
# table beside its goal. Needs the packages of ./test.sh (Xvfb among them).
#   RUNS=15 ./bench/run.sh     start-ups of each program (interleaved A B C ..., the peers among them)
#   SCREEN=1024x768 ./bench/run.sh   the display size (1920x1080)
#   REPS=30 ./bench/run.sh     repetitions of each screen switch (interactions x2, strokes x20, files x10,
#                              memory states /6, each in a process of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh test
# the peers, drills of the same field, timed beside the floors: kdrill's 24-dot
# kanji font is in no package of this release, its 16-dot one is
peers=(kanatest kdrill kanjidraw xfonts-intl-japanese)
missing=()
for p in "${peers[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 \
      "${missing[@]}" >/dev/null
  else
    echo "peers not installed (${missing[*]}): their start-up is left out" >&2
  fi
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_BENCH=ON >/dev/null
cmake --build build-bench -j"${JOBS:-4}" >/dev/null
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkfifo "$tmp/display"
Xvfb -displayfd 5 -screen 0 "${SCREEN:-1920x1080}x24" -nolisten tcp 5>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
read -r n <"$tmp/display"
export DISPLAY=:$n HOME=$tmp XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
unset QT_QPA_PLATFORM
cp -a build-bench/program "$tmp/program"
echo "cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg), display: Xvfb ${SCREEN:-1920x1080}, Release build"
build-bench/bench/bench_startup "$tmp/program/fudemaru4" build-bench/bench/floor "${RUNS:-15}"
build-bench/bench/bench_screens "$tmp/program" "${REPS:-30}" --no-header
build-bench/bench/bench_editor_helps "$tmp/program" "${REPS:-30}" --no-header
build-bench/bench/bench_answers "$tmp/program" "$(( ${REPS:-30} * 10 ))" --no-header
