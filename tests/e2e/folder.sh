#!/usr/bin/env bash
# Choosing the program folder: --folder and FUDEMARU4_FOLDER, a folder that
# cannot be used (a message box, then the program ends without a screen), and
# the program installed with cmake --install keeping its files in
# $XDG_DATA_HOME/fudemaru4.
source "$(dirname "$0")/lib/common.sh"
build=$(cd "$1/.." && pwd)
e2e_start 1024x768 "$1"
unset XDG_DATA_HOME FUDEMARU4_FOLDER
cover_title='ふでまる。　４年 Ver 1.31'
portable_before=$(ls -A "$E2E_DIR")

run() {  # run PROGRAM ARGS...: started in the background
  "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}
ended_with() {  # ended_with CODE: the program ends by itself with that exit code
  local rc=0
  wait "$E2E_APP_PID" || rc=$?
  E2E_APP_PID=
  [ "$rc" = "$1" ] || { cat "$E2E_TMP/app.log" >&2; e2e_fail "exit code $rc, not $1"; }
}
refused() {  # refused SHOT TEXT PROGRAM ARGS...: a box that names the folder, OK, and the end
  local shot=$1 text=$2; shift 2
  run "$@"
  local box
  box=$(e2e_wait_window 'ふでまる')
  e2e_shot "$shot"
  xdotool search --onlyvisible --name "^${cover_title}\$" >/dev/null 2>&1 && e2e_fail "the cover opened behind the box"
  grep -q "$text" "$E2E_TMP/app.log" || { cat "$E2E_TMP/app.log" >&2; e2e_fail "no '$text' said"; }
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  ended_with 1
}
started_and_ended() {  # the cover opens; the program is then ended
  e2e_wait_window "$cover_title" >/dev/null
  kill "$E2E_APP_PID"; wait "$E2E_APP_PID" 2>/dev/null || true; E2E_APP_PID=
}

# --- a folder that is not there, one that cannot take a file (even as root)
refused folder_missing.png 'ありません' "$E2E_DIR/fudemaru4" --folder "$E2E_TMP/none"
[ -e "$E2E_TMP/none" ] && e2e_fail "the missing folder was made"
FUDEMARU4_FOLDER=/proc refused folder_readonly.png '書きこめません' "$E2E_DIR/fudemaru4"

# --- a chosen folder gets the defaults; the portable folder is left alone
class="$E2E_TMP/学級 の きろく"
mkdir -p "$class"
FUDEMARU4_FOLDER=$class run "$E2E_DIR/fudemaru4"
started_and_ended
for f in yomisettei.dat よみかき１.ka4; do [ -f "$class/$f" ] || e2e_fail "the chosen folder lacks $f"; done
[ -e "$class/seikai.wav" ] && e2e_fail "sounds copied into the chosen folder"
# --folder wins over the variable
other=$E2E_TMP/other
mkdir -p "$other"
FUDEMARU4_FOLDER=$E2E_TMP/none run "$E2E_DIR/fudemaru4" --folder "$other"
started_and_ended
[ -f "$other/yomisettei.dat" ] || e2e_fail "--folder did not win over FUDEMARU4_FOLDER"
[ "$(ls -A "$E2E_DIR")" = "$portable_before" ] || e2e_fail "the portable folder changed"

# --- installed with cmake --install: the data folder, made at the first start
prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/fudemaru4 lib/fudemaru4/libfudemaru_sound.so share/fudemaru4/seikai.wav share/fudemaru4/matigai.wav \
         share/fudemaru4/yomisettei.dat share/applications/jp.morinoapri.fudemaru4.desktop; do
  [ -e "$prefix/$f" ] || e2e_fail "cmake --install left out $f"
done
XDG_DATA_HOME=$E2E_TMP/xdg run "$prefix/bin/fudemaru4"
started_and_ended
[ -f "$E2E_TMP/xdg/fudemaru4/yomisettei.dat" ] || e2e_fail "no data folder in XDG_DATA_HOME"
[ "$(ls "$prefix/bin")" = fudemaru4 ] || e2e_fail "the installed program wrote beside itself"
# a data folder that cannot be made
XDG_DATA_HOME=/proc refused folder_cannot_make.png '作れません' "$prefix/bin/fudemaru4"

# --- the command line answers without a display
for opt in --help --version; do
  out=$(env -u DISPLAY "$prefix/bin/fudemaru4" "$opt") || e2e_fail "$opt failed"
  grep -q 'fudemaru4 1.31' <<<"$out" || e2e_fail "$opt names no version"
done
out=$(env -u DISPLAY XDG_DATA_HOME="$E2E_TMP/xdg" "$prefix/bin/fudemaru4" --help)
grep -q '使い方' <<<"$out" && grep -q 'Usage' <<<"$out" || e2e_fail "--help is not in Japanese and English"
grep -qx "記録のフォルダ / program folder: $E2E_TMP/xdg/fudemaru4" <<<"$out" || e2e_fail "--help names another folder"
out=$(env -u DISPLAY "$E2E_DIR/fudemaru4" --help --folder "$other")
grep -qx "記録のフォルダ / program folder: $other" <<<"$out" || e2e_fail "--help with --folder names another folder"
rc=0; env -u DISPLAY QT_QPA_PLATFORM=offscreen "$prefix/bin/fudemaru4" --bogus 2>"$E2E_TMP/err" || rc=$?
[ "$rc" = 2 ] && grep -q -- '--bogus' "$E2E_TMP/err" || e2e_fail "an unknown option gave $rc"
echo "1 passed, 0 failed"
