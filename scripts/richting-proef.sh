#!/usr/bin/env bash
# The include check's own test: every way of writing an include that points the
# wrong way, and a folder it does not know, must be caught in a small tree;
# the same tree without them must pass.
set -euo pipefail
cd "$(dirname "$0")/.."
boom=$(mktemp -d)
trap 'rm -rf "${boom}"' EXIT
mkdir -p "${boom}"/{app,basis,drawing,platform}
printf '#include "basis/a.h"\n#include <platform/b.h>\n#include "../basis/a.h"\n#include "c.h"\n#include <QString>\n#include <sys/socket.h>\n' \
  >"${boom}/drawing/goed.cpp"
scripts/richting.sh src "${boom}" >/dev/null || { echo "include check: a sound tree failed" >&2; exit 1; }

fout() {
  local wat=$1 bestand=$2 regel=$3 uit
  mkdir -p "$(dirname "${boom}/${bestand}")"
  printf '%s\n' "${regel}" >"${boom}/${bestand}"
  if uit=$(scripts/richting.sh src "${boom}"); then
    echo "include check: not caught: ${wat}" >&2
    exit 1
  fi
  grep -q "^${bestand}" <<<"${uit}" || { echo "include check: ${wat}: not named: ${uit}" >&2; exit 1; }
  rm "${boom}/${bestand}"
}
fout 'upwards' drawing/x.cpp '#include "app/gereedschap.h"'
fout 'with spaces around #' drawing/x.cpp '  #  include "app/gereedschap.h"'
fout 'angle brackets' basis/x.h '#include <drawing/streep.h>'
fout 'a relative path' platform/x.cpp '#include "../basis/taal.h"'
fout 'a relative path out of the tree' platform/x.cpp '#include "../../tests/support/hulp.h"'
fout 'a folder of the same level' drawing/x.h '#include "../drawing/../app/a.h"'
fout 'an unknown folder included' basis/x.cpp '#include "nieuw/iets.h"'
fout 'a file in an unknown folder' nieuw/x.cpp '#include "basis/taal.h"'
echo "include check: every form caught"
