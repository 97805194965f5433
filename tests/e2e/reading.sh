#!/usr/bin/env bash
# From the cover screen of the real program: choose a set, start the reading
# drill, answer with the keyboard through ten questions, reach the score screen
# and end there.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
sleep 0.5
# The cover is laid out on an 800-wide design times 1024/800 = 1.28, below a
# menu bar of some 20 to 30 pixels. The list (design 100,100,300,350) begins
# at y 128 + bar; its first line is about 35 pixels high, so y 168 hits it for
# any bar up to 40. The start button (design 250,450,300,50) spans y 576..640
# + bar, so y 620 hits it for any bar below 44.
e2e_click 200 168
e2e_shot reading_cover.png
e2e_click 512 620
drill=$(e2e_wait_window 'ことりノート　4ねん')
sleep 0.5
xdotool windowfocus --sync "$drill" 2>/dev/null || true
e2e_shot reading_question.png
# kana straight from the keyboard; Enter presses "たしかめる"
xdotool type --delay 50 'かわ'
sleep 0.3
xdotool key Return
sleep 0.3
e2e_shot reading_marked.png
xdotool search --onlyvisible --name '^ことりノート　4ねん$' >/dev/null || e2e_fail "the drill closed after the first mark"
# the other nine questions, each after the one-second pause
for _ in 1 2 3 4 5 6 7 8 9; do
  sleep 1.3
  xdotool key Return
done
score=$(e2e_wait_window 'ふでまる。　４年　得点' 10)
sleep 0.5
e2e_shot reading_score.png
xdotool search --onlyvisible --name '^ことりノート　4ねん$' >/dev/null && e2e_fail "the drill stayed open beside the score screen"
# "おわりにする": the right-hand column of the score screen, u = 768 / 5 = 153,
# from y 4.5u = 688 to 717
e2e_click 870 702
for ((i = 0; i < 50; i++)); do
  kill -0 "$E2E_APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end from the score screen"
echo "1 passed, 0 failed"
