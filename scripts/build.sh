# Sourced by ./test and ./run: installs what is missing, configures and builds.
set -euo pipefail
BRIMVEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"${BRIMVEL_ROOT}/scripts/deps.sh"
cmake -S "${BRIMVEL_ROOT}" -B "${BRIMVEL_ROOT}/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "${BRIMVEL_ROOT}/build"
