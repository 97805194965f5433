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
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
e2e_shot editor_cover_before.png

# "問題をつくる": design 600,380,150,50 on the 800-wide basis, below the menu bar
x=$(awk 'BEGIN { printf "%.0f", (600 + 75) * 1024 / 800 }')
y=$(awk 'BEGIN { printf "%.0f", (380 + 25) * 1024 / 800 + 22 }')
e2e_click "$x" "$y"
editor=$(e2e_wait_window '問題を作る')
sleep 0.5  # a slow (sanitizer) build maps the window before it takes keys
eval "$(xdotool getwindowgeometry --shell "$editor")"
ex=$X ey=$Y menu=$((HEIGHT - 233))
# where the machine has the kanji dictionaries, the helps lie below the editor's controls
helps=0
if [ "$menu" -ge 112 ]; then helps=1; menu=$((menu - 112)); fi
[ "$menu" -ge 0 ] && [ "$menu" -lt 60 ] || e2e_fail "editor window of unexpected height $HEIGHT"

# into the sentence box, then each problem with Tab between the boxes and Enter for the next
e2e_click $((ex + 8 + 200)) $((ey + menu + 80 + 24))
xdotool windowfocus "$editor" 2>/dev/null || true
sleep 0.3
for i in $(seq 0 9); do
  xdotool type --delay 80 "${sentences[$i]}"
  xdotool key Tab
  xdotool type --delay 80 "${answers[$i]}"
  if [ "$helps" = 1 ] && [ "$i" = 0 ]; then
    # the helps fill the position and the length from the answer's reading
    sleep 0.3
    e2e_shot editor_helps.png
  else
    xdotool key Tab
    xdotool type --delay 80 "${positions[$i]}"
    xdotool key Tab
    xdotool type --delay 80 "2"
  fi
  if [ "$i" -lt 9 ]; then xdotool key Return; sleep 0.3; fi
done
e2e_shot editor_tenth.png

# 保存する, then a name in the save dialog (the default extension is added)
before=$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)
e2e_click $((ex + 280 + 36)) $((ey + menu + 192 + 16))
dialog=
for _ in $(seq 1 100); do
  dialog=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '.' 2>/dev/null | sort) | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || e2e_fail "no save dialog"
sleep 0.5
e2e_shot editor_save_dialog.png
xdotool windowfocus "$dialog" 2>/dev/null || true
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
sleep 0.3
e2e_shot editor_after_save.png

# 表紙へ: the cover screen again, listing the new set
e2e_click $((ex + 368 + 32)) $((ey + menu + 192 + 16))
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
sleep 0.5
e2e_shot editor_cover_after.png
xdotool search --onlyvisible --name '^問題を作る$' >/dev/null 2>&1 && e2e_fail "the editor is still open"

# the only set of the list is the first entry of File1 (design 100,100,300,350)
lx=$(awk 'BEGIN { printf "%.0f", (100 + 60) * 1024 / 800 }')
ly=$(awk -v menu="$menu" 'BEGIN { printf "%.0f", 100 * 1024 / 800 + menu + 18 }')
xdotool mousemove "$lx" "$ly" click --repeat 2 --delay 80 1
e2e_wait_window 'ことりノート　4ねん' >/dev/null
e2e_shot editor_drill_of_new_set.png
echo "1 passed, 0 failed"
