#!/usr/bin/env bash
# The real program under a window manager (openbox, running before the program
# starts) at the display size WM_SIZE: the cover, both drills and the score
# screen lie wholly on the display with their title bars and close boxes, the
# grade table is 640 x 480 with its frame, and every button of the screens'
# bottom rows does its work when clicked where it shows on the screen.
# Usage: WM_SIZE=1024x768 window_manager.sh PROGRAM_DIR
source "$(dirname "$0")/common.sh"
size=${WM_SIZE:?}
width=${size%x*} height=${size#*x}
e2e_start "$size" "$1"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
e2e_window_manager
e2e_launch

cover='ふでまる。　４年 Ver 1.31'
reading='ことりノート　4ねん'
writing='ペンギンノート　４年'
score='ふでまる。　４年　得点'
table='ふでまる　４ねん　せいせきだよ'
learners='学習者を決めよう'

# fills WINDOW_ID WHAT: the window with its frame is exactly the display, and it has a title bar
fills() {
  local frame extents
  frame=$(e2e_outer_frame "$1")
  [ "$frame" = "0 0 $width $height" ] || e2e_fail "$2 with its frame covers $frame, not the display 0 0 $width $height"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS)
  [ "$(echo "$extents" | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')" -gt 0 ] ||
    e2e_fail "$2 has no title bar: $extents"
}

# close_box WINDOW_ID: a click on the close box at the right end of the title bar
close_box() {
  local l t r b top
  read -r l t r b < <(e2e_outer_frame "$1")
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  e2e_click $((r - 1 - top / 2)) $((t + top / 2))
}

# grade_table: shown by the button NAME of window WHERE; 640 x 480 and centred with
# its frame; its close box closes it
grade_table() {
  e2e_press "$1" --window "$2" --role 'push button'
  local id frame
  id=$(e2e_wait_window "$table")
  e2e_wait_for OK --window "$table"
  frame=$(e2e_outer_frame "$id")
  [ "$frame" = "$(((width - 640) / 2)) $(((height - 480) / 2)) $(((width + 640) / 2)) $(((height + 480) / 2))" ] ||
    e2e_fail "the grade table with its frame covers $frame, not 640 x 480 in the middle of $size"
  e2e_shot "wm_${size}_table.png"
  close_box "$id"
  e2e_wait_gone "$table" || e2e_fail "the grade table's close box did not close it"
}

# writing_to_score FROM: つぎ from question FROM on to the end, "no" to the saved answers
writing_to_score() {
  local n x y w h
  # the button stays where it is
  read -r x y w h < <(e2e_where 'つぎ' --window "$writing")
  for ((n = $1 + 1; n <= 10; n++)); do
    e2e_click $((x + w / 2)) $((y + h / 2))
    e2e_wait_for "だい $n もん" --window "$writing" --role label
  done
  e2e_click $((x + w / 2)) $((y + h / 2))
  e2e_wait_window 'おわりです' >/dev/null
  e2e_press 'いいえ(N)' --window 'おわりです'
  e2e_wait_window "$score"
}

# 1. the cover screen: its bottom row opens the learners, the grade table and the drill
id=$(e2e_wait_window "$cover")
e2e_wait_for 'がくしゅうをはじめる' --window "$cover"
fills "$id" "the cover screen"
e2e_shot "wm_${size}_cover.png"
e2e_press '学習する人' --window "$cover"
id=$(e2e_wait_window "$learners")
e2e_wait_for '決定' --window "$learners"
close_box "$id"
e2e_wait_gone "$learners" || e2e_fail "the learner screen's close box did not close it"
grade_table '成績を見る' "$cover"

# 2. the reading drill: the kana board's bottom row types, けす clears, たしかめる marks,
# もどる takes the question again
id=$(e2e_start_drill よみかた 4年かんじ０１.ka4)
e2e_wait_for 'たしかめる' --window "$reading"
fills "$id" "the reading drill"
typed=
while read -r x y w h name; do
  [ "$name" = あき ] && continue
  e2e_click $((x + w / 2)) $((y + h / 2))
  typed+=$name
done < <(e2e_ui row 'かなのボタン' --window "$reading")
[ ${#typed} -ge 10 ] || e2e_fail "the board's bottom row has only '$typed'"
e2e_ui text 'こたえ' --window "$reading" --expect "$typed" >/dev/null || e2e_fail "the bottom row did not type $typed"
e2e_shot "wm_${size}_reading.png"
e2e_press 'けす' --window "$reading"
e2e_ui text 'こたえ' --window "$reading" --expect '' >/dev/null || e2e_fail "けす did not clear the answer"
e2e_press 'たしかめる' --window "$reading"
e2e_wait_for '×' --window "$reading" --role label
e2e_wait_for 'だい2もん' --window "$reading" --role label
e2e_press 'もどる' --window "$reading" --role 'push button' --enabled
e2e_wait_for 'なおし' --window "$reading" --role label
# the menu's もどる goes back to the cover screen
e2e_press 'えらぶ' --window "$reading" --role 'menu item'
e2e_press 'もどる' --role 'menu item'
e2e_wait_gone "$reading" || e2e_fail "the menu did not leave the reading drill"

# 3. the writing drill: たしかめ, ○, ×, れんしゅう and つぎ
id=$(e2e_start_drill かきかた 4年かんじ０１.ka4)
e2e_wait_for 'たしかめ' --window "$writing"
fills "$id" "the writing drill"
# the bottom row of buttons, bevels and all, leaves bare ground below it
read -r wx wy ww wh < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
  /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
below=$(import -window root -crop "${ww}x6+${wx}+$((wy + wh - 6))" +repage -format '%k %[pixel:p{0,0}]' info:)
[ "$below" = '1 srgb(192,255,192)' ] || e2e_fail "the writing drill draws into its last 6 rows: $below"
e2e_shot "wm_${size}_writing.png"
e2e_press 'たしかめ' --window "$writing"
e2e_press '○' --window "$writing" --role 'push button' --enabled
e2e_wait_for '○' --window "$writing" --role label
e2e_wait_for '10点' --window "$writing" --role label
# れんしゅう writes the answer in grey on the pad, which was bare dark green
read -r px py pw ph < <(e2e_where 'かんじをかくところ' --window "$writing")
pad_colours() { import -window root -crop "$((pw - 4))x$((ph - 4))+$((px + 2))+$((py + 2))" +repage -format %k info:; }
[ "$(pad_colours)" = 1 ] || e2e_fail "the pad is not bare before れんしゅう"
e2e_press 'れんしゅう' --window "$writing"
for ((i = 0; i < 50; i++)); do [ "$(pad_colours)" -gt 1 ] && break; sleep 0.1; done
[ "$(pad_colours)" -gt 1 ] || e2e_fail "れんしゅう wrote nothing on the pad"
e2e_press 'つぎ' --window "$writing"
e2e_wait_for 'だい 2 もん' --window "$writing" --role label
e2e_press 'たしかめ' --window "$writing"
e2e_press '×' --window "$writing" --role 'push button' --enabled
e2e_wait_for '×' --window "$writing" --role label
id=$(writing_to_score 2)

# 4. the score screen: its column of four buttons
e2e_wait_for 'おわりにする' --window "$score"
fills "$id" "the score screen"
e2e_shot "wm_${size}_score.png"
grade_table 'せいせきを見る' "$score"
e2e_press 'もういちどする' --window "$score"
id=$(e2e_wait_window "$writing")
e2e_wait_for 'たしかめ' --window "$writing"
fills "$id" "the writing drill, once more"
id=$(writing_to_score 1)
e2e_press 'ちがうもんだいをする' --window "$score"
id=$(e2e_wait_window "$cover")
e2e_wait_for 'がくしゅうをはじめる' --window "$cover"
fills "$id" "the cover screen, again"
e2e_start_drill かきかた 4年かんじ０２.ka4 >/dev/null
e2e_wait_for 'たしかめ' --window "$writing"
writing_to_score 1 >/dev/null
e2e_press 'おわりにする' --window "$score"
e2e_wait_end || e2e_fail "おわりにする did not end the program"
echo "1 passed, 0 failed"
