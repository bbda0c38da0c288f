# Sourced by the install scripts: apt_get runs apt-get (through sudo when not root) and waits up to
# 10 minutes for apt's and dpkg's locks instead of failing at once when another install holds them,
# saying so first.

apt_sudo=""
[ "$(id -u)" -ne 0 ] && apt_sudo="sudo"

# True while some process holds one of apt's or dpkg's locks (they are fcntl locks: see /proc/locks).
apt_lock_held() {
  local lock inode
  for lock in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
    [ -e "$lock" ] || continue
    inode=$(stat -c %i "$lock" 2>/dev/null) || continue
    grep -q ":$inode " /proc/locks 2>/dev/null && return 0
  done
  return 1
}

apt_get() {
  if apt_lock_held; then
    echo "apt-get $1: another install holds apt's lock; waiting for it (at most 10 minutes)"
  fi
  DEBIAN_FRONTEND=noninteractive $apt_sudo apt-get -o DPkg::Lock::Timeout=600 "$@"
}
