# Network file systems over the loopback, for the class-folder tests: an sshd and an
# smbd of our own on 127.0.0.1 on free ports, each folder mounted twice through FUSE
# (sshfs, smbnetfs), as two PCs of a classroom would see one file server.
#
# Sourced:  . mounts.sh; netfs_up DIR [ssh] [smb]; ...; netfs_down DIR
# Called:   bash mounts.sh up DIR [ssh] [smb] | down DIR
# Everything lives in DIR (keys, configs, logs, the served folders, the mount
# points). netfs_up is idempotent: what is already up in DIR is kept. After it:
#   NETFS_SSH_BACK   the folder sshd serves (on the local disk)
#   NETFS_SSH_A/_B   it, mounted twice with sshfs          (empty: sshfs not available)
#   NETFS_SMB_BACK   the folder smbd shares
#   NETFS_SMB_A/_B   it, mounted twice with smbnetfs       (empty: SMB not available)
#   NETFS_NOTES      why a kind is missing, one line each

netfs_log() { echo "netfs: $*" >&2; }

# A port nobody listens on (bash's /dev/tcp: a refused connection means free).
netfs_free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null; then echo "$p"; return 0; fi
  done
  return 1
}

# Waits until FILE exists in the mounted folder DIR, for at most SECONDS.
netfs_wait_file() {  # DIR FILE SECONDS
  local i
  for ((i = 0; i < $3 * 10; i++)); do
    [ -e "$1/$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Starts COMMAND in a session of its own (so it and its children can be stopped
# together, and a terminal's signals do not reach it); its process id to PID_FILE.
netfs_daemon() {  # PID_FILE LOG COMMAND...
  local pidfile=$1 log=$2; shift 2
  setsid bash -c 'echo $$ >"$0"; exec "$@"' "$pidfile" "$@" </dev/null >>"$log" 2>&1 &
  for _ in $(seq 50); do [ -s "$pidfile" ] && return 0; sleep 0.05; done
  return 1
}

netfs_alive() { [ -n "${1:-}" ] && [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

netfs_ssh_up() {  # DIR
  local d=$1/ssh user port
  NETFS_SSH_BACK=$1/ssh_back NETFS_SSH_A=$1/mnt/ssh_a NETFS_SSH_B=$1/mnt/ssh_b
  mkdir -p "$d" "$NETFS_SSH_BACK" "$NETFS_SSH_A" "$NETFS_SSH_B"
  if mountpoint -q "$NETFS_SSH_A" && mountpoint -q "$NETFS_SSH_B" && netfs_alive "$d/sshd.pid"; then return 0; fi
  for tool in /usr/sbin/sshd sshfs ssh-keygen; do
    if ! command -v "$tool" >/dev/null; then NETFS_NOTES+="sshfs skipped: $tool is not installed"$'\n'; return 1; fi
  done
  user=$(id -un)
  [ -f "$d/host_key" ] || ssh-keygen -q -t ed25519 -N '' -f "$d/host_key"
  [ -f "$d/client_key" ] || ssh-keygen -q -t ed25519 -N '' -f "$d/client_key"
  cp "$d/client_key.pub" "$d/authorized_keys"
  # sshd insists on its privilege separation folder when it runs as root
  [ "$(id -u)" -ne 0 ] || mkdir -p /run/sshd
  for _ in 1 2 3 4 5; do
    netfs_alive "$d/sshd.pid" && break
    port=$(netfs_free_port) || break
    cat >"$d/sshd_config" <<EOF
Port $port
ListenAddress 127.0.0.1
HostKey $d/host_key
PidFile $d/sshd.pid.own
AuthorizedKeysFile $d/authorized_keys
StrictModes no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
AllowUsers $user
UsePAM no
Subsystem sftp internal-sftp
EOF
    netfs_daemon "$d/sshd.pid" "$d/sshd.log" /usr/sbin/sshd -D -e -f "$d/sshd_config"
    echo "$port" >"$d/port"
    for _ in $(seq 50); do
      (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
      netfs_alive "$d/sshd.pid" || break
      sleep 0.1
    done
    netfs_alive "$d/sshd.pid" || rm -f "$d/sshd.pid"
  done
  if ! netfs_alive "$d/sshd.pid"; then NETFS_NOTES+="sshfs skipped: sshd did not start ($d/sshd.log)"$'\n'; return 1; fi
  port=$(cat "$d/port")
  for m in "$NETFS_SSH_A" "$NETFS_SSH_B"; do
    mountpoint -q "$m" && continue
    # the defaults a school's PC would have: attribute and entry caches on
    sshfs -p "$port" -o "IdentityFile=$d/client_key,IdentitiesOnly=yes,BatchMode=yes" \
      -o "StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,LogLevel=ERROR" \
      "$user@127.0.0.1:$NETFS_SSH_BACK" "$m" 2>>"$d/sshfs.log" \
      || { NETFS_NOTES+="sshfs skipped: mounting failed ($d/sshfs.log)"$'\n'; return 1; }
  done
}

netfs_smb_up() {  # DIR
  local d=$1/smb port share
  NETFS_SMB_BACK=$1/smb_back
  mkdir -p "$d"/{private,lock,state,cache,run,ncalrpc,binddns,home_a/.smb,home_b/.smb} "$NETFS_SMB_BACK" \
    "$1/mnt/smb_a" "$1/mnt/smb_b"
  if [ "$(id -u)" -ne 0 ]; then NETFS_NOTES+="SMB skipped: smbd needs root here"$'\n'; return 1; fi
  for tool in smbd smbpasswd smbnetfs; do
    if ! command -v "$tool" >/dev/null; then NETFS_NOTES+="SMB skipped: $tool is not installed"$'\n'; return 1; fi
  done
  chmod 0777 "$NETFS_SMB_BACK"
  for _ in 1 2 3 4 5; do
    netfs_alive "$d/smbd.pid" && break
    port=$(netfs_free_port) || break
    cat >"$d/smb.conf" <<EOF
[global]
  netbios name = FUDETEST
  workgroup = FUDETEST
  server role = standalone server
  smb ports = $port
  interfaces = 127.0.0.1
  bind interfaces only = yes
  disable netbios = yes
  private dir = $d/private
  lock directory = $d/lock
  state directory = $d/state
  cache directory = $d/cache
  pid directory = $d/run
  ncalrpc dir = $d/ncalrpc
  binddns dir = $d/binddns
  passdb backend = tdbsam:$d/private/passdb.tdb
  log file = $d/log.%m
  log level = 1
  load printers = no
  printing = bsd
  printcap name = /dev/null
  disable spoolss = yes
  server min protocol = SMB2
  map to guest = never
[class]
  path = $NETFS_SMB_BACK
  read only = no
  guest ok = no
  create mask = 0664
  directory mask = 0775
EOF
    printf 'fude4pw\nfude4pw\n' | smbpasswd -c "$d/smb.conf" -s -a root >/dev/null 2>>"$d/smbpasswd.log" \
      || { NETFS_NOTES+="SMB skipped: smbpasswd failed ($d/smbpasswd.log)"$'\n'; return 1; }
    netfs_daemon "$d/smbd.pid" "$d/smbd.log" smbd -F --no-process-group -s "$d/smb.conf"
    echo "$port" >"$d/port"
    for _ in $(seq 100); do
      (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
      netfs_alive "$d/smbd.pid" || break
      sleep 0.1
    done
    netfs_alive "$d/smbd.pid" || rm -f "$d/smbd.pid"
  done
  if ! netfs_alive "$d/smbd.pid"; then NETFS_NOTES+="SMB skipped: smbd did not start ($d/smbd.log)"$'\n'; return 1; fi
  port=$(cat "$d/port")
  local side
  for side in a b; do
    local home=$d/home_$side m=$1/mnt/smb_$side
    # smbnetfs takes the port only in the path, not from "smb ports"
    eval "NETFS_SMB_${side^^}=\$m/127.0.0.1:$port/class"
    mountpoint -q "$m" && continue
    printf '[global]\n  client min protocol = SMB2\n  client max protocol = SMB3\n' >"$home/.smb/smb.conf"
    printf 'auth "root" "fude4pw"\nsmb_query_browsers "false"\nshow_hidden_hosts "true"\n' >"$home/.smb/smbnetfs.conf"
    touch "$home/.smb/smbnetfs.auth" "$home/.smb/smbnetfs.host"
    chmod 600 "$home/.smb/"*
    HOME=$home smbnetfs "$m" -o "config=$home/.smb/smbnetfs.conf,use_libsecret=false,log_file=$d/smbnetfs_$side.log" \
      2>>"$d/smbnetfs_$side.err" || { NETFS_NOTES+="SMB skipped: smbnetfs did not mount ($d/smbnetfs_$side.err)"$'\n'; return 1; }
  done
  # the share answers once libsmbclient has connected: a file made on the server shows
  touch "$NETFS_SMB_BACK/.netfs_ready"
  for side in A B; do
    local v=NETFS_SMB_$side
    netfs_wait_file "${!v}" .netfs_ready 30 || { NETFS_NOTES+="SMB skipped: the share did not answer through ${!v}"$'\n'; return 1; }
  done
  rm -f "$NETFS_SMB_BACK/.netfs_ready"
}

netfs_up() {  # DIR [ssh] [smb] (both when neither is named)
  local dir=$1 ssh=true smb=true
  if [ $# -gt 1 ]; then
    [[ " ${*:2} " == *" ssh "* ]] || ssh=false
    [[ " ${*:2} " == *" smb "* ]] || smb=false
  fi
  NETFS_NOTES=
  NETFS_SSH_BACK= NETFS_SSH_A= NETFS_SSH_B= NETFS_SMB_BACK= NETFS_SMB_A= NETFS_SMB_B=
  mkdir -p "$dir"
  if [ ! -c /dev/fuse ]; then
    NETFS_NOTES="sshfs and SMB skipped: /dev/fuse is missing"$'\n'
    return 0
  fi
  if $ssh && ! netfs_ssh_up "$dir"; then netfs_ssh_down "$dir"; NETFS_SSH_A= NETFS_SSH_B=; fi
  if $smb && ! netfs_smb_up "$dir"; then netfs_smb_down "$dir"; NETFS_SMB_A= NETFS_SMB_B=; fi
  export NETFS_SSH_BACK NETFS_SSH_A NETFS_SSH_B NETFS_SMB_BACK NETFS_SMB_A NETFS_SMB_B NETFS_NOTES
}

# A wrapper that runs a command as if on another PC of the classroom: its own host
# name, machine id and boot id (what a lock file names its holder by), in mount and
# host namespaces of its own; the mounts are the same. Prints its path; nothing
# when this machine cannot (not root, no unshare).
netfs_other_pc() {  # DIR
  [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null || return 0
  local d=$1/other_pc
  mkdir -p "$d"
  echo 0f0e0d0c0b0a09080706050403020100 >"$d/machine-id"
  echo 0e0d0c0b-0a09-4807-8605-040302010000 >"$d/boot_id"
  cat >"$d/run" <<'EOF'
#!/bin/sh
d=$(dirname "$0")
exec unshare --uts --mount --propagation private sh -c '
  hostname otherpc &&
  mount --bind "$0/machine-id" /etc/machine-id &&
  { [ ! -e /var/lib/dbus/machine-id ] || mount --bind "$0/machine-id" /var/lib/dbus/machine-id; } &&
  mount --bind "$0/boot_id" /proc/sys/kernel/random/boot_id &&
  exec "$@"' "$d" "$@"
EOF
  chmod 755 "$d/run"
  echo "$d/run"
}

netfs_unmount() {  # MOUNT_POINT
  mountpoint -q "$1" || return 0
  fusermount3 -u "$1" 2>/dev/null || fusermount -u "$1" 2>/dev/null || umount -l "$1" 2>/dev/null || true
}

netfs_stop() {  # PID_FILE
  [ -f "$1" ] || return 0
  local pid
  pid=$(cat "$1")
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$1"
}

netfs_ssh_down() { netfs_unmount "$1/mnt/ssh_a"; netfs_unmount "$1/mnt/ssh_b"; netfs_stop "$1/ssh/sshd.pid"; }

netfs_smb_down() {
  netfs_unmount "$1/mnt/smb_a"; netfs_unmount "$1/mnt/smb_b"
  # smbd was started under setsid as its own session leader: its children go with it
  if [ -f "$1/smb/smbd.pid" ]; then
    local pid
    pid=$(cat "$1/smb/smbd.pid")
    kill -0 "$pid" 2>/dev/null && kill -- "-$pid" 2>/dev/null
  fi
  netfs_stop "$1/smb/smbd.pid"
}

netfs_down() {  # DIR
  [ -d "${1:-}" ] || return 0
  netfs_ssh_down "$1"
  netfs_smb_down "$1"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -u
  case "${1:-}" in
    up) netfs_up "${@:2}"; printf '%s' "$NETFS_NOTES" >&2
        for v in NETFS_SSH_BACK NETFS_SSH_A NETFS_SSH_B NETFS_SMB_BACK NETFS_SMB_A NETFS_SMB_B; do echo "$v=${!v}"; done ;;
    down) netfs_down "$2" ;;
    *) echo "usage: $0 up DIR | down DIR" >&2; exit 2 ;;
  esac
fi
