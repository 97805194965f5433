#!/usr/bin/env bash
# Builds with tests and runs every test through ctest, three times over:
#   1. the ordinary build (RelWithDebInfo);
#   2. the same suite built with AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. when clang with libFuzzer is installed, a short fuzz run per file reader.
# --quick (first argument) runs the ordinary pass only. Other arguments are passed
# to each ctest run (for example -R cover).
set -euo pipefail
cd "$(dirname "$0")"
quick=false
if [[ ${1:-} == --quick ]]; then quick=true; shift; fi
./setup.sh test
jobs=$(nproc)
status=0

run_suite() {  # run_suite BUILD_DIR CTEST_ARGS_VAR CMAKE_ARGS...
  local dir=$1; local -n args=$2; shift 2
  cmake -S . -B "$dir" -G Ninja -DFUDEMARU_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "${args[@]}") || status=1
}
ctest_args=("$@")

echo "== ordinary build"
run_suite build-test ctest_args -DCMAKE_BUILD_TYPE=RelWithDebInfo
if $quick; then exit $status; fi

echo "== sanitizer build"
# Qt and fontconfig keep caches for the life of the process: leak reports would be theirs
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The walks of packaging, folders and the window manager drive the same screens as the
# others and take minutes under the sanitizers: the ordinary pass runs them, this one
# runs every other test (a two-core machine stays well inside its time).
asan_args=(-E '^e2e_(package|folder|wm_.*|faults_.*|teacher|cover_wide|start)$' "${ctest_args[@]}")
run_suite build-asan asan_args -DCMAKE_BUILD_TYPE=Debug -DFUDEMARU_SANITIZE=ON

if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "== fuzzing"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUDEMARU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz -j"$jobs"
  (cd build-fuzz && ctest --output-on-failure -j"$jobs") || status=1
else
  echo "== fuzzing skipped: clang with libFuzzer is not installed (apt-get install clang libclang-rt-14-dev)"
fi
exit $status
