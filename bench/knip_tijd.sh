#!/usr/bin/env bash
# Measures mouse-up to send panel on a 1920 × 1080 screen at scale 2: an X
# server of its own with one 3840 × 2160 screen and a compositor, then
# build/bench/knip_tijd. Optional: BRIMVEL_DISPLAY=:NN picks the display number.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${BRIMVEL_DISPLAY:-}
n=${n#:}
if [ -z "$n" ]; then
  n=94
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
fi
Xvfb ":${n}" -screen 0 3840x2160x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":${n}"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xcompmgr -n >/dev/null 2>&1 &
comp=$!
trap 'kill $comp $xvfb 2>/dev/null || true; wait 2>/dev/null || true' EXIT
thuis=$(mktemp -d)
HOME=$thuis XDG_CONFIG_HOME=$thuis/config XDG_DATA_HOME=$thuis/data XDG_CACHE_HOME=$thuis/cache \
  XDG_RUNTIME_DIR=$thuis QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 build/bench/knip_tijd "$@"
rm -rf "$thuis"
