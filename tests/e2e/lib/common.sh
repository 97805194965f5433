# Shared steps of the end-to-end walks: a private X server, a copied program
# folder, the real binary, and xdotool to find windows and act on them.
# Source it, then call e2e_start WIDTHxHEIGHT PROGRAM_DIR.
set -euo pipefail

e2e_fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_cleanup() {
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null || true
  [ -n "${E2E_XVFB_PID:-}" ] && kill "$E2E_XVFB_PID" 2>/dev/null || true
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
  # the X server picks a free display number itself and tells it through a fifo
  local fifo=$E2E_TMP/display
  mkfifo "$fifo"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp 5>"$fifo" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local n
  read -r -t 20 n <"$fifo" || e2e_fail "Xvfb did not start"
  export DISPLAY=:$n
  unset QT_QPA_PLATFORM
}

# e2e_launch [ARGS...]: starts the copied program
e2e_launch() {
  "$E2E_DIR/fudemaru4" "$@" >"$E2E_TMP/app.log" 2>&1 &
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

# e2e_click X Y: a left click at screen coordinates
e2e_click() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }

# e2e_shot FILE: the whole screen as a picture, when E2E_SHOTS names a folder
e2e_shot() {
  [ -n "${E2E_SHOTS:-}" ] || return 0
  mkdir -p "$E2E_SHOTS"
  import -window root "$E2E_SHOTS/$1"
}
