#!/usr/bin/env bash
# Brimvel's start against the floors built with the same Qt, interleaved runs, medians:
# 1. Launch to the toolbar mapped against a bare Qt Widgets window (bench/kaal), each run in a
#    fresh home, timed from the X server's map notification (bench/kaartklok). Afterwards, with
#    both idle, reads their resident and proportional memory
#    (/proc/PID/smaps_rollup), and checks that Brimvel's own process maps no GL driver. Brimvel's
#    web process is not counted: it starts once the toolbar is on screen and holds the web engine
#    apart.
# 2. A later launch that hands over to a running Brimvel against a bare program that builds a
#    QCoreApplication and ends (bench/kaalkern): wall time and maximum resident memory.
#   bench/start.sh [runs]        (default 10; builds build/ first; needs Xvfb, xdotool, GNU time,
#                                 dbus-run-session where no session bus runs)
set -euo pipefail
# Every desktop session has a session bus. Without one (a bare X server) Qt tries to start one
# for each program that asks, which no teacher's start pays: the run gets a private bus.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$@"
fi
cd "$(dirname "$0")/.."
runs=${1:-10}
rust=${BRIMVEL_RUST:-3} # seconds of idling before the memory is read

cmake --build build --target brimvel brimvel-web kaal kaalkern kaartklok >/dev/null
brimvel=build/src/brimvel
kaal=build/bench/kaal
kaalkern=build/bench/kaalkern
kaartklok=build/bench/kaartklok

source scripts/opruimen.sh
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  brimvel_start_xvfb
fi
export QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
werk="${BRIMVEL_TMP}"

# A fresh home; `omgeving` runs a program in it (through env, so GNU time can run it too).
nieuwThuis() {
  local thuis
  thuis=$(mktemp -d "${werk}/thuis.XXXX")
  omgeving=(env)
  for v in HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR; do
    mkdir -p "${thuis}/${v}" && chmod 700 "${thuis}/${v}"
    omgeving+=("${v}=${thuis}/${v}")
  done
}

# One run: a fresh home, launch, and the moment the X server maps the window named $2, then idle
# and read the memory. Prints "milliseconds rss_kB pss_kB gl_maps updater_library_maps".
meet() {
  local programma=$1 naam=$2
  nieuwThuis
  local uit ms pid
  # kaartklok starts the program itself and answers once the window is mapped; the program runs on.
  uit=$(timeout 30 "${kaartklok}" "${naam}" "${omgeving[@]}" "${programma}" </dev/null) ||
    { echo "no window named ${naam}" >&2; exit 1; }
  read -r ms pid <<<"${uit}"
  sleep "${rust}"
  local rss pss gl
  rss=$(awk '/^Rss:/ {print $2}' "/proc/${pid}/smaps_rollup")
  pss=$(awk '/^Pss:/ {print $2}' "/proc/${pid}/smaps_rollup")
  gl=$(grep -c -i -E 'swrast|llvm' "/proc/${pid}/maps" || true)
  bij=$(grep -c -E 'libarchive|libcrypto' "/proc/${pid}/maps" || true)
  # Not a child of this shell (kaartklok started it): waited for through /proc.
  kill "${pid}" 2>/dev/null || true
  for _ in $(seq 100); do [ -e "/proc/${pid}" ] || break; sleep 0.05; done
  echo "${ms} ${rss} ${pss} ${gl} ${bij}"
}

# One short-lived run of "$@", which must succeed: wall time in microseconds (the time the shell
# takes to start GNU time, and GNU time the program, included, alike for both) and maximum
# resident memory. Prints "microseconds maxrss_kB".
kort() {
  local begin eind
  begin=${EPOCHREALTIME/./}
  /usr/bin/time -f %M -o "${werk}/rss" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  eind=${EPOCHREALTIME/./}
  echo "$((eind - begin)) $(tail -n1 "${werk}/rss")"
}

reken() { awk "BEGIN {print $1}"; }
mediaan() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

for i in $(seq "${runs}"); do
  meet "${kaal}" kaal >>"${werk}/kaal"
  meet "${brimvel}" "Brimvel balk" >>"${werk}/brimvel"
  echo "run ${i}: bare $(cut -d' ' -f1 <(tail -n1 "${werk}/kaal")) ms, Brimvel $(cut -d' ' -f1 <(tail -n1 "${werk}/brimvel")) ms" >&2
done

# A running Brimvel, started hidden, that every later launch below hands over to. Both programs
# run alike: in its home, under a deadline (a launch that started a Brimvel of its own instead of
# handing over would not end, and fails).
nieuwThuis
"${omgeving[@]}" "${brimvel}" --stil >/dev/null 2>&1 &
lopend=$!
brimvel_bij_einde "brimvel_stop_proces ${lopend}"
for _ in $(seq 1000); do
  xdotool search --all --pid "${lopend}" --name '^Brimvel balk$' >/dev/null 2>&1 && break
  sleep 0.01
done
for i in $(seq "${runs}"); do
  kort "${omgeving[@]}" timeout 10 "${kaalkern}" >>"${werk}/kaalkern"
  # A plain launch: it brings the running one back.
  kort "${omgeving[@]}" timeout 10 "${brimvel}" >>"${werk}/tweede"
  echo "run ${i}: bare core $(cut -d' ' -f1 <(tail -n1 "${werk}/kaalkern")) us, later launch $(cut -d' ' -f1 <(tail -n1 "${werk}/tweede")) us" >&2
done
kill -0 "${lopend}" || { echo "the running Brimvel ended" >&2; exit 1; }

samenvatting() {
  local f=$1
  echo "$(cut -d' ' -f1 "$f" | mediaan) $(cut -d' ' -f2 "$f" | mediaan) $(cut -d' ' -f3 "$f" | mediaan)" \
    "$(cut -d' ' -f4 "$f" | sort -n | tail -n1) $(cut -d' ' -f5 "$f" | sort -n | tail -n1)"
}
read -r kt kr kp _ _ <<<"$(samenvatting "${werk}/kaal")"
read -r bt br bp bgl bbij <<<"$(samenvatting "${werk}/brimvel")"
read -r ct cr _ _ _ <<<"$(samenvatting "${werk}/kaalkern")"
read -r tt tr _ _ _ <<<"$(samenvatting "${werk}/tweede")"
printf '%-34s %12s %12s %12s\n' "medians of ${runs} runs" "launch (ms)" "RSS (MB)" "PSS (MB)"
printf '%-34s %12.1f %12.1f %12.1f\n' "bare Qt Widgets window" "${kt}" "$(reken "${kr}/1024")" "$(reken "${kp}/1024")"
printf '%-34s %12.1f %12.1f %12.1f\n' "Brimvel (ink process)" "${bt}" "$(reken "${br}/1024")" "$(reken "${bp}/1024")"
# The ratio of each run's pair, which ran back to back: how fast this machine is drifts over a
# minute (shared hosts), and a ratio of the two medians would mix runs taken at different speeds.
paar=$(paste -d' ' <(cut -d' ' -f1 "${werk}/brimvel") <(cut -d' ' -f1 "${werk}/kaal") |
  awk '{printf "%.4f\n", $1 / $2}' | mediaan)
printf 'launch ratio %.2f, median of the runs'"'"' own ratios (%.2f of the medians; target at most 1.5)\n' \
  "${paar}" "$(reken "${bt}/${kt}")"
printf 'RSS %.1f MB (target at most 60); PSS over the bare window %.1f MB (target at most 20)\n' \
  "$(reken "${br}/1024")" "$(reken "(${bp}-${kp})/1024")"
echo "GL driver (swrast/LLVM) mappings in Brimvel's process: ${bgl}; the updater's libraries (libarchive, libcrypto): ${bbij}"
printf '%-34s %12s %12s\n' "medians of ${runs} runs" "time (ms)" "max RSS (MB)"
printf '%-34s %12.1f %12.1f\n' "bare QCoreApplication program" "$(reken "${ct}/1000")" "$(reken "${cr}/1024")"
printf '%-34s %12.1f %12.1f\n' "later launch handing over" "$(reken "${tt}/1000")" "$(reken "${tr}/1024")"
printf 'hand-over ratio: time %.2f, max RSS %.2f (target at most 1.2 each)\n' \
  "$(reken "${tt}/${ct}")" "$(reken "${tr}/${cr}")"
