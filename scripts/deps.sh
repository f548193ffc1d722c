#!/usr/bin/env bash
# Installs the Debian packages Brimvel needs to build, run and test.
# Only missing packages are installed; works as root, or through sudo otherwise.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-webengine-dev qcoro-qt6-dev
  libxcb1-dev libxcb-keysyms1-dev x11proto-dev libfontconfig-dev
  libarchive-dev libssl-dev openssl libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb x11-utils x11-xserver-utils x11-apps xdotool xcompmgr xclip imagemagick
  openbox tint2 wmctrl curl
  librsvg2-bin dpkg-dev lintian desktop-file-utils appstream man-db trayer
  fonts-dejavu-core libxcb-xfixes0-dev libxcb-xtest0-dev
)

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
