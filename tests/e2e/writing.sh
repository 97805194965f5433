#!/usr/bin/env bash
# From the cover screen into the writing drill of the real program, and one
# stroke of chalk on its pad, seen on the screen.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
drill_title='ペンギンノート　４年'

shot=$E2E_TMP/shot.png
grab() { import -window root "$shot"; }
# pixel R,G,B at X Y of the last grab
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'; }

e2e_start_drill かきかた 4年かんじ０１.ka4 >/dev/null
e2e_shot writing_question.png
# the pad, where the screen reader finds it: dark green all over
read -r pad_left pad_top pad_width pad_height < <(e2e_where 'かんじをかくところ' --window "$drill_title")
grab
[ "$(pixel $((pad_left + pad_width / 2)) $((pad_top + pad_height / 2)))" = "0,128,0" ] || e2e_fail "no dark green pad at its place"

y=$((pad_top + pad_height * 4 / 10))
xdotool mousemove $((pad_left + 100)) $y mousedown 1
for x in 150 200 250 300 350 400; do xdotool mousemove $((pad_left + x)) $y; sleep 0.05; done
xdotool mouseup 1
# the chalk shows once the pad has painted it
for ((i = 0; i < 50; i++)); do
  grab
  [ "$(pixel $((pad_left + 380)) $y)" = "255,255,255" ] && break
  sleep 0.1
done
e2e_shot writing_stroke.png
for x in 120 250 380; do
  got=$(pixel $((pad_left + x)) $y)
  [ "$got" = "255,255,255" ] || e2e_fail "no white chalk at pad x=$x ($got)"
done
[ "$(pixel $((pad_left + 250)) $((y + 40)))" = "0,128,0" ] || e2e_fail "the stroke is wider than the pen"
[ "$(pixel $((pad_left + 50)) $y)" = "0,128,0" ] || e2e_fail "chalk before the stroke began"

echo "1 passed, 0 failed"
