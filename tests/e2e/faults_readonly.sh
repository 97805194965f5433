#!/usr/bin/env bash
# The real program in a read-only program folder (FAULTS_MEDIUM=full: on a full
# disk, see faults_full.sh) that has lost its settings file and its sounds: it
# starts on the program folder's sets, runs a reading drill to the end, says on
# the score screen that the result could not be saved, leaves the old score
# record whole and goes on to the cover screen.
here=$(cd "$(dirname "$0")" && pwd)
medium=${FAULTS_MEDIUM:-read-only}

# A read-only folder: a read-only bind mount in a mount namespace of our own
# when root (root ignores permissions), the permissions otherwise. A full disk:
# a tiny tmpfs, in such a namespace only.
if [ -z "${FAULTS_PRIVATE_MOUNTS:-}" ]; then
  if [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
    FAULTS_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
  fi
  if [ "$(id -u)" = 0 ] || [ "$medium" = full ]; then
    echo "0 passed, 0 failed (skipped: a $medium folder needs root and a mount namespace here)"
    exit 0
  fi
fi

source "$here/lib/common.sh"
e2e_start 1024x768 "$1"

rm -f "$E2E_DIR"/*.ka4 "$E2E_DIR"/*.wav "$E2E_DIR"/yomisettei.dat "$E2E_DIR"/minnade.dat
# only the set whose ten readings are all かわ, so the drill's order does not matter
cp "$here/../data/おなじよみ.ka4" "$E2E_DIR/"
printf '1\r\n"ゆき"\r\n"26/12/01"\r\n"４年"\r\n"よむ,よみかき１"\r\n"90点"\r\n' | iconv -f UTF-8 -t CP932 >"$E2E_DIR/minnade.dat"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
cp "$E2E_DIR/minnade.dat" "$E2E_TMP/minnade.before"
(cd "$E2E_DIR" && ls -A) >"$E2E_TMP/files.before"

faults_cleanup() {
  # the running program holds its own file on the mount
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null && wait "$E2E_APP_PID" 2>/dev/null || true
  if [ -n "${FAULTS_PRIVATE_MOUNTS:-}" ]; then
    umount "$E2E_DIR" 2>/dev/null || umount -l "$E2E_DIR" 2>/dev/null || true
  else
    chmod u+w "$E2E_DIR" 2>/dev/null || true
  fi
  e2e_cleanup
}
trap faults_cleanup EXIT
if [ "$medium" = full ]; then
  # the copied program moves onto a tmpfs with a little room, then fills it
  full=$E2E_TMP/full
  mkdir -p "$full"
  kib=$(( $(du -sk "$E2E_DIR" | cut -f1) + 256 ))
  mount -t tmpfs -o size=${kib}k tmpfs "$full" || e2e_fail "no tmpfs"
  cp -a "$E2E_DIR"/. "$full"/
  rm -rf "$E2E_DIR"
  E2E_DIR=$full
  dd if=/dev/zero of="$E2E_DIR/filler" bs=4k 2>/dev/null || true
  dd if=/dev/zero of="$E2E_DIR/filler" bs=1 oflag=append conv=notrunc 2>/dev/null || true
  (cd "$E2E_DIR" && ls -A) >"$E2E_TMP/files.before"
  echo x >"$E2E_DIR/probe" 2>/dev/null && e2e_fail "the program folder still has room"
  rm -f "$E2E_DIR/probe"
elif [ -n "${FAULTS_PRIVATE_MOUNTS:-}" ]; then
  mount --bind "$E2E_DIR" "$E2E_DIR" && mount -o remount,bind,ro "$E2E_DIR" || e2e_fail "no read-only bind mount"
  touch "$E2E_DIR/probe" 2>/dev/null && e2e_fail "the program folder is still writable"
else
  chmod a-w "$E2E_DIR"
  touch "$E2E_DIR/probe" 2>/dev/null && e2e_fail "the program folder is still writable"
fi

e2e_launch
e2e_start_drill よみかた おなじよみ.ka4 >/dev/null
score=$(e2e_answer_all 'かわ')

notice=$(e2e_wait_window 'ふでまる' 10)
e2e_shot faults_notice.png
e2e_press 'OK' --window 'ふでまる' --role 'push button'
e2e_wait_gone 'ふでまる' || e2e_fail "OK did not close the notice"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended after the notice"

cmp "$E2E_TMP/minnade.before" "$E2E_DIR/minnade.dat" || e2e_fail "minnade.dat changed"
(cd "$E2E_DIR" && ls -A) | diff "$E2E_TMP/files.before" - || e2e_fail "files came or went in the program folder"

e2e_press 'ちがうもんだいをする' --window 'ふでまる。　４年　得点'
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
e2e_shot faults_cover_again.png
echo "1 passed, 0 failed"
