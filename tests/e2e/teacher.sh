#!/usr/bin/env bash
# A teacher chooses a set on the cover screen, opens the 先生 menu and saves
# the set's sheets as a PDF through the real save dialog; the PDF holds every
# sentence and answer. Then the class window opens from the same menu.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
command -v pdftotext >/dev/null || e2e_fail "pdftotext (poppler-utils) is needed"

# a problem folder holding one set, so that it is the first of the list
problems=$E2E_TMP/problems
mkdir -p "$problems"
cp "$E2E_DIR/よみかき１.ka4" "$problems/"
printf '"%s","ＭＳ 明朝",#FALSE#,#FALSE#\r\n' "$problems" | iconv -f UTF-8 -t CP932 >"$E2E_DIR/yomisettei.dat"

e2e_launch
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$cover")"
cx=$X cy=$Y

# the first set of the list (design 100,100 on the 800-wide basis, below the menu bar)
e2e_click $((cx + 192)) $((cy + 22 + 140))
e2e_shot teacher_cover.png

# 先生, then its second item
open_teacher_item() {  # open_teacher_item ITEM_Y
  e2e_click $((cx + 277)) $((cy + 9))
  sleep 0.4
  e2e_shot teacher_menu.png
  e2e_click $((cx + 320)) $((cy + $1))
}
before=$(xdotool search --onlyvisible --name '.' 2>/dev/null | sort)
open_teacher_item 48
dialog=
for _ in $(seq 1 100); do
  dialog=$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '.' 2>/dev/null | sort) | head -n 1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { cat "$E2E_TMP/app.log" >&2; e2e_fail "no save dialog"; }
sleep 0.5
e2e_shot teacher_save_dialog.png
xdotool windowfocus "$dialog" 2>/dev/null || true
# the set's name is offered; the teacher types another
xdotool key ctrl+a
xdotool type --delay 80 "sheets"
xdotool key Return
pdf=$problems/sheets.pdf
for _ in $(seq 1 50); do [ -s "$pdf" ] && break; sleep 0.1; done
[ -s "$pdf" ] || { cat "$E2E_TMP/app.log" >&2; e2e_fail "no sheets.pdf in the problem folder"; }
text=$(pdftotext -layout "$pdf" - | tr -d ' \n')
for word in よみかき１ よみの かきの なぞりがき こたえ はたをふる 旗をふる ねったいのしま 熱帯のしま 花束 勇気; do
  case "$text" in *"$word"*) ;; *) e2e_fail "the PDF lacks $word" ;; esac
done
[ "$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')" = 4 ] || e2e_fail "the PDF has not four pages"
ls "$problems" | grep -q '^sheets\.pdf\..' && e2e_fail "a temporary file was left beside the PDF"

# the class window, and back
open_teacher_item 72
class=$(e2e_wait_window 'クラスの成績')
sleep 0.3
e2e_shot teacher_class.png
xdotool windowfocus "$class" 2>/dev/null || true
xdotool key Escape
e2e_wait_gone 'クラスの成績' || e2e_fail "the class window did not close"
xdotool search --onlyvisible --name '^ふでまる。　４年 Ver 1.31$' >/dev/null || e2e_fail "the cover screen is gone"
echo "ok"
