#!/usr/bin/env bash
# What the teacher sees (bench/opscherm.cpp) on an X server of its own
# with two monitors and a compositor, as the tests use.
#   bench/opscherm.sh [rounds] [strokes]     (default 7 and 10000)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target opscherm >/dev/null
source scripts/opruimen.sh
source scripts/xvfb.sh
brimvel_start_xvfb
export HOME="${BRIMVEL_TMP}/thuis" XDG_CONFIG_HOME="${BRIMVEL_TMP}/thuis/config"
export XDG_RUNTIME_DIR="${BRIMVEL_TMP}/thuis/run"
mkdir -p "${XDG_CONFIG_HOME}" "${XDG_RUNTIME_DIR}" && chmod 700 "${XDG_RUNTIME_DIR}"
build/bench/opscherm "${1:-7}" "${2:-10000}"
