#!/usr/bin/env bash
# On a 16:9 display the cover screen still shows its start button: a set chosen
# with the mouse starts the reading drill.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1920x1080 "$1"
e2e_launch
id=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
sleep 0.5
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1920x1080" ] || e2e_fail "the cover does not fill the display: $geometry"
e2e_shot cover_1920.png
# the height sets the scale here (about 1.9) and the drawing is centred:
# the list's first row near 500,220, the start button around 960,918
e2e_click 500 220
e2e_click 960 918
e2e_wait_window 'ことりノート　4ねん' >/dev/null
echo "1 passed, 0 failed"
