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
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
xdotool windowfocus --sync "$cover" 2>/dev/null || true
# the cover screen fills the 1024-wide display: bairitu 1.28, under a menu bar of
# about 25 pixels. File1 (design 100,100,300,350): its first entry; then cmdok
# (design 250,450,300,50).
e2e_click 190 168
e2e_click 512 632
drill=$(e2e_wait_window 'ことりノート　4ねん')
e2e_shot grades_drill.png
for i in 1 2 3 4 5 6 7 8 9 10; do
  xdotool windowfocus --sync "$drill" 2>/dev/null || true
  xdotool type --delay 50 'かわ'
  xdotool key Return
  # one second of pause after each mark
  sleep 1.6
done
score=$(e2e_wait_window 'ふでまる。　４年　得点')
e2e_shot grades_score.png

expected=$E2E_TMP/expected.dat
day=$(date +%y/%m/%d)
printf '1\r\n""\r\n"%s"\r\n"１年"\r\n"よむ,おなじよみ"\r\n"100点"\r\n' "$day" | iconv -f UTF-8 -t CP932 >"$expected"
[ -f "$E2E_DIR/minnade.dat" ] || e2e_fail "no minnade.dat after the drill"
cmp "$expected" "$E2E_DIR/minnade.dat" || {
  od -c "$E2E_DIR/minnade.dat" >&2
  e2e_fail "minnade.dat does not hold the one result"
}

# "せいせきを見る" (the score screen's layout unit u = 768 / 5: left W - 2u, top 3.75u)
xdotool windowfocus --sync "$score" 2>/dev/null || true
e2e_click 871 593
table=$(e2e_wait_window 'ふでまる　４ねん　せいせきだよ')
e2e_shot grades_table.png
xdotool windowfocus --sync "$table" 2>/dev/null || true
# Enter is OK, also in the name box
xdotool key Return
e2e_wait_gone 'ふでまる　４ねん　せいせきだよ' || e2e_fail "OK did not close the grade table"
cmp "$expected" "$E2E_DIR/minnade.dat" || e2e_fail "looking at the grade table changed minnade.dat"
ls "$E2E_DIR" | grep -q 'minnade.dat.damaged' && e2e_fail "a damaged copy was kept of a sound file"
echo "1 passed, 0 failed"
