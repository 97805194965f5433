#!/usr/bin/env bash
# A learner's week in short, in the real program under a window manager: たろう
# misses two of ten readings, does the two again from the score screen, and
# the teacher's class window names both kanji among the ones missed most.
source "$(dirname "$0")/lib/common.sh"
e2e_start 1024x768 "$1"
cover='ふでまる。　４年 Ver 1.31'
learners='学習者を決めよう'
drill='ことりノート　4ねん'
score='ふでまる。　４年　得点'
class='クラスの成績'

# one set: eight readings かわ, and 旗 (はた) and 芽 (め), which たろう reads as かわ too
rm -f "$E2E_DIR"/*.ka4 "$E2E_DIR"/minnade.dat "$E2E_DIR"/*.kot
{
  printf '9\r\n'
  for _ in 1 2 3 4; do printf '"かわであそぶ","川",1,2\r\n'; done
  printf '"はたをふる","旗",1,2\r\n'
  for _ in 1 2 3 4; do printf '"かわであそぶ","川",1,2\r\n'; done
  printf '"めがでる","芽",1,1\r\n'
} | iconv -f UTF-8 -t CP932 >"$E2E_DIR/にがて.ka4"
printf ' 1 \r\nたろう\r\n' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/k4siyou.dat"
printf ' 0 \r\n' >"$E2E_DIR/k4$(printf 'たろう').dat"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
# a key of its own for each kana typed, before the program reads the keyboard map
e2e_keys_for 'かわはため' >/dev/null
e2e_window_manager
e2e_launch

# たろう, the one learner of the list, is chosen on the learner screen
e2e_wait_window "$cover" >/dev/null
e2e_press '学習する人' --window "$cover"
e2e_wait_window "$learners" >/dev/null
e2e_press '決定' --window "$learners"
e2e_wait_gone "$learners" || e2e_fail "the learner screen did not close"

# ask QUESTIONS: answers each question of the reading drill once it shows, by
# the sentence it shows: はた for 旗, め for 芽, かわ for everything else (always
# かわ with --kawa). The points on the score screen tell whether every answer
# arrived as typed.
ask() {
  local kawa= n id answer
  [ "$1" = --kawa ] && { kawa=1; shift; }
  id=$(e2e_wait_window "$drill")
  for ((n = 1; n <= $1; n++)); do
    e2e_wait_question "$n" "$id"
    answer=かわ
    if [ -z "$kawa" ]; then
      if e2e_ui find '旗をふる' --window "$drill" --role label --wait 0 >/dev/null 2>&1; then answer=はた
      elif e2e_ui find '芽がでる' --window "$drill" --role label --wait 0 >/dev/null 2>&1; then answer=め
      fi
    fi
    xdotool type --delay 50 "$answer"
    xdotool key Return
  done
  e2e_wait_window "$score" 10 >/dev/null
}

e2e_start_drill よみかた にがて.ka4 >/dev/null
ask --kawa 10
e2e_wait_for '80' --window "$score" --role label
e2e_shot review_score.png
again='まちがえた もんだいを もういちど'
e2e_press "$again" --window "$score"
ask 2
e2e_wait_for '100' --window "$score" --role label
e2e_shot review_redo_score.png
ls "$E2E_DIR" | grep -q '\.pending$' && e2e_fail "a drill was left pending"
# both drills are in たろう's score file, and their answers in the answer record
scores=$(iconv -f CP932 -t UTF-8 "$E2E_DIR/k4たろう.dat" | tr -d '\r')
[ "$(head -n 1 <<<"$scores" | tr -d ' ')" = 2 ] || e2e_fail "たろう's score file does not hold two results: $scores"
[ "$(grep '点"$' <<<"$scores" | tr '\n' ' ')" = '"80点" "100点" ' ] || e2e_fail "the results are not 80 and 100: $scores"
[ -s "$E2E_DIR/k4たろう.kot" ] || e2e_fail "no answer record for たろう"

# the teacher, on the cover: 先生 → クラスの成績…
e2e_press 'ちがうもんだいをする' --window "$score"
e2e_wait_window "$cover" >/dev/null
e2e_press '先生' --window "$cover"
e2e_press 'クラスの成績…'
e2e_wait_window "$class" >/dev/null
for kanji in 旗 芽; do
  e2e_wait_for "$kanji" --window "$class" --role 'table cell'
done
# 川, read right every time, is no kanji missed
e2e_ui gone '川' --window "$class" --role 'table cell' --wait 0 || e2e_fail "the class window lists 川 as missed"
e2e_shot review_class.png
echo "1 passed, 0 failed"
