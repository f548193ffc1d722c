#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) into build-fuzz/ and runs each for a bounded time:
#   scripts/fuzz.sh [SECONDS]          default 20 s per target; 600 for a ten-minute run each
# With clang the targets use libFuzzer; without it, a seeded random driver. New inputs go to
# a temporary folder, so the seed corpus in fuzz/corpus stays as it is; a crash leaves its
# input in build-fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconden=${1:-20}

if command -v clang++ >/dev/null; then compiler=clang++; else compiler=g++; fi
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${compiler}" >/dev/null
cmake --build build-fuzz

for doel in lijst uitpakken infoplist bericht brugscript klaslijst; do
  werk=$(mktemp -d)
  uitvoer=build-fuzz/${doel}_fuzz.log
  echo "fuzzing ${doel} for ${seconden} s (${compiler})"
  if ! (cd build-fuzz && ./${doel}_fuzz -max_total_time="${seconden}" -print_final_stats=1 \
          "${werk}" "../fuzz/corpus/${doel}") >"${uitvoer}" 2>&1; then
    tail -n 40 "${uitvoer}"
    rm -rf "${werk}"
    echo "${doel}: the fuzz target failed; its input is in build-fuzz/" >&2
    exit 1
  fi
  grep -E "^(stat::number_of_executed_units|zaaier)" "${uitvoer}" || true
  rm -rf "${werk}"
done
