#!/usr/bin/env bash
# From the cover screen of the real program: choose a set, start the reading
# drill, answer with the keyboard through ten questions, reach the score screen
# and end there.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
e2e_launch
drill_title='ことりノート　4ねん'
score_title='ふでまる。　４年　得点'
drill=$(e2e_start_drill よみかた 4年かんじ０１.ka4)
e2e_wait_for 'だい１もん' --window "$drill_title" --role label
xdotool windowfocus "$drill" 2>/dev/null || true
e2e_wait_for 'こたえ' --window "$drill_title" --focused
e2e_shot reading_question.png
# kana straight from the keyboard; Enter presses "たしかめる", which hides the answer box
e2e_type 'かわ' 'こたえ' --window "$drill_title"
xdotool key Return
e2e_ui gone 'こたえ' --window "$drill_title" || e2e_fail "Enter did not mark the answer"
e2e_shot reading_marked.png
[ -n "$(xdotool search --onlyvisible --name "^${drill_title}\$" 2>/dev/null)" ] || e2e_fail "the drill closed after the first mark"
# the other nine questions, each once it shows after the one-second pause
for ((n = 2; n <= 10; n++)); do
  e2e_wait_for "だい${n}もん" --window "$drill_title" --role label
  e2e_wait_for 'こたえ' --window "$drill_title" --focused
  xdotool key Return
done
e2e_wait_window "$score_title" 10 >/dev/null
e2e_wait_for 'おわりにする' --window "$score_title"
e2e_shot reading_score.png
[ -z "$(xdotool search --onlyvisible --name "^${drill_title}\$" 2>/dev/null)" ] || e2e_fail "the drill stayed open beside the score screen"
e2e_press 'おわりにする' --window "$score_title"
e2e_wait_end || e2e_fail "the program did not end from the score screen"
echo "1 passed, 0 failed"
