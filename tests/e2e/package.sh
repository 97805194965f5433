#!/usr/bin/env bash
# The Debian package, installed with dpkg into a fresh root: started from its
# desktop entry's Exec= line with a fresh HOME, the program makes and fills the
# per-user data folder, a reading drill with the grade table on leaves its
# result there, and reinstalling, upgrading and removing the package leave that
# folder byte for byte as it was. The package passes lintian without errors and
# its desktop entry and AppStream file validate.
source "$(dirname "$0")/lib/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1/.." && pwd)
e2e_start 1024x768 "$1"
unset XDG_DATA_HOME FUDEMARU4_FOLDER

# --- the package
cpack -G DEB -B "$E2E_TMP/pkg" --config "$build/CPackConfig.cmake" >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
deb=$(ls "$E2E_TMP"/pkg/fudemaru4_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6multimedia6 fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
  grep -q "\b$needed\b" <<<"$depends" || e2e_fail "Depends lacks $needed: $depends"
done
# the recognizer is an optional module: its library is recommended, with its model
grep -q 'libzinnia' <<<"$depends" && e2e_fail "Depends holds the recognizer's library: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in libzinnia0 tegaki-zinnia-japanese python3-kanjidraw fonts-kanjistrokeorders; do
  grep -q "\b$wanted\b" <<<"$recommends" || e2e_fail "Recommends lacks $wanted: $recommends"
done
# no maintainer scripts (nothing for them to do)
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar t | grep -E 'post|pre' || true)
[ -z "$scripts" ] || e2e_fail "maintainer scripts in the package: $scripts"

lintian --tag-display-limit 0 "$deb" >"$E2E_TMP/lintian.log" 2>&1 || true
{ grep -v '^running with root' "$E2E_TMP/lintian.log" || true; } | sed 's/^/lintian: /'
grep -q '^E:' "$E2E_TMP/lintian.log" && e2e_fail "lintian reports errors"
grep -q 'maintainer-script-empty' "$E2E_TMP/lintian.log" && e2e_fail "lintian finds empty maintainer scripts"

# --- a fresh root whose package database is this machine's, so dpkg checks the
# dependencies against what is really installed here
root=$E2E_TMP/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/triggers"
cp /var/lib/dpkg/status "$root/var/lib/dpkg/status"
dpkg_root() { dpkg --root="$root" --force-script-chrootless --log="$E2E_TMP/dpkg.log" "$@" >>"$E2E_TMP/dpkg.out" 2>&1 ||
  { cat "$E2E_TMP/dpkg.out" >&2; e2e_fail "dpkg $*"; }; }
dpkg_root -i "$deb"
[ -x "$root/usr/bin/fudemaru4" ] || e2e_fail "no usr/bin/fudemaru4"
[ -f "$root/usr/lib/fudemaru4/libfudemaru_sound.so" ] || e2e_fail "no sound module in usr/lib/fudemaru4"

desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop" || e2e_fail "desktop-file-validate: $desktop"
grep -q '^Categories=.*Education;' "$desktop" || e2e_fail "not in the Education category"
grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" || e2e_fail "no Japanese name or comment"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$E2E_TMP/as.log" 2>&1 ||
  { cat "$E2E_TMP/as.log" >&2; e2e_fail "appstreamcli validate"; }
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || e2e_fail "no scalable icon $icon.svg"

# --- started the way a menu starts it: the Exec= line, the package's bin on PATH
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | sed 's/ *%[a-zA-Z]//g')
data=$HOME/.local/share/fudemaru4
start_installed() {  # start_installed [TRACE_FILE]: with the files it opens traced
  local trace=()
  [ -n "${1:-}" ] && trace=(strace -f -qq --seccomp-bpf -e trace=openat -e signal=none -o "$1")
  PATH="$root/usr/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "${trace[@]}" bash -c "exec $exec_line" \
    >"$E2E_TMP/app.log" 2>&1 &
  E2E_APP_PID=$!
}
stop_installed() {  # the program itself, also when strace runs it
  local traced
  traced=$(pgrep -P "$E2E_APP_PID" -x fudemaru4 || true)
  kill $traced "$E2E_APP_PID" 2>/dev/null || true
  wait "$E2E_APP_PID" 2>/dev/null || true
  E2E_APP_PID=
}
# a teacher put one set there before the first start: it is kept, and the
# defaults are added beside it
mkdir -p "$data"
cp "$here/../data/おなじよみ.ka4" "$data/"
printf '[password]\nseiseki_siyou=True\n' >"$XDG_CONFIG_HOME/morinoapri.conf"
start_installed
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
defaults=$(cd "$root/usr/share/fudemaru4" && ls *.ka4 yomisettei.dat)
[ "$(echo "$defaults" | wc -l)" -ge 2 ] || e2e_fail "no sample sets installed"
while read -r f; do
  cmp "$data/$f" "$root/usr/share/fudemaru4/$f" || e2e_fail "the data folder lacks the default $f"
done <<<"$defaults"
cmp "$data/おなじよみ.ka4" "$here/../data/おなじよみ.ka4" || e2e_fail "the teacher's set was replaced"
ls "$root/usr/bin" | grep -qv fudemaru4 && e2e_fail "the program wrote beside itself"
stop_installed
# the teacher deletes the samples: they stay deleted at the next start, which
# leaves only the one set in the list
(cd "$data" && ls *.ka4 | grep -vx 'おなじよみ.ka4' | xargs -d '\n' rm -f)
start_installed "$E2E_TMP/opened.log"
cover=$(e2e_wait_window 'ふでまる。　４年 Ver 1.31')
[ "$(cd "$data" && ls *.ka4)" = おなじよみ.ka4 ] || e2e_fail "deleted sample sets came back"
e2e_start_drill よみかた おなじよみ.ka4 >/dev/null
e2e_answer_all 'かわ' >/dev/null
e2e_wait_window 'ふでまる。　４年　得点' >/dev/null
e2e_shot package_score.png
# the marks played their sounds from usr/share/fudemaru4 through the module in
# usr/lib/fudemaru4
for f in lib/fudemaru4/libfudemaru_sound.so share/fudemaru4/seikai.wav; do
  grep -q "openat(.*\"$root/usr/$f\", O_RDONLY" "$E2E_TMP/opened.log" || e2e_fail "usr/$f was not opened"
done

# one result row of 100 points
[ -f "$data/minnade.dat" ] || e2e_fail "no minnade.dat in the data folder"
grep -c $'\r$' "$data/minnade.dat" | grep -qx 6 || e2e_fail "minnade.dat is not six CR LF lines"
mapfile -t row < <(iconv -f CP932 -t UTF-8 "$data/minnade.dat" | tr -d '\r') || e2e_fail "minnade.dat is not CP932"
[ "${#row[@]}" = 6 ] && [ "${row[0]}" = 1 ] && [ "${row[1]}" = '""' ] && [ "${row[2]}" = "\"$(date +%y/%m/%d)\"" ] &&
  [ "${row[3]}" = '"１年"' ] && [ "${row[4]}" = '"よむ,おなじよみ"' ] && [ "${row[5]}" = '"100点"' ] ||
  { od -c "$data/minnade.dat" >&2; e2e_fail "minnade.dat does not hold the one result"; }
echo "recorded: ${row[5]}"
stop_installed

# --- the writing drill with the recognizer's library and without it (hidden in a
# mount namespace of its own): without it, the plain drill, no module loaded
writing_drill() {  # writing_drill yes|no: whether its stroke order button shows
  local hide=$1
  if [ "$hide" = no ]; then
    PATH="$root/usr/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
      unshare -m bash -c "mount --bind /dev/null '$lib' && exec $exec_line" >"$E2E_TMP/app.log" 2>&1 &
  else
    PATH="$root/usr/bin:$PATH" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 bash -c "exec $exec_line" >"$E2E_TMP/app.log" 2>&1 &
  fi
  E2E_APP_PID=$!
  local drill
  drill=$(e2e_start_drill かきかた おなじよみ.ka4)
  sleep 1
  if e2e_ui find 'かきじゅん' --window 'ペンギンノート　４年' --role 'push button' --wait 3 >/dev/null 2>&1; then
    [ "$hide" = yes ] || e2e_fail "without libzinnia0 the writing drill shows かきじゅん"
    grep -q fudemaru_reader "/proc/$E2E_APP_PID/maps" || e2e_fail "the recognizer module is not loaded"
  else
    [ "$hide" = no ] || { e2e_tell; e2e_fail "with libzinnia0 the writing drill lacks かきじゅん"; }
    grep -q fudemaru_reader "/proc/$E2E_APP_PID/maps" && e2e_fail "the recognizer module is loaded without libzinnia0"
    grep -q libzinnia "/proc/$E2E_APP_PID/maps" && e2e_fail "libzinnia was not hidden"
  fi
  e2e_shot "package_writing_$hide.png"
  stop_installed
}
lib=$(ldconfig -p | sed -n 's/.*libzinnia\.so\.0 .*=> //p' | sed -n 1p)
[ -n "$lib" ] && lib=$(readlink -f "$lib")
if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && [ -f "$root/usr/lib/fudemaru4/libfudemaru_reader.so" ] &&
   [ -n "$lib" ] && [ -f /usr/share/tegaki/models/zinnia/handwriting-ja.model ]; then
  writing_drill yes
  writing_drill no
  echo "writing drill: the second opinion with libzinnia0, the plain drill without it"
else
  echo "recognizer not installed (or not root): the drill without libzinnia0 not looked at"
fi

snapshot() { (cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(snapshot)

# --- reinstall, upgrade to a newer version, start again, remove
dpkg_root -i "$deb"
[ "$(snapshot)" = "$before" ] || e2e_fail "reinstalling changed the data folder"
newer=$E2E_TMP/newer
dpkg-deb -R "$deb" "$newer"
sed -i 's/^Version: .*/&+1/' "$newer/DEBIAN/control"
dpkg-deb --root-owner-group -b "$newer" "$E2E_TMP/newer.deb" >/dev/null
dpkg_root -i "$E2E_TMP/newer.deb"
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Version}' fudemaru4 | grep -q '+1$' || e2e_fail "not upgraded"
[ "$(snapshot)" = "$before" ] || e2e_fail "upgrading changed the data folder"
start_installed
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
stop_installed
[ "$(snapshot)" = "$before" ] || e2e_fail "starting the upgraded program changed the data folder"
dpkg_root --purge fudemaru4
[ -e "$root/usr/bin/fudemaru4" ] && e2e_fail "purge left the program"
[ -d "$root/usr/share/fudemaru4" ] && e2e_fail "purge left usr/share/fudemaru4"
[ "$(snapshot)" = "$before" ] || e2e_fail "removing the package changed the data folder"
echo "1 passed, 0 failed"
