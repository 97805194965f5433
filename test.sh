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

# Every compile goes through the compiler cache, which outlives the clone: a run after
# an earlier one (in any folder) compiles only what changed. Paths under this folder
# are hashed relative to it, and the PCH-built sources are cached too.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

configure() {  # configure BUILD_DIR CMAKE_ARGS...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DFUDEMARU_TESTS=ON "${launcher[@]}" "$@" >/dev/null
}

# The walks and most tests spend their time waiting on the program, so the next pass
# is built beside a pass's tests, at the lowest priority so the tests lose no time to
# it; its output goes to DIR/build.log and is shown when it fails.
background=
trap '[ -z "$background" ] || kill "$background" 2>/dev/null || true' EXIT
build_beside() {  # build_beside BUILD_DIR: starts building it in the background
  echo "   (building $1 beside the tests: $1/build.log)"
  nice -n 19 cmake --build "$1" -j"$jobs" >"$1/build.log" 2>&1 &
  background=$!
}
finish_build() {  # finish_build BUILD_DIR: waits for that build; its log when it failed
  local rc=0
  wait "$background" || rc=$?
  background=
  if [ $rc -ne 0 ]; then cat "$1/build.log"; exit 1; fi
  tail -n 1 "$1/build.log"
}

run_tests() {  # run_tests BUILD_DIR CTEST_ARGS_VAR
  local dir=$1; local -n args=$2
  (cd "$dir" && ctest --output-on-failure -j"$jobs" "${args[@]}") || status=1
}
ctest_args=("$@")
ordinary_args=("${ctest_args[@]}")

echo "== ordinary build"
configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test -j"$jobs"
if $quick; then run_tests build-test ordinary_args; exit $status; fi
# Qt and fontconfig keep caches for the life of the process: leak reports would be theirs
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DFUDEMARU_SANITIZE=ON
build_beside build-asan
run_tests build-test ordinary_args

echo "== sanitizer build"
finish_build build-asan
fuzz=false
if command -v clang++ >/dev/null && ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  fuzz=true
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUDEMARU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${launcher[@]}" >/dev/null
  build_beside build-fuzz
fi
# The walks of packaging, folders and the window manager drive the same screens as the
# others and take minutes under the sanitizers: the ordinary pass runs them, this one
# runs every other test (a two-core machine stays well inside its time). So does the
# class folder on the file servers: its programs preload a library of their own.
asan_args=(-E '^(e2e_(package|folder|wm_.*|faults_.*|teacher|review|cover_wide|start)|netfs_.*)$' "${ctest_args[@]}")
run_tests build-asan asan_args

if $fuzz; then
  echo "== fuzzing"
  finish_build build-fuzz
  (cd build-fuzz && ctest --output-on-failure -j"$jobs") || status=1
else
  echo "== fuzzing skipped: clang with libFuzzer is not installed (apt-get install clang libclang-rt-14-dev)"
fi
exit $status
