#!/usr/bin/env bash
# The event-loop stall of a monitor change (bench/schermwissel.cpp) on an X server of its own
# with two monitors and a compositor, as the tests use.
#   bench/schermwissel.sh [rounds] [strokes per screen]     (default 7 and 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target schermwissel >/dev/null
source scripts/opruimen.sh
source scripts/xvfb.sh
brimvel_start_xvfb
export HOME="${BRIMVEL_TMP}/thuis" XDG_CONFIG_HOME="${BRIMVEL_TMP}/thuis/config"
export XDG_RUNTIME_DIR="${BRIMVEL_TMP}/thuis/run"
mkdir -p "${XDG_CONFIG_HOME}" "${XDG_RUNTIME_DIR}" && chmod 700 "${XDG_RUNTIME_DIR}"
build/bench/schermwissel "${1:-7}" "${2:-1000}"
