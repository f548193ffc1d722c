#!/usr/bin/env bash
# Starts Brimvel with ./run --stil as a new user would: a fresh home, no
# display. Twice, so the second start meets what the first one left (its
# settings, a stand-in website that is gone). Each time Brimvel must come up
# on the X server that ./run starts, take a request from a later launch, and
# leave nothing behind in the temporary folder once stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/opruimen.sh

thuis="${BRIMVEL_TMP}/thuis"
tmp="${BRIMVEL_TMP}/tmp"
mkdir -p "${thuis}" "${tmp}"
mkdir -m 700 "${BRIMVEL_TMP}/runtime"

zichtbaar() {
  DISPLAY=$1 xdotool search --onlyvisible --name "$2" 2>/dev/null | wc -l
}

mislukt() {
  echo "First start: $1" >&2
  echo "--- output of ./run:" >&2
  cat "${log}" >&2
  exit 1
}

for keer in 1 2; do
  log="${BRIMVEL_TMP}/run-${keer}.log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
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
    build/src/brimvel --toggle ||
    mislukt "a later launch failed (start ${keer})"
  for _ in $(seq 300); do
    [ "$(zichtbaar "${scherm}" '^Brimvel laag')" -ge 2 ] && break
    sleep 0.1
  done
  [ "$(zichtbaar "${scherm}" '^Brimvel laag')" -ge 2 ] || mislukt "--toggle did not show the overlays (start ${keer})"

  kill -TERM -- -"${run}"
  wait "${run}" 2>/dev/null || true
  rest=$(ls -A "${tmp}")
  [ -z "${rest}" ] || mislukt "left in the temporary folder: ${rest}"
  echo "start ${keer}: Brimvel came up on ${scherm} and stopped cleanly"
done

grep -q '^site=http://127.0.0.1:' "${thuis}/.config/Brimvel/Brimvel.conf" ||
  mislukt "the site setting was not pointed at the stand-in website"
