#!/usr/bin/env bash
# From the cover screen of the real program: choose a set, start the reading
# drill, answer with the keyboard through ten questions, reach the score screen
# and end there.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
sleep 0.5
# The cover is laid out on an 800-wide design times 1024/800 = 1.28, below a
# menu bar of some 20 to 30 pixels. The list (design 100,100,300,350) begins
# at y 128 + bar; its first line is about 35 pixels high, so y 168 hits it for
# any bar up to 40. The start button (design 250,450,300,50) spans y 576..640
# + bar, so y 620 hits it for any bar below 44.
shown() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
wait_shown() {  # wait_shown TITLE SECONDS: quietly, for a second try
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    [ -n "$(shown "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}
e2e_click 200 168
e2e_shot reading_cover.png
e2e_click 512 620
# should the bar be taller than thought: a double click on the set starts it too
if ! wait_shown 'ことりノート　4ねん' 5; then
  xdotool mousemove 200 175 click --repeat 2 --delay 80 1
fi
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
[ -n "$(shown 'ことりノート　4ねん')" ] || e2e_fail "the drill closed after the first mark"
# the other nine questions, each after the one-second pause
for _ in 1 2 3 4 5 6 7 8 9; do
  sleep 1.3
  xdotool key Return
done
e2e_wait_window 'ふでまる。　４年　得点' 10 >/dev/null
sleep 0.5
e2e_shot reading_score.png
[ -z "$(shown 'ことりノート　4ねん')" ] || e2e_fail "the drill stayed open beside the score screen"
# "おわりにする": the right-hand column of the score screen, u = 768 / 5 = 153,
# from y 4.5u = 688 to 725
e2e_click 870 702
for ((i = 0; i < 50; i++)); do
  kill -0 "$E2E_APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$E2E_APP_PID" 2>/dev/null && e2e_fail "the program did not end from the score screen"
echo "1 passed, 0 failed"
