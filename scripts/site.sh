# Sourced by ./run: reads and sets Brimvel's "site" setting in its settings
# file (QSettings' INI form), whatever state the file is in: missing, empty,
# without a [General] group, or written by the teacher. Keys before the first
# group header belong to [General], as QSettings reads them.

# Prints the "site" value of [General], nothing when there is none.
brimvel_lees_site() {
  [ -f "$1" ] || return 0
  awk '
    BEGIN { groep = "General" }
    { sub(/\r$/, "") }
    /^\[.*\]$/ { groep = substr($0, 2, length($0) - 2); next }
    groep == "General" && /^site=/ {
      waarde = substr($0, 6)
      if (waarde ~ /^".*"$/) waarde = substr(waarde, 2, length(waarde) - 2)
      print waarde
      exit
    }' "$1"
}

# True when the value is empty or a website on this machine (the stand-in):
# a value of the teacher's own stays.
brimvel_is_proefsite() {
  case "$1" in
    "" | http://127.0.0.1 | http://127.0.0.1[:/]* | http://localhost | http://localhost[:/]*) return 0 ;;
    *) return 1 ;;
  esac
}

# Sets "site" in [General] to `origin`, keeping every other line. The new file
# is written beside the old one and then moved over it, so a failure halfway
# leaves the old file as it was.
brimvel_zet_site() {
  local conf=$1 origin=$2 nieuw
  mkdir -p "$(dirname "${conf}")"
  nieuw=$(mktemp "${conf}.XXXXXX")
  brimvel_bij_einde "rm -f '${nieuw}'" # left only if the script stops right here
  { cat "${conf}" 2>/dev/null || true; } | awk -v regel="site=${origin}" '
    { sub(/\r$/, ""); r[++n] = $0; if ($0 == "[General]") kop = 1 }
    END {
      groep = "General"
      # Without a [General] header the group goes first, and the keys that
      # stood before any header stay in it.
      if (!kop) { print "[General]"; print regel; gezet = 1 }
      for (i = 1; i <= n; i++) {
        if (r[i] ~ /^\[.*\]$/) {
          groep = substr(r[i], 2, length(r[i]) - 2)
          print r[i]
          if (groep == "General" && !gezet) { print regel; gezet = 1 }
        } else if (!(groep == "General" && r[i] ~ /^site=/)) {
          print r[i]
        }
      }
    }' >"${nieuw}"
  mv "${nieuw}" "${conf}"
}
