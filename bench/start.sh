#!/usr/bin/env bash
# Times Brimvel from launch to its toolbar on screen against a bare Qt Widgets window (bench/kaal)
# built with the same Qt: interleaved runs, each in a fresh home, medians. Afterwards, with both
# idle, reads their resident and proportional memory (/proc/PID/smaps_rollup), and checks that
# Brimvel's own process maps no GL driver. Brimvel's web process is not counted: it starts once
# the toolbar is on screen and holds the web engine apart.
#   bench/start.sh [runs]        (default 10; builds build/ first; needs Xvfb and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
rust=${BRIMVEL_RUST:-3}  # seconds of idling before the memory is read

cmake --build build --target brimvel brimvel-web kaal >/dev/null
brimvel=build/src/brimvel
kaal=build/bench/kaal

if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  brimvel_start_xvfb
fi
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu

werk=$(mktemp -d)
trap 'rm -rf "${werk}"' EXIT

# One run: a fresh home, launch, wait for the window named $2 of that process, then idle and
# read the memory. Prints "milliseconds rss_kB pss_kB gl_maps".
meet() {
  local programma=$1 naam=$2 thuis
  thuis=$(mktemp -d "${werk}/thuis.XXXX")
  for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
    mkdir -p "${thuis}/${v}" && chmod 700 "${thuis}/${v}"
  done
  local begin eind pid
  begin=$(date +%s%N)
  env HOME="${thuis}/HOME" XDG_CONFIG_HOME="${thuis}/XDG_CONFIG_HOME" XDG_DATA_HOME="${thuis}/XDG_DATA_HOME" \
    XDG_CACHE_HOME="${thuis}/XDG_CACHE_HOME" XDG_RUNTIME_DIR="${thuis}/XDG_RUNTIME_DIR" \
    "${programma}" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 3000); do
    # --all: the window of that process with that name (xdotool's default takes either).
    if xdotool search --all --onlyvisible --pid "${pid}" --name "^${naam}\$" >/dev/null 2>&1; then break; fi
    sleep 0.002
  done
  eind=$(date +%s%N)
  sleep "${rust}"
  local rss pss gl
  rss=$(awk '/^Rss:/ {print $2}' "/proc/${pid}/smaps_rollup")
  pss=$(awk '/^Pss:/ {print $2}' "/proc/${pid}/smaps_rollup")
  gl=$(grep -c -i -E 'swrast|llvm' "/proc/${pid}/maps" || true)
  kill "${pid}" 2>/dev/null || true
  wait "${pid}" 2>/dev/null || true
  echo "$(((eind - begin) / 1000000)) ${rss} ${pss} ${gl}"
}

reken() { awk "BEGIN {print $1}"; }
mediaan() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for i in $(seq "${runs}"); do
  meet "${kaal}" kaal >>"${werk}/kaal"
  meet "${brimvel}" "Brimvel balk" >>"${werk}/brimvel"
  echo "run ${i}: bare $(cut -d' ' -f1 <(tail -n1 "${werk}/kaal")) ms, Brimvel $(cut -d' ' -f1 <(tail -n1 "${werk}/brimvel")) ms" >&2
done

samenvatting() {
  local f=$1
  echo "$(cut -d' ' -f1 "$f" | mediaan) $(cut -d' ' -f2 "$f" | mediaan) $(cut -d' ' -f3 "$f" | mediaan) $(cut -d' ' -f4 "$f" | sort -n | tail -n1)"
}
read -r kt kr kp _ <<<"$(samenvatting "${werk}/kaal")"
read -r bt br bp bgl <<<"$(samenvatting "${werk}/brimvel")"
printf '%-28s %12s %12s %12s\n' "medians of ${runs} runs" "launch (ms)" "RSS (MB)" "PSS (MB)"
printf '%-28s %12s %12.1f %12.1f\n' "bare Qt Widgets window" "${kt}" "$(reken "${kr}/1024")" "$(reken "${kp}/1024")"
printf '%-28s %12s %12.1f %12.1f\n' "Brimvel (ink process)" "${bt}" "$(reken "${br}/1024")" "$(reken "${bp}/1024")"
printf 'launch ratio %.2f (target at most 1.5); RSS %.1f MB (target at most 60); PSS over the bare window %.1f MB (target at most 20)\n' \
  "$(reken "${bt}/${kt}")" "$(reken "${br}/1024")" "$(reken "(${bp}-${kp})/1024")"
echo "GL driver (swrast/LLVM) mappings in Brimvel's process: ${bgl}"
