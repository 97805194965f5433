#!/usr/bin/env bash
# A class folder as a school runs it. Usage:
#   class_folder.sh local|sshfs|smb|accounts PROGRAM SLOW_FSYNC CLOCK_AHEAD   the checks (ctest)
#   class_folder.sh measure PROGRAM SLOW_FSYNC CLOCK_AHEAD                    the whole table
# PROGRAM is netfs_class_folder; SLOW_FSYNC the library that slows fsync,
# CLOCK_AHEAD the one that puts a program's clock ahead (both preloaded).
#   local, sshfs, smb: programs finishing a drill (and adding a learner) at one moment
#     into one folder, from two mounts of it on the network file systems; nothing
#     may be lost, doubled, left locked or told as not saved; a program killed in
#     the middle of a save holds nobody up; a second PC whose clock is 10 s ahead
#     takes nobody's lock away.
#   accounts: two pupils' accounts in one group on a folder of that group (2775,
#     umask 022): each records a drill, and adds and removes the other's learners.
# Exit 77: skipped (no FUSE, a tool missing, not root); the reason is printed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mode=${1:?mode} bin=${2:?program}
export NETFS_SLOW_FSYNC=${3:?preload library} NETFS_CLOCK_AHEAD=${4:?preload library} TMPDIR=/tmp
. "$here/mounts.sh"

work=$(mktemp -d /tmp/fudemaru-netfs.XXXXXX)
chmod 755 "$work"
# the programs on the second mount of a folder run as another PC would
NETFS_OTHER_PC=$(netfs_other_pc "$work")
export NETFS_OTHER_PC
cleanup_extra=:
cleanup() { eval "$cleanup_extra"; netfs_down "$work"; rm -rf "$work"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

skip() { echo "SKIPPED: $*"; exit 77; }
status=0

header() {
  echo "| file system | saving | programs | fsync | rows kept per round / expected | boxes | locks left | doubled | file | save ms median/p90/max | also left; folder check |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
}

# drive KIND PROGRAMS ROUNDS SLOW LABEL BACK MOUNT...
drive() { "$bin" drive "$@" || status=1; }

# The folder of one file system: sets back and mounts, or says why it cannot.
folder_of() {  # local|sshfs|smb
  case $1 in
    local) back=$work/local; mkdir -p "$back"; mounts=("$back") ;;
    sshfs) [ -n "${NETFS_SSH_A:-}" ] || return 1; back=$NETFS_SSH_BACK; mounts=("$NETFS_SSH_A" "$NETFS_SSH_B") ;;
    smb) [ -n "${NETFS_SMB_A:-}" ] || return 1; back=$NETFS_SMB_BACK; mounts=("$NETFS_SMB_A" "$NETFS_SMB_B") ;;
  esac
}

bring_up() {  # what: ssh, smb or both
  netfs_up "$work" "$@"
  [ -z "$NETFS_NOTES" ] || printf '%s' "$NETFS_NOTES"
}

# The checks, in two halves that run side by side on the same mounts (a save on a
# network folder may wait for others for many seconds), each in folders of its own:
# 8 programs finishing a drill, fsync slowed and not, then a program killed in the
# middle of a save; beside them, 8 programs adding a learner and, on two mounts, 8
# finishing a drill while the second PC's clock is 10 s ahead. The slowed learners,
# 2 and 4 programs and 3 rounds of each are the measurement's (measure).
checks() {  # local|sshfs|smb
  case $1 in sshfs) bring_up ssh ;; smb) bring_up smb ;; esac
  folder_of "$1" || skip "$(printf '%s' "$NETFS_NOTES" | head -n 1)"
  (
    drive record 8 1 1 "$1" "$back" "${mounts[@]}"
    drive record 8 1 0 "$1" "$back" "${mounts[@]}"
    "$bin" kill "$back" "${mounts[0]}" "${mounts[-1]}" 2 || status=1
    exit $status
  ) >"$work/drills.out" 2>&1 &
  local drills=$!
  (
    drive learner 8 1 0 "$1" "$back" "${mounts[@]}"
    [ ${#mounts[@]} -eq 1 ] || NETFS_AHEAD_S=10 drive record 8 1 0 "$1" "$back" "${mounts[@]}"
    exit $status
  ) >"$work/others.out" 2>&1 &
  local others=$!
  wait $drills || status=1
  wait $others || status=1
  header
  grep -h '^|' "$work/drills.out" "$work/others.out"
  grep -hv '^|' "$work/drills.out" "$work/others.out"
}

measure() {
  bring_up ssh smb
  header
  local fs n slow
  for fs in local sshfs smb; do
    if ! folder_of "$fs"; then echo "| $fs | (not available) |"; continue; fi
    for slow in 1 0; do
      for n in 2 4 8; do drive record "$n" 3 "$slow" "$fs" "$back" "${mounts[@]}"; done
      drive learner 8 3 "$slow" "$fs" "$back" "${mounts[@]}"
    done
    if [ ${#mounts[@]} -gt 1 ]; then
      NETFS_AHEAD_S=10 drive record 8 3 1 "$fs" "$back" "${mounts[@]}"
      NETFS_AHEAD_S=10 drive record 8 3 0 "$fs" "$back" "${mounts[@]}"
    fi
  done
  echo
  for fs in local sshfs smb; do
    folder_of "$fs" || continue
    local out
    out=$("$bin" kill "$back" "${mounts[0]}" "${mounts[-1]}" 5) || status=1
    echo "$fs: $out"
    [ ${#mounts[@]} -eq 1 ] || echo "$fs: $("$bin" excl "$back" "${mounts[0]}" "${mounts[-1]}" 100)"
  done
}

accounts() {
  [ "$(id -u)" -eq 0 ] || skip "two pupils' accounts: only root can make them"
  for tool in useradd groupadd userdel groupdel setpriv; do
    command -v "$tool" >/dev/null || skip "two pupils' accounts: $tool is missing"
  done
  local id group ua ub class fails=0
  id=$(printf '%04x%04x' $$ $RANDOM)
  group=f4c$id ua=f4a$id ub=f4b$id
  groupadd "$group" || skip "two pupils' accounts: groupadd failed"
  cleanup_extra="userdel $ua 2>/dev/null; userdel $ub 2>/dev/null; groupdel $group 2>/dev/null"
  useradd -M -N -g "$group" -d /nonexistent -s /usr/sbin/nologin "$ua" || skip "useradd failed"
  useradd -M -N -g "$group" -d /nonexistent -s /usr/sbin/nologin "$ub" || skip "useradd failed"
  class=$work/class
  mkdir "$class" && chgrp "$group" "$class" && chmod 2775 "$class"
  as() {  # USER COMMAND...: that pupil's program, with the usual umask
    local u=$1; shift
    setpriv --reuid="$u" --regid="$group" --init-groups env -u XDG_RUNTIME_DIR HOME=/nonexistent \
      bash -c 'umask 022; exec "$@"' as "$@"
  }
  expect() {  # WHAT ANSWER
    if [ "${2%% *}" = saved ]; then echo "ok: $1"; else echo "FAIL: $1: ${2:-(nothing)}"; fails=$((fails + 1)); fi
  }
  expect "pupil A records a drill" "$(as "$ua" "$bin" record "$class" pupilA)"
  expect "pupil B records a drill" "$(as "$ub" "$bin" record "$class" pupilB)"
  local rows
  rows=$("$bin" inspect "$class" record | sed -n 's/^contents //p')
  [ "$rows" = "pupilA|pupilB" ] || { echo "FAIL: the record holds \"$rows\", not both drills"; fails=$((fails + 1)); }
  expect "A adds learner あかね" "$(as "$ua" "$bin" learner "$class" あかね)"
  expect "B adds learner ぶんた" "$(as "$ub" "$bin" learner "$class" ぶんた)"
  expect "B removes あかね, added by A" "$(as "$ub" "$bin" unlearn "$class" あかね)"
  expect "A removes ぶんた, added by B" "$(as "$ua" "$bin" unlearn "$class" ぶんた)"
  local left lost
  left=$("$bin" inspect "$class" learner | sed -n 's/^contents //p')
  [ -z "$left" ] || { echo "FAIL: still listed: $left"; fails=$((fails + 1)); }
  # a learner whose removal failed keeps the score file
  lost=$("$bin" inspect "$class" learner | sed -n 's/^other //p' | tr ' ' '\n' | grep '?$')
  [ -z "$lost" ] || { echo "FAIL: listed, but the score file is gone or changed: $lost"; fails=$((fails + 1)); }
  for f in "$class"/k4あかね.dat "$class"/k4ぶんた.dat; do
    [ ! -e "$f" ] || { echo "FAIL: $(basename "$f") is still there"; fails=$((fails + 1)); }
  done
  # every file of the program: the folder's group, group write
  local f
  for f in "$class"/*; do
    [ -e "$f" ] || continue
    local how
    how=$(stat -c '%A %G' "$f")
    echo "   $(basename "$f"): $how"
    case $how in
      ?????w*" $group") ;;
      *) echo "FAIL: $(basename "$f") is $how, not group-writable in $group"; fails=$((fails + 1)) ;;
    esac
  done
  [ $fails -eq 0 ] || status=1
}

case $mode in
  local | sshfs | smb) checks "$mode" ;;
  measure) measure ;;
  accounts) accounts ;;
  *) echo "usage: $0 local|sshfs|smb|accounts|measure PROGRAM SLOW_FSYNC CLOCK_AHEAD" >&2; exit 2 ;;
esac
exit $status
