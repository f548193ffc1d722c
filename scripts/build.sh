# Sourced by ./test and ./run: installs what is missing, configures, and
# builds the targets asked for (everything without arguments).
BRIMVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# ccache keeps compiled objects between builds, also between clones of the
# repository (paths are taken relative to the clone).
export CCACHE_BASEDIR="${BRIMVEL_ROOT}"
# BRIMVEL_WERROR=ON (as ./test sets it) makes compiler warnings errors; unset, the build
# folder keeps what it had.
brimvel_cmake_opties() {
  if command -v ccache >/dev/null 2>&1; then echo "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
  if [ -n "${BRIMVEL_WERROR:-}" ]; then echo "-DBRIMVEL_WERROR=${BRIMVEL_WERROR}"; fi
}

# BRIMVEL_DEPS=run installs only what building and running takes.
brimvel_bouw() {
  "${BRIMVEL_ROOT}/scripts/deps.sh" ${BRIMVEL_DEPS:-}
  # shellcheck disable=SC2046
  cmake -S "${BRIMVEL_ROOT}" -B "${BRIMVEL_ROOT}/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    $(brimvel_cmake_opties) >/dev/null
  if [ $# -eq 0 ]; then
    cmake --build "${BRIMVEL_ROOT}/build"
  else
    cmake --build "${BRIMVEL_ROOT}/build" --target "$@"
  fi
}
