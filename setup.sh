#!/usr/bin/env bash
# Installs what is missing from Debian's packages; used by run.sh and test.sh.
# Usage: setup.sh [test]
set -euo pipefail

packages=(cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n libxcb1-dev
          libfontconfig-dev
          fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk libkakasi2 kanjidic
          # the writing drill's second opinion and stroke order: recognizer, its model, model strokes
          libzinnia-dev tegaki-zinnia-japanese python3-kanjidraw
          # the printed sheets' stroke-order model: each kanji with its numbers placed by hand
          fonts-kanjistrokeorders)
if [ "${1:-}" = test ]; then
  packages+=(xvfb xdotool imagemagick x11-utils x11-xserver-utils openbox dbus-daemon at-spi2-core
             python3-pyatspi dpkg-dev file lintian desktop-file-utils appstream strace
             poppler-utils python3-kanjidraw
             # the class folder on a file server: an sshd and an smbd of the tests' own,
             # mounted through FUSE
             openssh-server openssh-client sshfs samba smbnetfs fuse3
             # the test builds link with it, and keep their compiles in its cache
             lld ccache)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing. As root, run:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq -o DPkg::Lock::Timeout=600 || true
$line
