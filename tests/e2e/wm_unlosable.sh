#!/usr/bin/env bash
# Under a real window manager (openbox) no window of the program can be lost:
# none offers a minimise or maximise box, and one that is told to iconify
# (as a click on such a box would) is showing again within half a second.
# Message boxes are wide enough for their titles to be read whole.
source "$(dirname "$0")/lib/common.sh"
e2e_start 800x600 "$1"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
e2e_window_manager
e2e_launch

cover='ふでまる。　４年 Ver 1.31'
writing='ペンギンノート　４年'
reading='ことりノート　4ねん'
score='ふでまる。　４年　得点'
table='ふでまる　４ねん　せいせきだよ'
learners='学習者を決めよう'
editor='問題を作る'
folder='ふでまる'
width='線の太さ'
notice='保存場所の変更について'
worst=0

# showing WINDOW_ID: mapped and not iconified
showing() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' &&
    ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}

# unlosable WINDOW_ID WHAT: the window manager offers neither a minimise nor a
# maximise box, the title bar and close box stay, and an iconify leaves it shown
unlosable() {
  local id=$1 what=$2 actions top t0 ms
  actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  case $actions in
    *_NET_WM_ACTION_MINIMIZE*) e2e_fail "$what can be minimised: $actions" ;;
    *_NET_WM_ACTION_MAXIMIZE*) e2e_fail "$what can be maximised: $actions" ;;
    *_NET_WM_ACTION_CLOSE*) ;;
    *) e2e_fail "$what cannot be closed from its frame: $actions" ;;
  esac
  top=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  [ "${top:-0}" -gt 0 ] || e2e_fail "$what has no title bar"
  t0=$(date +%s%N)
  xdotool windowminimize "$id"
  # what the manager does with it comes before the answer to a later request
  xprop -root _NET_ACTIVE_WINDOW >/dev/null
  while ! showing "$id"; do
    ms=$((($(date +%s%N) - t0) / 1000000))
    [ "$ms" -lt 500 ] || e2e_fail "$what was not shown again within 0.5 s of an iconify"
    sleep 0.02
  done
  # and it stays so
  sleep 0.3
  showing "$id" || e2e_fail "$what was iconified after an iconify"
  ms=$((($(date +%s%N) - t0) / 1000000))
  echo "$what: shown throughout an iconify (looked for ${ms} ms)"
}

# title_label WINDOW_ID: "X Y WIDTH HEIGHT" of the label the window manager draws
# the window's title in: the widest window of its frame's title bar
title_label() {
  local frame top
  frame=$(xwininfo -children -id "$1" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  xwininfo -tree -id "$frame" | sed -n 's/.*: ()  *\([0-9]*\)x\([0-9]*\)+-*[0-9]*+-*[0-9]*  *+\(-*[0-9]*\)+\(-*[0-9]*\)$/\1 \2 \3 \4/p' |
    awk -v top="$top" '$2 > 4 && $2 <= top - 4 { if ($1 > w) { w = $1; line = $3 " " $4 " " $1 " " $2 } } END { print line }'
}

# title_text WINDOW_ID: "FIRST LAST" columns of the title's text within its label, and the label's width
title_text() {
  local x y w h
  read -r x y w h < <(title_label "$1")
  [ -n "${h:-}" ] || e2e_fail "no title label found for window $1"
  echo "$(import -window root -crop "${w}x${h}+${x}+${y}" +repage -depth 8 ppm:- | /usr/bin/python3 "$E2E_LIB/title_text.py") $w"
}

# whole_title WINDOW_ID WHAT WIDE_ID: the title is drawn as wide as the same
# title on the wider window WIDE_ID: not cut short, with room to spare in its label
whole_title() {
  local id=$1 what=$2 wide=$3 name was first last width r_first r_last r_width
  name=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  was=$(xprop -id "$wide" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  read -r first last width < <(title_text "$id")
  xprop -id "$wide" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$name"
  sleep 0.3
  read -r r_first r_last r_width < <(title_text "$wide")
  xprop -id "$wide" -f _NET_WM_NAME 8u -set _NET_WM_NAME "$was"
  echo "$what: title '$name' drawn in columns ${first}..${last} of a ${width} px label; ${r_first}..${r_last} of ${r_width} on a wide one"
  [ $((last - first)) -ge $((r_last - r_first - 1)) ] || e2e_fail "$what: its title '$name' is cut short"
  [ $((width - (last - first))) -ge 8 ] || e2e_fail "$what: its title '$name' fills its label to the edges"
}

id=$(e2e_wait_window "$cover")
cover_id=$id
e2e_wait_for 'がくしゅうをはじめる' --window "$cover"
unlosable "$id" "the cover screen"
e2e_shot wm_unlosable_cover.png

e2e_press 'オプション' --window "$cover" --role 'menu item'
e2e_press '問題の保存場所について' --role 'menu item'
id=$(e2e_wait_window "$notice")
e2e_wait_for OK --window "$notice"
unlosable "$id" "a message box"
whole_title "$id" "a message box" "$cover_id"
e2e_shot wm_unlosable_notice.png
e2e_press OK --window "$notice"
id=$(e2e_wait_window "$folder")
unlosable "$id" "the folder chooser"
e2e_press 'やめる' --window "$folder"
e2e_wait_gone "$folder" || e2e_fail "the folder chooser did not close"

e2e_press '学習する人' --window "$cover"
id=$(e2e_wait_window "$learners")
e2e_wait_for '決定' --window "$learners"
unlosable "$id" "the learner screen"
e2e_press '決定' --window "$learners"
e2e_wait_gone "$learners" || e2e_fail "決定 did not close the learner screen"

e2e_press '成績を見る' --window "$cover"
id=$(e2e_wait_window "$table")
e2e_wait_for OK --window "$table"
unlosable "$id" "the grade table"
e2e_press OK --window "$table"
e2e_wait_gone "$table" || e2e_fail "OK did not close the grade table"

# the editor, with a message box of its own; the keys still reach its boxes
e2e_press '問題をつくる' --window "$cover"
id=$(e2e_wait_window "$editor")
editor_id=$id
unlosable "$id" "the editor"
e2e_press '位置と文字数について' --window "$editor" --role 'menu item'
box=$(e2e_wait_window '読んでね')
unlosable "$box" "the editor's message box"
whole_title "$box" "the editor's message box" "$editor_id"
e2e_press OK --window '読んでね'
e2e_wait_gone '読んでね' || e2e_fail "OK did not close the message box"
e2e_press '問題文' --window "$editor"
e2e_type 'ab' '問題文' --window "$editor"
e2e_press '表紙へ' --window "$editor"

# both drills, the width chooser and the score screen
id=$(e2e_start_drill よみかた 4年かんじ０１.ka4)
e2e_wait_for 'たしかめる' --window "$reading"
unlosable "$id" "the reading drill"
e2e_press 'えらぶ' --window "$reading" --role 'menu item'
e2e_press 'もどる' --role 'menu item'
e2e_wait_gone "$reading" || e2e_fail "the menu did not leave the reading drill"

id=$(e2e_start_drill かきかた 4年かんじ０１.ka4)
e2e_wait_for 'たしかめ' --window "$writing"
unlosable "$id" "the writing drill"
e2e_press '線の太さ' --window "$writing"
box=$(e2e_wait_window "$width")
unlosable "$box" "the width chooser"
e2e_press OK --window "$width"
e2e_wait_gone "$width" || e2e_fail "OK did not close the width chooser"
read -r x y w h < <(e2e_where 'つぎ' --window "$writing")
for ((n = 2; n <= 10; n++)); do
  e2e_click $((x + w / 2)) $((y + h / 2))
  e2e_wait_for "だい $n もん" --window "$writing" --role label
done
e2e_click $((x + w / 2)) $((y + h / 2))
e2e_wait_window 'おわりです' >/dev/null
e2e_press 'いいえ(N)' --window 'おわりです'
id=$(e2e_wait_window "$score")
e2e_wait_for 'おわりにする' --window "$score"
unlosable "$id" "the score screen"
e2e_press 'おわりにする' --window "$score"
e2e_wait_end || e2e_fail "おわりにする did not end the program"
echo "1 passed, 0 failed"
