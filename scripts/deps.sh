#!/usr/bin/env bash
# Installs the Debian packages Brimvel needs: `deps.sh run` what building and
# running it takes (./run), `deps.sh` that and the tools of the tests, the
# package checks, fuzzing and benchmarks (./test).
# Only missing packages are installed; works as root, or through sudo otherwise.
set -euo pipefail

# Building and running: compiler, Qt and the libraries, the stand-in website,
# and an X server for a machine without a display.
PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev qcoro-qt6-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-xfixes0-dev x11proto-dev libfontconfig-dev
  libarchive-dev libssl-dev openssl libcpp-httplib-dev librsvg2-bin python3-markdown
  xvfb x11-utils x11-xserver-utils xcompmgr curl fonts-dejavu-core
)
# Testing: GoogleTest, the format and fuzz tools, what drives and photographs the
# X server, the window managers and panels of the desktop tests, the package checks.
if [ "${1:-}" != run ]; then
  PACKAGES+=(
    clang-format libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    x11-apps xdotool xclip imagemagick libxcb-xtest0-dev
    openbox tint2 wmctrl trayer xfwm4 dbus-daemon
    dpkg-dev lintian desktop-file-utils appstream man-db
    python3
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
echo "Installing: ${missing[*]}"
# Through env, so that sudo, which keeps only a few variables, passes it on.
APT=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" "${APT[@]}" update -q
"${SUDO[@]}" "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"
