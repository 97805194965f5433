#!/usr/bin/env bash
# The cover screen in the real program: it lists the bundled sets, starts the
# chosen drill, reports a set it cannot read, and knows its credit keys.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
cover='ふでまる。　４年 Ver 1.31'
passed=0

# e2e_pixel X Y: the colour of one screen pixel as "r,g,b"
e2e_pixel() {
  import -window root -crop "1x1+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# highlight_rows X TOP BOTTOM: first and last screen rows of the blue selection band
# in column X between rows TOP and BOTTOM (the style shades it, so any strong blue counts)
highlight_rows() {
  import -window root -crop "1x$(($3 - $2))+$1+$2" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ ,:()]+' -v top0="$2" 'NR > 1 && $3 < 100 && $5 > 150 { if (top == "") top = $2; bottom = $2 }
        END { if (top != "") print top + top0, bottom + top0 }'
}

relaunch() {
  if [ -n "${E2E_APP_PID:-}" ]; then kill "$E2E_APP_PID" 2>/dev/null || true; wait "$E2E_APP_PID" 2>/dev/null || true; fi
  e2e_launch
  e2e_wait_window "$cover" >/dev/null
  e2e_wait_for 'よみかき１.ka4' --window "$cover" --role 'list item'
}

gone() {  # gone TITLE: no visible window of that title
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# 1. three sets listed: click the first, walk down with the keys; the third is the last
# (the year's sets are set aside, so that the end of the list is in reach)
rm -f "$E2E_DIR"/4年かんじ*.ka4
relaunch
e2e_shot cover_1024.png
read -r lx ly lw lh < <(e2e_where 'もんだいの　いちらん' --window "$cover" --role list)
white=$(e2e_pixel $((lx + lw / 2)) $((ly + lh * 3 / 4)))
[ "$white" = "255,255,255" ] || e2e_fail "no white list below its sets (got $white)"
read -r x1 y1 w1 h1 < <(e2e_where 'よみかき１.ka4' --window "$cover" --role 'list item')
read -r x3 y3 w3 h3 < <(e2e_where 'よみかき３.ka4' --window "$cover" --role 'list item')
column=$((x1 + w1 - 20))
e2e_click $((x1 + 40)) $((y1 + h1 / 2))
for ((i = 0; i < 50; i++)); do
  read -r top1 bottom1 < <(highlight_rows "$column" "$ly" $((ly + lh)))
  [ -n "${top1:-}" ] && break
  sleep 0.1
done
[ -n "${top1:-}" ] || e2e_fail "clicking the first set highlighted nothing"
[ "$top1" -le $((y1 + h1 / 2)) ] && [ "$bottom1" -ge $((y1 + h1 / 2)) ] ||
  e2e_fail "the highlight ($top1..$bottom1) is not on the first set ($y1, $h1 high)"
xdotool key Down Down Down Down
for ((i = 0; i < 50; i++)); do
  read -r top3 bottom3 < <(highlight_rows "$column" "$ly" $((ly + lh)))
  [ "$top3" -gt $((y1 + h1)) ] && break
  sleep 0.1
done
[ "$top3" -le $((y3 + h3 / 2)) ] && [ "$bottom3" -ge $((y3 + h3 / 2)) ] ||
  e2e_fail "expected the highlight on the third set at $y3: it is on $top3..$bottom3"
e2e_shot cover_third_set.png
xdotool key Return
e2e_wait_window 'ことりノート　4ねん' >/dev/null
e2e_wait_gone "$cover" || e2e_fail "the cover screen stayed open after the start"
passed=$((passed + 1))

# 2. the writing option and the start button open the writing drill
relaunch
e2e_start_drill かきかた よみかき１.ka4 >/dev/null
passed=$((passed + 1))

# 3. a set that went missing after it was listed: the message, and the cover stays
relaunch
e2e_press 'よみかき１.ka4' --window "$cover" --role 'list item'
rm -f "$E2E_DIR"/*.ka4
e2e_press 'がくしゅうをはじめる' --window "$cover" --enabled
e2e_wait_window 'エラー' >/dev/null
e2e_wait_for 'この問題は読み込めません。' --window 'エラー'
e2e_shot cover_error.png
xdotool key Return
e2e_wait_gone 'エラー' || e2e_fail "the error message did not close"
gone "$cover" && e2e_fail "the cover screen closed after the error"
passed=$((passed + 1))

# 4. the credit keys, whichever control has the focus
e2e_press 'かきかた' --window "$cover" --role 'check box'
e2e_wait_for 'かきかた' --window "$cover" --role 'check box' --checked
xdotool type --delay 50 hikaru
e2e_wait_window '制作' 5 >/dev/null
e2e_wait_for '森野　陽' --window '制作'
xdotool key Return
e2e_wait_gone '制作' || e2e_fail "the credit message did not close"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
