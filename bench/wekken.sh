#!/usr/bin/env bash
# How often an idle Brimvel wakes the processor, beside a bare Qt Widgets window (bench/kaal) on the
# same X server (two monitors and a compositor, as scripts/xvfb.sh sets up): each program starts
# in a fresh home and settles, then the context switches of all its threads are counted over the
# measuring time (/proc/PID/task/*/status), for Brimvel's ink process shown and started hidden, and for
# its web process and the web engine's own processes below it. Afterwards the proportional memory
# (PSS) of the ink process beside the bare window's.
#   bench/wekken.sh [seconds]     (default 300 per phase; BRIMVEL_RUST seconds to settle, default 30)
set -euo pipefail
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
duur=${1:-300}
rust=${BRIMVEL_RUST:-30}

cmake --build build --target brimvel brimvel-web kaal kaartklok >/dev/null
source scripts/opruimen.sh
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  brimvel_start_xvfb
fi
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
werk="${BRIMVEL_TMP}"

nieuwThuis() {
  local thuis
  thuis=$(mktemp -d "${werk}/thuis.XXXX")
  omgeving=(env)
  for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
    mkdir -p "${thuis}/${v}" && chmod 700 "${thuis}/${v}"
    omgeving+=("${v}=${thuis}/${v}")
  done
}

# The processes below $1, all generations.
nakomelingen() {
  local kind
  for kind in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    echo "${kind}"
    nakomelingen "${kind}"
  done
}

# Context switches of every thread of the given processes: one "thread count" line each.
wissels() {
  local pid taak
  for pid in "$@"; do
    for taak in /proc/"${pid}"/task/*; do
      awk -v t="${taak##*/}" '/^(non)?voluntary_ctxt_switches:/ {s += $2} END {if (NR) print t, s + 0}' \
        "${taak}/status" 2>/dev/null || true
    done
  done
}

# Wake-ups a second of the given processes over the measuring time: the growth of each thread's
# count; a thread that began meanwhile counts whole, one that ended meanwhile is not seen.
perSeconde() {
  wissels "$@" >"${werk}/voor"
  sleep "${duur}"
  wissels "$@" >"${werk}/na"
  awk -v duur="${duur}" 'NR == FNR {voor[$1] = $2; next} {som += $2 - ($1 in voor ? voor[$1] : 0)}
    END {printf "%.3f", som / duur}' "${werk}/voor" "${werk}/na"
}

start() {
  nieuwThuis
  local uit ms pid
  uit=$(timeout 60 build/bench/kaartklok "$2" "${omgeving[@]}" "$1" </dev/null) ||
    { echo "no window named $2" >&2; exit 1; }
  read -r ms pid <<<"${uit}"
  echo "${pid}"
}
stop() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do [ -e "/proc/$1" ] || break; sleep 0.05; done
}
pss() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }

kaal=$(start build/bench/kaal kaal)
sleep "${rust}"
kaalWek=$(perSeconde "${kaal}")
kaalPss=$(pss "${kaal}")
stop "${kaal}"

ink=$(start build/src/brimvel "Brimvel balk")
sleep "${rust}"
web=$(nakomelingen "${ink}" | tr '\n' ' ')
echo "ink process ${ink}; web processes: ${web:-none}" >&2
inktWek=$(perSeconde "${ink}")
# shellcheck disable=SC2086
webWek=$( [ -n "${web}" ] && perSeconde ${web} || echo "-")
inkPss=$(pss "${ink}")
stop "${ink}"

# Hidden: started as at login, with no toolbar, overlay or notice until shown.
nieuwThuis
"${omgeving[@]}" build/src/brimvel --stil >/dev/null 2>&1 &
stil=$!
brimvel_bij_einde "brimvel_stop_proces ${stil}"
sleep "${rust}"
verborgenWek=$(perSeconde "${stil}")
stop "${stil}"

printf '%-44s %10s\n' "idle over ${duur} s" "wake-ups/s"
printf '%-44s %10s\n' "bare Qt Widgets window" "${kaalWek}"
printf '%-44s %10s\n' "Brimvel ink process, shown" "${inktWek}"
printf '%-44s %10s\n' "Brimvel ink process, hidden (--stil)" "${verborgenWek}"
printf '%-44s %10s\n' "Brimvel web process and the engine's own" "${webWek}"
printf 'PSS: bare window %.1f MB, Brimvel ink process %.1f MB, over the bare window %.1f MB (target at most 20)\n' \
  "$(awk "BEGIN {print ${kaalPss}/1024}")" "$(awk "BEGIN {print ${inkPss}/1024}")" \
  "$(awk "BEGIN {print (${inkPss}-${kaalPss})/1024}")"
