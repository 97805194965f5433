#!/usr/bin/env bash
# With the grade table on, a reading drill finished in the real program leaves
# exactly one result in minnade.dat, and looking at the table adds nothing.
source "$(dirname "$0")/lib/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
e2e_start 1024x768 "$1"

# only the set whose ten readings are all かわ, so the drill's order does not matter
rm -f "$E2E_DIR"/*.ka4 "$E2E_DIR"/minnade.dat
cp "$here/../data/おなじよみ.ka4" "$E2E_DIR/"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"

e2e_launch
e2e_start_drill よみかた おなじよみ.ka4 >/dev/null
e2e_shot grades_drill.png
score=$(e2e_answer_all 'かわ')
e2e_wait_for 'せいせきを見る' --window 'ふでまる。　４年　得点'
e2e_shot grades_score.png

expected=$E2E_TMP/expected.dat
day=$(date +%y/%m/%d)
printf '1\r\n""\r\n"%s"\r\n"１年"\r\n"よむ,おなじよみ"\r\n"100点"\r\n' "$day" | iconv -f UTF-8 -t CP932 >"$expected"
[ -f "$E2E_DIR/minnade.dat" ] || e2e_fail "no minnade.dat after the drill"
cmp "$expected" "$E2E_DIR/minnade.dat" || {
  od -c "$E2E_DIR/minnade.dat" >&2
  e2e_fail "minnade.dat does not hold the one result"
}

e2e_press 'せいせきを見る' --window 'ふでまる。　４年　得点'
table=$(e2e_wait_window 'ふでまる　４ねん　せいせきだよ')
e2e_wait_for 'OK' --window 'ふでまる　４ねん　せいせきだよ'
e2e_shot grades_table.png
xdotool windowfocus "$table" 2>/dev/null || true
# Enter is OK, also in the name box
e2e_wait_for 'なまえ' --window 'ふでまる　４ねん　せいせきだよ' --focused
xdotool key Return
e2e_wait_gone 'ふでまる　４ねん　せいせきだよ' || e2e_fail "OK did not close the grade table"
cmp "$expected" "$E2E_DIR/minnade.dat" || e2e_fail "looking at the grade table changed minnade.dat"
ls "$E2E_DIR" | grep -q 'minnade.dat.damaged' && e2e_fail "a damaged copy was kept of a sound file"
echo "1 passed, 0 failed"
