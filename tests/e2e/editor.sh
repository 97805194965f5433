#!/usr/bin/env bash
# A teacher makes a set of ten problems in the editor of the real program,
# saves it into the problem folder, goes back to the cover screen and finds
# the set in its list: a double click on it starts the reading drill.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"

# a problem folder of its own, so that the new set is the only one listed
problems=$E2E_TMP/problems
mkdir -p "$problems"
printf '"%s","ＭＳ 明朝",#FALSE#,#FALSE#\r\n' "$problems" | iconv -f UTF-8 -t CP932 >"$E2E_DIR/yomisettei.dat"

sentences=(かわであそぶ たかいやま あめがふる きれいなはな あおいそら うみでおよぐ ふかいもり むしをとる いしをなげる たけがのびる)
answers=(川 山 雨 花 空 海 森 虫 石 竹)
positions=(1 4 1 5 4 1 4 1 1 1)

e2e_launch
cover_title='ふでまる。　４年 Ver 1.31'
editor_title='問題を作る'
e2e_wait_window "$cover_title" >/dev/null
e2e_wait_for '問題をつくる' --window "$cover_title"
e2e_shot editor_cover_before.png
e2e_press '問題をつくる' --window "$cover_title"
editor=$(e2e_wait_window "$editor_title")

# into the sentence box, then each problem with Tab between the boxes and Enter for
# the next (the program takes the keys in order: a Tab has moved the focus before
# the keys after it arrive)
e2e_press '問題文' --window "$editor_title"
xdotool windowfocus "$editor" 2>/dev/null || true
e2e_wait_for '問題文' --window "$editor_title" --focused
for i in $(seq 0 9); do
  e2e_type "${sentences[$i]}" '問題文' --window "$editor_title"
  xdotool key Tab
  e2e_type --over "${answers[$i]}" '答え' --window "$editor_title"
  if [ "$i" = 0 ] && e2e_ui find '位置と文字数を入れる' --window "$editor_title" --role 'push button' --wait 1 >/dev/null 2>&1; then
    # where the machine has the kanji dictionaries, the helps fill the position and
    # the length from the answer's reading
    e2e_ui text '位置' --window "$editor_title" --expect "${positions[$i]}" >/dev/null || e2e_fail "the helps did not fill the position"
    e2e_ui text '文字数' --window "$editor_title" --expect 2 >/dev/null || e2e_fail "the helps did not fill the length"
    e2e_shot editor_helps.png
  else
    # a box reached with Tab has its text selected: typing replaces it
    xdotool key Tab
    e2e_type --over "${positions[$i]}" '位置' --window "$editor_title"
    xdotool key Tab
    e2e_type --over 2 '文字数' --window "$editor_title"
  fi
  if [ "$i" -lt 9 ]; then
    xdotool key Return
    # the next problem starts with empty boxes
    e2e_ui text '問題文' --window "$editor_title" --expect '' >/dev/null || e2e_fail "Enter did not go on to problem $((i + 2))"
  fi
done
e2e_shot editor_tenth.png

# 保存する, then a name in the save dialog (the default extension is added)
before=$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)
e2e_press '保存する' --window "$editor_title"
dialog=
for _ in $(seq 1 100); do
  dialog=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '.' 2>/dev/null | sort) | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || e2e_fail "no save dialog"
dialog_title=$(xdotool getwindowname "$dialog")
xdotool windowfocus "$dialog" 2>/dev/null || true
# the name box of the dialog takes the keys
e2e_wait_for --window "$dialog_title" --role text --focused
e2e_shot editor_save_dialog.png
xdotool type --delay 80 "e2eset"
xdotool key Return
for _ in $(seq 1 50); do [ -f "$problems/e2eset.ka4" ] && break; sleep 0.1; done
[ -f "$problems/e2eset.ka4" ] || { cat "$E2E_TMP/app.log" >&2; e2e_fail "no e2eset.ka4 in the problem folder"; }

expected=$E2E_TMP/expected.ka4
{
  printf '9\r\n'
  for i in $(seq 0 9); do printf '"%s","%s",%s,2\r\n' "${sentences[$i]}" "${answers[$i]}" "${positions[$i]}"; done
} | iconv -f UTF-8 -t CP932 >"$expected"
cmp "$expected" "$problems/e2eset.ka4" || { od -c "$problems/e2eset.ka4" | head -20 >&2; e2e_fail "saved set differs from what was typed"; }
e2e_wait_gone "$dialog_title" || e2e_fail "the save dialog stayed open"
e2e_shot editor_after_save.png

# 表紙へ: the cover screen again, listing the new set
e2e_press '表紙へ' --window "$editor_title"
e2e_wait_window "$cover_title" >/dev/null
e2e_shot editor_cover_after.png
xdotool search --onlyvisible --name "^${editor_title}\$" >/dev/null 2>&1 && e2e_fail "the editor is still open"

# the only set of the list: a double click on it
read -r x y w h < <(e2e_where 'e2eset.ka4' --window "$cover_title" --role 'list item')
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click --repeat 2 --delay 80 1
e2e_wait_window 'ことりノート　4ねん' >/dev/null
e2e_shot editor_drill_of_new_set.png
echo "1 passed, 0 failed"
