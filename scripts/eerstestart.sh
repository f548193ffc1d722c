#!/usr/bin/env bash
# Starts Brimvel with ./run --stil as a new user would: a fresh home, no
# display. Twice, so the second start meets what the first one left (its
# settings, a stand-in website that is gone). Each time Brimvel must come up
# on the X server that ./run starts, say so with the stand-in login, take a
# request from a later launch, end on Control+C with success, and leave
# nothing behind in the temporary folder nor in the user's own home. First,
# the settings file in every state ./run may meet.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/opruimen.sh
source scripts/site.sh

# The settings file in the states ./run meets: what it reads, and the file it
# leaves after pointing "site" at the stand-in website.
instelling() {
  local naam=$1 inhoud=$2 gelezen=$3 na=$4 conf="${BRIMVEL_TMP}/instelling/Brimvel.conf"
  rm -rf "${BRIMVEL_TMP}/instelling"
  if [ "${inhoud}" != "-" ]; then
    mkdir -p "$(dirname "${conf}")"
    printf '%b' "${inhoud}" >"${conf}"
  fi
  local uit
  uit=$(brimvel_lees_site "${conf}")
  [ "${uit}" = "${gelezen}" ] || { echo "settings file ${naam}: read '${uit}', not '${gelezen}'" >&2; exit 1; }
  brimvel_zet_site "${conf}" "http://127.0.0.1:4242"
  uit=$(cat "${conf}")
  [ "${uit}" = "$(printf '%b' "${na}")" ] || { echo "settings file ${naam}: became '${uit}'" >&2; exit 1; }
  [ "$(ls -A "$(dirname "${conf}")")" = Brimvel.conf ] || { echo "settings file ${naam}: left a file" >&2; exit 1; }
}
nieuw='[General]\nsite=http://127.0.0.1:4242'
instelling missing - "" "${nieuw}"
instelling empty "" "" "${nieuw}"
instelling "without [General]" '[Web]\nx=1\n' "" "${nieuw}"'\n[Web]\nx=1'
instelling "keys before any group" 'balkX=3\n[Web]\nx=1\n' "" "${nieuw}"'\nbalkX=3\n[Web]\nx=1'
instelling "an older stand-in" '[General]\nbalkX=3\nsite=http://127.0.0.1:1\n[Web]\nsite=elders\n' \
  "http://127.0.0.1:1" "${nieuw}"'\nbalkX=3\n[Web]\nsite=elders'
instelling "Windows line ends" '[General]\r\nsite=http://localhost:5\r\n' "http://localhost:5" "${nieuw}"
instelling "the teacher's own" '[General]\nsite="https://school.example"\n' "https://school.example" "${nieuw}"
for eigen in https://school.example http://127.0.0.1.example.org http://localhostje; do
  ! brimvel_is_proefsite "${eigen}" || { echo "${eigen} taken for the stand-in website" >&2; exit 1; }
done
for proef in "" http://127.0.0.1 http://127.0.0.1:8080 http://localhost:9/; do
  brimvel_is_proefsite "${proef}" || { echo "'${proef}' not taken for the stand-in website" >&2; exit 1; }
done
echo "settings file: every state read and set"

thuis="${BRIMVEL_TMP}/thuis"
tmp="${BRIMVEL_TMP}/tmp"
# ./run's own home for Brimvel; the default lies in the build folder.
export BRIMVEL_RUN_THUIS="${BRIMVEL_TMP}/runthuis"
mkdir -p "${thuis}" "${tmp}"
mkdir -m 700 "${BRIMVEL_TMP}/runtime"

zichtbaar() {
  DISPLAY=$1 xdotool search --onlyvisible --name "$2" 2>/dev/null | wc -l
}

mislukt() {
  echo "First start: $1" >&2
  echo "--- output of ./run:" >&2
  cat "${log}" >&2
  if [ -f "${BRIMVEL_RUN_THUIS}/data/Brimvel/log.txt" ]; then
    echo "--- Brimvel's log:" >&2
    cat "${BRIMVEL_RUN_THUIS}/data/Brimvel/log.txt" >&2
  fi
  exit 1
}

for keer in 1 2; do
  log="${BRIMVEL_TMP}/run-${keer}.log"
  # A program started in the background ignores Control+C; this one takes it as from a terminal.
  env --default-signal=INT -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
    -u XDG_RUNTIME_DIR HOME="${thuis}" TMPDIR="${tmp}" setsid ./run --stil >"${log}" 2>&1 &
  run=$!
  brimvel_bij_einde "kill -TERM -- -${run} 2>/dev/null || true"

  # Up: its X server named, and the overlays made there (not shown: --stil).
  scherm=""
  for _ in $(seq 1200); do
    scherm=$(sed -n 's/.*its own X server at \(:[0-9]*\)\..*/\1/p' "${log}")
    if [ -n "${scherm}" ] && DISPLAY="${scherm}" xdotool search --name '^Brimvel laag' >/dev/null 2>&1; then
      break
    fi
    kill -0 "${run}" 2>/dev/null || mislukt "./run ended early (start ${keer})"
    sleep 0.1
  done
  DISPLAY="${scherm}" xdotool search --name '^Brimvel laag' >/dev/null 2>&1 ||
    mislukt "Brimvel did not come up (start ${keer})"
  [ "$(zichtbaar "${scherm}" '^Brimvel')" -eq 0 ] || mislukt "--stil showed a window (start ${keer})"

  # A later launch hands over: the hidden overlays come back.
  DISPLAY="${scherm}" HOME="${thuis}" TMPDIR="${tmp}" XDG_RUNTIME_DIR="${BRIMVEL_TMP}/runtime" \
    build/Brimvel.app/Contents/Linux/brimvel --toggle ||
    mislukt "a later launch failed (start ${keer})"
  for _ in $(seq 300); do
    [ "$(zichtbaar "${scherm}" '^Brimvel laag')" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(zichtbaar "${scherm}" '^Brimvel laag')" -ge 2 ] || mislukt "--toggle did not show the overlays (start ${keer})"

  # What ./run said once Brimvel was up.
  for _ in $(seq 100); do grep -q 'juf / appel' "${log}" && break; sleep 0.1; done
  grep -q 'juf / appel' "${log}" || mislukt "./run did not say Brimvel runs, with the stand-in login (start ${keer})"

  # Control+C in the terminal: the signal goes to ./run's process group.
  kill -INT -- -"${run}"
  uit=0
  wait "${run}" 2>/dev/null || uit=$?
  [ "${uit}" -eq 0 ] || mislukt "./run ended with ${uit} on Control+C (start ${keer})"
  ! grep -qiE 'connection broke|XIO|fatal' "${log}" || mislukt "Brimvel did not end cleanly (start ${keer})"
  rest=$(ls -A "${tmp}")
  [ -z "${rest}" ] || mislukt "left in the temporary folder: ${rest}"
  echo "start ${keer}: Brimvel came up on ${scherm} and stopped cleanly"
done

grep -q '^site=http://127.0.0.1:' "${BRIMVEL_RUN_THUIS}/config/Brimvel/Brimvel.conf" ||
  mislukt "the site setting was not pointed at the stand-in website"
# The user's own Brimvel (settings, web profile, cache) is not touched.
for map in .config/Brimvel .local/share/Brimvel .cache/Brimvel; do
  [ ! -e "${thuis}/${map}" ] || mislukt "./run wrote into the user's own ~/${map}"
done
