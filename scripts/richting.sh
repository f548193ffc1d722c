#!/usr/bin/env bash
# Checks that the includes between the source folders point one way:
#   app -> controls, clip, site, update -> drawing -> basis -> platform
# Folders of the same level do not include each other. Prints every include
# that points the wrong way and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/../${1:-src}"

niveau() {
  case "$1" in
    platform) echo 0 ;; basis) echo 1 ;; drawing) echo 2 ;;
    controls | clip | site | update) echo 3 ;; app) echo 4 ;; *) echo "" ;;
  esac
}

fout=0
while IFS= read -r regel; do
  bestand=${regel%%:*}
  van=${bestand%%/*}
  doel=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"${regel#*:}")
  [ "$van" = "$doel" ] && continue
  a=$(niveau "$van") b=$(niveau "$doel")
  [ -z "$a" ] || [ -z "$b" ] && continue
  if [ "$b" -ge "$a" ]; then
    echo "include points the wrong way: ${regel}"
    fout=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include "[a-z]+/' --include='*.h' --include='*.cpp' --include='*.in' . | sed 's#^\./##')
exit $fout
