#!/usr/bin/env bash
# Builds (Release) and starts the program. Its settings, learner list and score
# files are kept in the per-user data folder ($XDG_DATA_HOME/fudemaru4, by
# default ~/.local/share/fudemaru4), outside the build tree, so cleaning the
# build never takes a record away; FUDEMARU4_FOLDER names another folder.
# Arguments are passed to the program (--folder DIR overrides both).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFUDEMARU_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

base=${XDG_DATA_HOME:-}
[[ $base == /* ]] || base=$HOME/.local/share
data=${FUDEMARU4_FOLDER:-$base/fudemaru4}
if [ ! -e "$data/yomisettei.dat" ]; then
  mkdir -p "$data"
  # records kept in build/program/ by earlier versions of this script move
  # along once (copied, never replacing a file)
  shopt -s nullglob
  for f in build/program/{yomisettei.dat,minnade.dat} build/program/k4*.dat build/program/*.ka4; do
    [ -f "$f" ] && [ ! -e "$data/${f##*/}" ] && cp -p "$f" "$data/"
  done
fi
FUDEMARU4_FOLDER=$data exec build/program/fudemaru4 "$@"
