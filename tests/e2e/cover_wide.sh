#!/usr/bin/env bash
# On a 16:9 display the cover screen still shows its start button: a set chosen
# with the mouse starts the reading drill.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1920x1080 "$1"
e2e_launch
cover='ふでまる。　４年 Ver 1.31'
id=$(e2e_wait_window "$cover")
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1920x1080" ] || e2e_fail "the cover does not fill the display: $geometry"
read -r x y w h < <(e2e_where 'がくしゅうをはじめる' --window "$cover")
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ] ||
  e2e_fail "the start button reaches off the display: $x,$y ${w}x$h"
e2e_shot cover_1920.png
e2e_start_drill よみかた 4年かんじ０１.ka4 >/dev/null
echo "1 passed, 0 failed"
