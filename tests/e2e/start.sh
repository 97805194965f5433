#!/usr/bin/env bash
# The built program starts from a copied program folder and shows its cover screen,
# filling the display.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
id=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
e2e_shot start_cover.png
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1024x768" ] || e2e_fail "the cover does not fill the display: $geometry"
echo "1 passed, 0 failed"
