# Sourced first by ./run and ./test: a private temporary folder for the run's
# logs and files, and a list of what to undo when the script ends, however it
# ends (normally, on an error, or by Ctrl+C or a signal).

BRIMVEL_OPRUIMEN=()

# Runs `opdracht` (a shell command) when the script ends; the last added runs first.
brimvel_bij_einde() {
  BRIMVEL_OPRUIMEN+=("$1")
}

brimvel_ruim_op() {
  local i
  for ((i = ${#BRIMVEL_OPRUIMEN[@]} - 1; i >= 0; i--)); do
    eval "${BRIMVEL_OPRUIMEN[i]}" || true
  done
  BRIMVEL_OPRUIMEN=()
}

# Ends a process this script started, by its id, and waits for it (a few
# seconds, then it is killed).
brimvel_stop_proces() {
  local pid=$1
  [ -n "${pid}" ] || return 0
  kill "${pid}" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "${pid}" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "${pid}" 2>/dev/null || true
  wait "${pid}" 2>/dev/null || true
}

# Ends a process group this script started (a program started with setsid, and
# every process it started itself), and waits until all of it is gone (a few
# seconds, then it is killed).
brimvel_stop_groep() {
  local groep=$1
  [ -n "${groep}" ] || return 0
  kill -TERM -- "-${groep}" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 -- "-${groep}" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 -- "-${groep}" 2>/dev/null || true
  wait "${groep}" 2>/dev/null || true
}

trap brimvel_ruim_op EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

BRIMVEL_TMP=$(mktemp -d "${TMPDIR:-/tmp}/brimvel.XXXXXXXX")
brimvel_bij_einde 'rm -rf "${BRIMVEL_TMP}"'
