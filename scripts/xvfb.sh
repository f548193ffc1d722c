# Sourced by ./test and ./run: starts an X server of our own (Xvfb) with two
# monitors side by side and a compositor, and stops them when the shell exits.
# Sets DISPLAY.

brimvel_start_xvfb() {
  local n=94
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":${n}" -screen 0 3200x1200x24 -nolisten tcp -noreset >/tmp/brimvel-xvfb-${n}.log 2>&1 &
  BRIMVEL_XVFB_PID=$!
  export DISPLAY=":${n}"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb did not start on ${DISPLAY}" >&2
    return 1
  fi
  xrandr --setmonitor P 1920/508x1080/286+0+0 screen >/dev/null
  xrandr --setmonitor S 1280/338x1024/270+1920+0 none >/dev/null
  xcompmgr -n >/dev/null 2>&1 &
  BRIMVEL_XCOMPMGR_PID=$!
  trap brimvel_stop_xvfb EXIT
}

brimvel_stop_xvfb() {
  [ -n "${BRIMVEL_XCOMPMGR_PID:-}" ] && kill "${BRIMVEL_XCOMPMGR_PID}" 2>/dev/null || true
  [ -n "${BRIMVEL_XVFB_PID:-}" ] && kill "${BRIMVEL_XVFB_PID}" 2>/dev/null || true
  wait 2>/dev/null || true
}
