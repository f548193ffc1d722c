#!/usr/bin/env bash
# Installs a built Brimvel package on a clean Debian 12 root, as a school's
# computer would get it: `apt install ./brimvel_*.deb` must pull every
# dependency from the archive, and the installed application must start.
# Needs mmdebstrap and the Debian archive; takes a few minutes.
#   scripts/schoon.sh build/brimvel_0.1.0_amd64.deb
set -euo pipefail
pakket=$(realpath "$1")
werk=$(mktemp -d)
trap 'rm -rf "$werk"' EXIT
cp "$pakket" "$werk/brimvel.deb"
cat >"$werk/binnen.sh" <<'BINNEN'
set -eu
cd /tmp
DEBIAN_FRONTEND=noninteractive apt-get install -y ./brimvel.deb >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; exit 1; }
echo "apt installed brimvel and $(($(grep -c '^Setting up' /tmp/apt.log) - 1)) packages it needs"
for programma in /usr/bin/brimvel /usr/bin/brimvel-web /usr/lib/*/brimvel/brimvel-toepassing.so /usr/lib/brimvel/brimvel-toepassing.so; do
  [ -e "$programma" ] || continue
  if ldd "$programma" | grep 'not found'; then exit 1; fi
done
/usr/bin/brimvel --version
test -x /usr/lib/qt6/libexec/QtWebEngineProcess
export HOME=/tmp/thuis XDG_RUNTIME_DIR=/tmp/thuis/run QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
set +e
timeout 15 /usr/bin/brimvel --stil >/tmp/brimvel.log 2>&1
rc=$?
set -e
# Still running after 15 seconds: it started and kept running.
if [ $rc -ne 124 ]; then cat /tmp/brimvel.log; echo "brimvel stopped with $rc"; exit 1; fi
echo "the installed brimvel started"
BINNEN
bron="deb http://deb.debian.org/debian bookworm main"
mmdebstrap --quiet --variant=apt bookworm "$werk/wortel.tar" "$bron" \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main" \
  --customize-hook="copy-in $werk/brimvel.deb $werk/binnen.sh /tmp" \
  --customize-hook='chroot "$1" apt-get update -q' \
  --customize-hook='chroot "$1" sh /tmp/binnen.sh'
