#!/usr/bin/env bash
# By hand, not part of ./test.sh: types the readings of a reading drill through
# fcitx5 with Mozc (packages fcitx5-mozc fcitx5-frontend-qt6) under Xvfb and
# prints the score file. Mozc's server does not run as root, so as root the
# walk runs as the user nobody:
#   tests/manual/typing_kana.sh build-test/program [OUT_DIR for screenshots]
# Expect "100点" (a first "k" can go to the screen before Mozc has started:
# then "90点", with the first answer "kあわ").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$1" && pwd)
out=${2:-}
if [ "$(id -u)" = 0 ]; then
  exec setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH=/usr/bin:/bin HOME=/tmp TMPDIR=/tmp LANG=C.UTF-8 bash "$here/typing_kana.sh" "$program" "$out"
fi
source "$here/../e2e/lib/common.sh"
e2e_start 1024x768 "$program"
rm -f "$E2E_DIR"/*.ka4
cp "$here/../data/おなじよみ.ka4" "$E2E_DIR/"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
printf '[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n[Groups/0/Items/1]\nName=mozc\nLayout=\n\n[GroupOrder]\n0=Default\n' \
  >"$XDG_CONFIG_HOME/fcitx5/profile"
printf '[Behavior]\nActiveByDefault=True\n' >"$XDG_CONFIG_HOME/fcitx5/config"
eval "$(dbus-launch --sh-syntax)"
fcitx5 >"$E2E_TMP/fcitx.log" 2>&1 &
fcitx_pid=$!
stop_im() {
  kill "$fcitx_pid" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  # Mozc's server leaves its parent: only the one started for this HOME
  local p
  for p in $(pgrep -u "$(id -u)" -x mozc_server || true); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "HOME=$HOME" && kill "$p" 2>/dev/null || true
  done
}
trap 'stop_im; e2e_cleanup' EXIT
sleep 3
export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
e2e_launch
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
xdotool windowfocus --sync "$cover" 2>/dev/null || true
e2e_click 190 168
e2e_click 512 632
drill=$(e2e_wait_window 'ことりノート　4ねん')
sleep 1
for i in 1 2 3 4 5 6 7 8 9 10; do
  xdotool windowfocus --sync "$drill" 2>/dev/null || true
  xdotool type --delay 120 'kawa'
  sleep 0.5
  [ -n "$out" ] && [ "$i" = 2 ] && import -window root "$out/typing_preedit.png"
  xdotool key Return   # commits the underlined かわ
  sleep 0.5
  xdotool key Return   # たしかめる
  sleep 2.2
done
e2e_wait_window 'ふでまる。　４年　得点' >/dev/null
iconv -f CP932 -t UTF-8 "$E2E_DIR/minnade.dat"
