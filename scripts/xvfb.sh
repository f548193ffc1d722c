# Sourced by ./test and ./run after scripts/opruimen.sh: an X server of our own
# (Xvfb) with two monitors side by side and a compositor, stopped when the
# script ends. Sets DISPLAY. brimvel_start_wm adds a window manager with a
# panel and four desktops, as on a teacher's desktop.

brimvel_start_xvfb() {
  local nummer="${BRIMVEL_TMP}/display"
  # -displayfd: the server picks a display that is free and tells its number
  # once it listens there itself. A display whose lock file another mount
  # namespace hides is then never taken for ours.
  # In a session of its own, as the compositor below: an X server ends on Control+C in the
  # terminal, and the programs on it should be stopped first, by the script's clean-up.
  setsid Xvfb -displayfd 3 -screen 0 3200x1200x24 -nolisten tcp -noreset \
    3>"${nummer}" >"${BRIMVEL_TMP}/xvfb.log" 2>&1 &
  BRIMVEL_XVFB_PID=$!
  brimvel_bij_einde 'brimvel_stop_proces "${BRIMVEL_XVFB_PID}"'
  local n=""
  for _ in $(seq 300); do
    n=$(head -n1 "${nummer}" 2>/dev/null || true)
    [[ "${n}" =~ ^[0-9]+$ ]] && break
    kill -0 "${BRIMVEL_XVFB_PID}" 2>/dev/null || break
    sleep 0.1
  done
  if ! [[ "${n}" =~ ^[0-9]+$ ]] || ! DISPLAY=":${n}" xdpyinfo >/dev/null 2>&1; then
    echo "Xvfb did not start:" >&2
    cat "${BRIMVEL_TMP}/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":${n}"
  xrandr --setmonitor P 1920/508x1080/286+0+0 screen >/dev/null
  xrandr --setmonitor S 1280/338x1024/270+1920+0 none >/dev/null
  brimvel_start_samensteller
}

# The compositor (xcompmgr) alone, stopped and started again around the
# stages that run without one. Stopping waits until the process has ended,
# and with it its hold on the screen's compositor selection.
brimvel_start_samensteller() {
  # A session of its own: Control+C in ./run reaches Brimvel, not the compositor.
  setsid xcompmgr -n >"${BRIMVEL_TMP}/xcompmgr.log" 2>&1 &
  BRIMVEL_XCOMPMGR_PID=$!
  brimvel_bij_einde 'brimvel_stop_proces "${BRIMVEL_XCOMPMGR_PID:-}"'
}

brimvel_stop_samensteller() {
  brimvel_stop_proces "${BRIMVEL_XCOMPMGR_PID:-}"
  BRIMVEL_XCOMPMGR_PID=""
}

# A window manager with four desktops and the tint2 panel, on the display of
# brimvel_start_xvfb; their settings live in the run's folder. `openbox` (the
# default) or `xfwm4` (XFCE's, with its own compositor; it reads its settings
# over D-Bus, so it gets a session bus of its own, ended with it).
brimvel_start_wm() {
  local wm="${1:-openbox}"
  local config="${BRIMVEL_TMP}/wm-${wm}"
  mkdir -p "${config}"

  case "${wm}" in
    openbox)
      XDG_CONFIG_HOME="${config}" openbox --sm-disable >"${BRIMVEL_TMP}/${wm}.log" 2>&1 &
      ;;
    xfwm4)
      local bus
      bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
      BRIMVEL_BUS_PID=$(echo "${bus}" | sed -n 2p)
      brimvel_bij_einde 'brimvel_stop_proces "${BRIMVEL_BUS_PID:-}"'
      DBUS_SESSION_BUS_ADDRESS=$(echo "${bus}" | sed -n 1p) XDG_CONFIG_HOME="${config}" \
        xfwm4 --compositor=on --sm-client-disable >"${BRIMVEL_TMP}/${wm}.log" 2>&1 &
      ;;
    *)
      echo "No such window manager here: ${wm}" >&2
      return 1
      ;;
  esac
  BRIMVEL_WM_PID=$!
  brimvel_bij_einde 'brimvel_stop_proces "${BRIMVEL_WM_PID:-}"'
  for _ in $(seq 300); do
    brimvel_wm_loopt && break
    sleep 0.1
  done
  if ! brimvel_wm_loopt; then
    echo "${wm} did not start:" >&2
    cat "${BRIMVEL_TMP}/${wm}.log" >&2
    return 1
  fi
  wmctrl -n 4
  XDG_CONFIG_HOME="${config}" tint2 >"${BRIMVEL_TMP}/tint2.log" 2>&1 &
  BRIMVEL_TINT2_PID=$!
  brimvel_bij_einde 'brimvel_stop_proces "${BRIMVEL_TINT2_PID:-}"'
  for _ in $(seq 300); do
    [ "$(xprop -root _NET_NUMBER_OF_DESKTOPS 2>/dev/null | sed 's/.*= //')" = 4 ] &&
      wmctrl -l 2>/dev/null | grep -q tint2 && return 0
    sleep 0.1
  done
  echo "The panel or the four desktops did not come:" >&2
  cat "${BRIMVEL_TMP}/tint2.log" >&2
  return 1
}

# Whether a window manager runs: the check window named on the root exists (one
# that ran before leaves its window's id there when it ends).
brimvel_wm_loopt() {
  local id
  id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "${id}" ] && xprop -id "${id}" _NET_WM_NAME >/dev/null 2>&1
}

brimvel_stop_wm() {
  brimvel_stop_proces "${BRIMVEL_TINT2_PID:-}"
  brimvel_stop_proces "${BRIMVEL_WM_PID:-}"
  brimvel_stop_proces "${BRIMVEL_BUS_PID:-}"
  BRIMVEL_TINT2_PID=""
  BRIMVEL_WM_PID=""
  BRIMVEL_BUS_PID=""
}
