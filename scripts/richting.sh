#!/usr/bin/env bash
# Checks that the includes between the source folders point one way:
#   app -> controls, clip, site, update -> drawing -> basis -> platform
# Folders of the same level do not include each other. Every form counts:
# "x/a.h", <x/a.h> where x is one of Brimvel's folders, "../x/a.h", and
# "# include" with spaces. A file in a folder this list does not know, or an
# include of such a folder, fails too, so a new folder gets its place here
# before it is used.
#   scripts/richting.sh          the sources (src/)
#   scripts/richting.sh tests    the tests (tests/): each area as its source
#                                folder; support, desktop and les at the top
#   scripts/richting.sh src MAP  another tree checked as the sources (its own test)
# Prints every include that points the wrong way and fails when there is one.
set -euo pipefail
boom=${1:-src}
cd "${2:-$(dirname "$0")/../${boom}}"

niveau() {
  case "$1" in
    platform) echo 0 ;; basis) echo 1 ;; drawing) echo 2 ;;
    controls | clip | site | update) echo 3 ;; app) echo 4 ;;
    *)
      if [ "${boom}" = tests ]; then
        case "$1" in
          # The whole application, driven from outside; and what every test shares.
          desktop | les) echo 5 ;; support) echo 6 ;;
          # The stand-in website's own tests include its files by their bare names.
          proefsite) echo 6 ;;
        esac
      fi
      ;;
  esac
}

# The folders an include may name with angle brackets: Brimvel's own. Anything
# else in angle brackets is a system or library header.
eigen() {
  case "$1" in
    platform | basis | drawing | controls | clip | site | update | app) return 0 ;;
    support) [ "${boom}" = tests ] ;;
    *) return 1 ;;
  esac
}

# Normalises a/b/../c/./d to a/c/d; prints nothing when it climbs out of the tree.
normaal() {
  local deel uit=()
  local IFS=/
  for deel in $1; do
    case "${deel}" in
      "" | .) ;;
      ..)
        [ ${#uit[@]} -gt 0 ] || return 0
        unset 'uit[${#uit[@]}-1]'
        ;;
      *) uit+=("${deel}") ;;
    esac
  done
  echo "${uit[*]}"
}

fout=0
meld() {
  echo "$1: $2"
  fout=1
}

while IFS= read -r -d '' bestand; do
  van=${bestand%%/*}
  if [ "${van}" = "${bestand}" ]; then
    # Beside the folders (none today): nothing to check it against.
    meld "${bestand}" "a source file outside the folders of the list"
    continue
  fi
  a=$(niveau "${van}")
  if [ -z "${a}" ]; then
    meld "${bestand}" "in a folder the include check does not know (${van}): give it its level in scripts/richting.sh"
    continue
  fi
  nummer=0
  while IFS= read -r regel; do
    nummer=$((nummer + 1))
    [[ "${regel}" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
    haak=${BASH_REMATCH[1]} pad=${BASH_REMATCH[2]}
    waar="${bestand}:${nummer}: ${regel}"
    if [[ "${pad}" == ../* || "${pad}" == ./* ]]; then
      pad=$(normaal "$(dirname "${bestand}")/${pad}")
      if [ -z "${pad}" ]; then
        meld "${waar}" "reaches outside ${boom}/"
        continue
      fi
    elif [ "${haak}" = "<" ]; then
      eigen "${pad%%/*}" || continue
    fi
    [[ "${pad}" == */* ]] || continue # beside the file itself
    doel=${pad%%/*}
    [ "${doel}" = "${van}" ] && continue
    b=$(niveau "${doel}")
    if [ -z "${b}" ]; then
      meld "${waar}" "includes from a folder the include check does not know (${doel})"
    elif [ "${b}" -ge "${a}" ] && ! { [ "${boom}" = tests ] && [ "${doel}" = support ]; }; then
      meld "${waar}" "include points the wrong way"
    fi
  done <"${bestand}"
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -printf '%P\0' | sort -z)
exit $fout
