# Sourced by ./test and ./run: installs what is missing, configures, and
# builds the targets asked for (everything without arguments).
BRIMVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

brimvel_bouw() {
  "${BRIMVEL_ROOT}/scripts/deps.sh"
  cmake -S "${BRIMVEL_ROOT}" -B "${BRIMVEL_ROOT}/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  if [ $# -eq 0 ]; then
    cmake --build "${BRIMVEL_ROOT}/build"
  else
    cmake --build "${BRIMVEL_ROOT}/build" --target "$@"
  fi
}
