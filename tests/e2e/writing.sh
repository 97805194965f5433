#!/usr/bin/env bash
# From the cover screen into the writing drill of the real program, and one
# stroke of chalk on its pad, seen on the screen.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
sleep 0.5

shot=$E2E_TMP/shot.png
grab() { import -window root "$shot"; }
# pixel R,G,B at X Y of the last grab
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'; }
# the top of a client area below its menu bar, in column X: the first row of colour R,G,B
# right under a row of another colour (the menu bar may share the ground colour, but
# its bottom line does not)
first_row() {
  local x=$1 want=$2 y
  local column
  column=$(convert "$shot" -crop "1x80+$x+0" +repage -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p')
  echo "$column" | awk -v want="$want" '$1 > 0 && $2 == want && prev != want { print $1; found = 1; exit } { prev = $2 } END { exit !found }'
}
# design value times the factor, to the nearest pixel (half to even)
scale() { awk -v v="$1" -v f="$2" 'BEGIN { p = v * f; r = int(p); d = p - r; if (d > 0.5 || (d == 0.5 && r % 2 == 1)) r++; print r }'; }

# Cover screen: 800-wide design, its client area (ground 255,255,128) below the menu bar.
grab
top=$(first_row 400 255,255,128) || e2e_fail "cover screen ground not found"
f=$(awk 'BEGIN { print 1024 / 800 }')
# かきかた (opkaki 10,55,130,40), the first set in File1 (100,100,300,350), がくしゅうをはじめる (cmdok 250,450,300,50)
e2e_click "$(scale 75 "$f")" $((top + $(scale 75 "$f")))
e2e_click "$(scale 160 "$f")" $((top + $(scale 112 "$f")))
e2e_shot writing_cover.png
e2e_click "$(scale 400 "$f")" $((top + $(scale 475 "$f")))

e2e_wait_window 'ペンギンノート　４年' >/dev/null
sleep 0.5
grab
e2e_shot writing_question.png
top=$(first_row 5 192,255,192) || e2e_fail "writing drill ground not found"
f=$(awk 'BEGIN { print 1024 / 1016 }')
# the pad: 400,180,500,380 in the 1016-wide design
pad_left=$(scale 400 "$f"); pad_top=$((top + $(scale 180 "$f")))
[ "$(pixel $((pad_left + 250)) $((pad_top + 190)))" = "0,128,0" ] || e2e_fail "no dark green pad at its place"

y=$((pad_top + 150))
xdotool mousemove $((pad_left + 100)) $y mousedown 1
for x in 150 200 250 300 350 400; do xdotool mousemove $((pad_left + x)) $y; sleep 0.05; done
xdotool mouseup 1
sleep 0.5
grab
e2e_shot writing_stroke.png
for x in 120 250 380; do
  got=$(pixel $((pad_left + x)) $y)
  [ "$got" = "255,255,255" ] || e2e_fail "no white chalk at pad x=$x ($got)"
done
[ "$(pixel $((pad_left + 250)) $((y + 40)))" = "0,128,0" ] || e2e_fail "the stroke is wider than the pen"
[ "$(pixel $((pad_left + 50)) $y)" = "0,128,0" ] || e2e_fail "chalk before the stroke began"

echo "1 passed, 0 failed"
