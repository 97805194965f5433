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

# highlight_rows X: top and bottom screen rows of the blue selection band in column X
# (the style shades it, so any strong blue counts)
highlight_rows() {
  import -window root -crop "1x768+$1+0" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[ ,:()]+' 'NR > 1 && $2 >= 130 && $2 < 600 && $3 < 100 && $5 > 150 { if (top == "") top = $2; bottom = $2 }
        END { print top, bottom }'
}

relaunch() {
  if [ -n "${E2E_APP_PID:-}" ]; then kill "$E2E_APP_PID" 2>/dev/null || true; wait "$E2E_APP_PID" 2>/dev/null || true; fi
  e2e_launch
  e2e_wait_window "$cover" >/dev/null
  sleep 0.5
}

gone() {  # gone TITLE: no visible window of that title
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# At 1024 pixels the factor is 1.28: the list starts 128 pixels below the menu bar,
# the writing option spans 70..121 and the start button 576..640.

# 1. three sets listed: click the first, walk down with the keys; the third is the last
# (the year's sets are set aside, so that the end of the list is in reach)
rm -f "$E2E_DIR"/4年かんじ*.ka4
relaunch
e2e_shot cover_1024.png
white=$(e2e_pixel 300 400)
[ "$white" = "255,255,255" ] || e2e_fail "no white list at 300,400 (got $white)"
e2e_click 200 160
sel=$(e2e_pixel 480 160)
[ "$sel" != "255,255,255" ] || e2e_fail "clicking the first set selected nothing"
read -r top1 bottom1 < <(highlight_rows 480)
[ -n "$top1" ] || e2e_fail "no highlighted row"
row=$((bottom1 - top1 + 1))
xdotool key Down Down Down Down; sleep 0.3
read -r top3 bottom3 < <(highlight_rows 480)
[ "$top3" -eq $((top1 + 2 * row)) ] || e2e_fail "expected the highlight on the third row: rows $top1..$bottom1, now $top3..$bottom3"
e2e_shot cover_third_set.png
xdotool key Return
e2e_wait_window 'ことりノート　4ねん' >/dev/null
sleep 0.3
gone "$cover" || e2e_fail "the cover screen stayed open after the start"
passed=$((passed + 1))

# 2. the writing option and the start button open the writing drill
relaunch
e2e_click 96 110
e2e_click 200 160
e2e_click 512 625
e2e_wait_window 'ペンギンノート　４年' >/dev/null
passed=$((passed + 1))

# 3. a set that went missing after it was listed: the message, and the cover stays
relaunch
e2e_click 200 160
rm -f "$E2E_DIR"/*.ka4
e2e_click 512 625
e2e_wait_window 'エラー' >/dev/null
e2e_shot cover_error.png
xdotool key Return; sleep 0.3
gone 'エラー' || e2e_fail "the error message did not close"
xdotool search --onlyvisible --name "^${cover}\$" >/dev/null || e2e_fail "the cover screen closed after the error"
passed=$((passed + 1))

# 4. the credit keys, whichever control has the focus
e2e_click 96 110
xdotool type --delay 50 hikaru
e2e_wait_window '制作' 5 >/dev/null
xdotool key Return; sleep 0.2
passed=$((passed + 1))

echo "$passed passed, 0 failed"
