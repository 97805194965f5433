# Shared steps of the end-to-end walks: a private X server and session bus, a
# copied program folder, the real binary; windows found by title with xdotool,
# controls by their accessible name or text over the accessibility bus (ui.py),
# and clicked with the mouse where they are on the screen.
# Source it, then call e2e_start WIDTHxHEIGHT PROGRAM_DIR.
set -euo pipefail
E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

e2e_fail() {
  echo "FAIL: $*" >&2
  # what the X server said, when it ended early
  if [ -n "${E2E_XVFB_PID:-}" ] && ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
    echo "the X server (display ${DISPLAY:-?}) has ended:" >&2
    cat "$E2E_TMP/xvfb.log" >&2 2>/dev/null || true
  fi
  exit 1
}

e2e_cleanup() {
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  [ -n "${E2E_WM_PID:-}" ] && kill "$E2E_WM_PID" 2>/dev/null || true
  # the accessibility bus it started on demand ends with it
  [ -n "${E2E_DBUS_PID:-}" ] && kill "$E2E_DBUS_PID" 2>/dev/null || true
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
  # An X server removes its socket as it exits: one still exiting when the next walk's
  # server takes the same display number would remove that server's socket instead.
  local pid i
  for pid in ${E2E_APP_PID:-} ${E2E_WM_PID:-} ${E2E_DBUS_PID:-} ${E2E_XVFB_PID:-}; do
    for ((i = 0; i < 50; i++)); do  # gone, or a zombie waiting to be reaped
      [ -e "/proc/$pid" ] || break
      [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = Z ] && break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

# e2e_start SIZE PROGRAM_DIR: X server of that size, program folder copied to $E2E_DIR
e2e_start() {
  local size=$1 source=$2
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config XDG_RUNTIME_DIR=$E2E_TMP/run
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  E2E_DIR=$E2E_TMP/program
  mkdir -p "$E2E_DIR"
  cp -a "$source"/. "$E2E_DIR"/
  # The X server picks a free display number itself and tells it through a fifo.
  # Walks run side by side, and beside other X servers on the machine: a server
  # that took a number another one was still giving up may not answer, so it is
  # only used once a client got an answer from it, else another one is started.
  # -noreset: a server resetting as its last client leaves (that first client, a
  # program run that ended) turned away clients that came meanwhile.
  local fifo=$E2E_TMP/display n try i
  for ((try = 1; ; try++)); do
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset 5>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    read -r -t 20 n <"$fifo" || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "Xvfb did not start"; }
    for ((i = 0; i < 50; i++)); do
      DISPLAY=:$n xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && break 2
      kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
    [ "$try" -lt 5 ] || { cat "$E2E_TMP/xvfb.log" >&2; e2e_fail "no X server answered on :$n"; }
    echo "the X server on :$n did not answer; starting another" >&2
  done
  export DISPLAY=:$n
  unset QT_QPA_PLATFORM
  # a session bus of our own; the program reaches the accessibility bus through it
  unset AT_SPI_BUS_ADDRESS
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || e2e_fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  E2E_DBUS_PID=${bus##*$'\n'}
}

# e2e_window_manager: openbox on the X server, before the program starts
e2e_window_manager() {
  openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
  E2E_WM_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  cat "$E2E_TMP/wm.log" >&2
  e2e_fail "the window manager did not start"
}

# e2e_launch [ARGS...]: starts the copied program
e2e_launch() {
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$E2E_DIR/fudemaru4" "$@" >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}

# e2e_wait_window TITLE [SECONDS]: prints the window id once a window of exactly that title is mapped
e2e_wait_window() {
  local title=$1 limit=${2:-20} i id
  for ((i = 0; i < limit * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$E2E_APP_PID" 2>/dev/null || { cat "$E2E_TMP/app.log" >&2; e2e_fail "program ended while waiting for '$title'"; }
    sleep 0.1
  done
  cat "$E2E_TMP/app.log" >&2
  e2e_fail "no window '$title' within ${limit}s"
}

# e2e_wait_gone TITLE [SECONDS]: succeeds once no visible window has exactly that title
e2e_wait_gone() {
  local title=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 10; i++)); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# e2e_wait_end [SECONDS]: succeeds once the program has ended
e2e_wait_end() {
  local limit=${1:-5} i
  for ((i = 0; i < limit * 10; i++)); do
    kill -0 "$E2E_APP_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# e2e_click X Y: a left click at screen coordinates
e2e_click() { xdotool mousemove "$1" "$2" click 1; }

# e2e_shot FILE: the whole screen as a picture, when E2E_SHOTS names a folder
e2e_shot() {
  [ -n "${E2E_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window root "$E2E_SHOTS/$1"
}

# e2e_ui COMMAND [OPTIONS] [NAME]: the program's controls over the accessibility
# bus (see ui.py: find, gone, text, row, names; --window, --role, --enabled, --wait)
e2e_ui() { /usr/bin/python3 "$E2E_LIB/ui.py" "$@"; }

# e2e_where NAME [OPTIONS]: "X Y WIDTH HEIGHT" of a showing control, once it shows
e2e_where() {
  e2e_ui find "$@" || { e2e_tell; e2e_fail "no control: $*"; }
}

# e2e_tell: what the program wrote and what its windows show, for a failure's report
e2e_tell() {
  cat "$E2E_TMP/app.log" >&2
  e2e_ui names >&2 || true
}

# e2e_press NAME [OPTIONS]: a left click in the middle of that control, once it shows
e2e_press() {
  local x y w h
  read -r x y w h < <(e2e_where "$@") || e2e_fail "no control: $*"
  e2e_click $((x + w / 2)) $((y + h / 2))
}

# e2e_wait_for NAME [OPTIONS]: waits until such a control shows
e2e_wait_for() { e2e_where "$@" >/dev/null; }

# e2e_start_drill よみかた|かきかた SET: on the cover screen, the drill option, the set
# and "がくしゅうをはじめる"; prints the drill's window id once it is shown
e2e_start_drill() {
  local mode=$1 set=$2 cover='ふでまる。　４年 Ver 1.31' title
  case $mode in
    よみかた) title='ことりノート　4ねん' ;;
    かきかた) title='ペンギンノート　４年' ;;
    *) e2e_fail "no drill '$mode'" ;;
  esac
  e2e_wait_window "$cover" >/dev/null
  e2e_press "$mode" --window "$cover" --role 'check box'
  e2e_wait_for "$mode" --window "$cover" --role 'check box' --checked
  e2e_press "$set" --window "$cover" --role 'list item'
  e2e_press 'がくしゅうをはじめる' --window "$cover" --enabled
  e2e_wait_window "$title"
}

# e2e_outer_frame WINDOW_ID: "LEFT TOP RIGHT BOTTOM" of the window with its frame
# (the window manager's title bar and borders), in screen pixels, right and bottom exclusive
e2e_outer_frame() {
  local info x y w h l r t b
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')
  echo $((x - ${l:-0})) $((y - ${t:-0})) $((x + w + ${r:-0})) $((y + h + ${b:-0}))
}

# e2e_keys_for TEXT: a key of its own for every character of TEXT beyond ASCII,
# on the keys the keyboard map left empty (a few dozen: a key that holds nothing
# TEXT needs is taken again); prints what it newly mapped. xdotool would map a
# spare key for each kana just before typing it and map it back after; a busy
# program reads the key after that and loses the character.
e2e_keys_for() {
  local syms sym code held map found
  # plain ASCII is on the keyboard already
  LC_ALL=C eval '[[ $1 == *[![:ascii:]]* ]]' || return 0
  syms=$(/usr/bin/python3 -c 'import sys; print(" ".join("U%04X" % ord(c) for c in sys.argv[1] if ord(c) > 127))' "$1")
  [ -n "$syms" ] || return 0
  [ -f "$E2E_TMP/keys" ] ||
    xmodmap -pke | awk '$1 == "keycode" && $3 == "=" && NF == 3 { print $2 }' >"$E2E_TMP/keys"
  map=$(xmodmap -pke)
  for sym in $syms; do
    grep -qw "$sym" <<<"$map" && continue
    found=
    while read -r code; do
      held=$(awk -v c="$code" '$1 == "keycode" && $2 == c { print $4 }' <<<"$map")
      if [ -z "$held" ] || ! grep -qw "$held" <<<"$syms"; then found=$code; break; fi
    done <"$E2E_TMP/keys"
    [ -n "$found" ] || e2e_fail "no free key for $sym"
    xmodmap -e "keycode $found = $sym $sym"
    map=$(xmodmap -pke)
    echo "$sym"
  done
}

# e2e_type [--over] TEXT NAME [OPTIONS]: types TEXT into the text box NAME, which
# has the focus, and waits until the box holds what it held and TEXT (--over: TEXT
# alone, its text being selected). Should the end of TEXT be missing (keys sent
# before the program took in a changed keyboard map), it is typed again.
e2e_type() {
  local over= text have now tries
  [ "$1" = --over ] && { over=1; shift; }
  text=$1
  shift
  have=$(e2e_ui text "$@") || { e2e_tell; e2e_fail "no text box: $*"; }
  [ -n "$over" ] && have=''

  e2e_keys_for "$text" >/dev/null
  now=$have
  for ((tries = 0; tries < 3; tries++)); do
    xdotool type --delay 50 "${text:${#now}-${#have}}"
    e2e_ui text "$@" --expect "$have$text" --wait 3 >/dev/null 2>&1 && return 0
    now=$(e2e_ui text "$@")
    case $have$text in
      "$now"*) echo "note: '${text:${#now}-${#have}}' did not arrive in $*, typed again" >&2 ;;
      *) e2e_fail "'$text' typed into $* gave '$now'" ;;
    esac
  done
  e2e_fail "'$text' did not arrive in $* (it holds '$now')"
}

# e2e_wait_question N WINDOW_ID: waits until the reading drill (that window) shows
# its Nth question; the window takes the keys once, at the first, and each next
# question gives the answer box the focus
e2e_wait_question() {
  local drill='ことりノート　4ねん' label="だい${1}もん"
  [ "$1" = 1 ] && label='だい１もん'
  e2e_wait_for "$label" --window "$drill" --role label
  if [ "$1" = 1 ]; then
    xdotool windowfocus "$2" 2>/dev/null || true
    e2e_wait_for 'こたえ' --window "$drill" --focused
  fi
}

# e2e_answer_all ANSWER: the reading drill from its first question on: ANSWER typed
# (none when empty) and Enter, each question once it shows, ten times; prints the
# score screen's window id
e2e_answer_all() {
  local drill='ことりノート　4ねん' id n
  id=$(e2e_wait_window "$drill")
  for ((n = 1; n <= 10; n++)); do
    e2e_wait_question "$n" "$id"
    [ -n "$1" ] && e2e_type "$1" 'こたえ' --window "$drill"
    xdotool key Return
  done
  e2e_wait_window 'ふでまる。　４年　得点' 10
}
