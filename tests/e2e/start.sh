#!/usr/bin/env bash
# The built program starts from a copied program folder and shows its cover screen.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
e2e_shot start_cover.png
echo "1 passed, 0 failed"
