#!/usr/bin/env bash
# A whole lesson with Brimvel as a teacher gets it: builds the Debian package,
# checks it (lintian, desktop-file-validate, appstreamcli), installs it (on
# this machine under CI, otherwise into a throwaway root) and drives the
# installed brimvel on a desktop with a window manager, a tray host and a
# compositor. Uses the X server in DISPLAY, or starts its own.
# Pictures of the lesson land in build/les/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/opruimen.sh
BOUW=${BOUW:-build}

echo "== package"
cmake --build "$BOUW" --target brimvel brimvel_pakketbestanden les_test brimvel-proefsite
rm -f "$BOUW"/brimvel_*.deb
(cd "$BOUW" && cpack -G DEB >/dev/null)
pakket=$(ls "$BOUW"/brimvel_*.deb)
echo "$pakket: $(dpkg-deb -f "$pakket" Depends)"
# Without xdg-open the board button has no browser to hand its page to.
dpkg-deb -f "$pakket" Recommends | grep -qw xdg-utils

echo "== package checks"
wortel="${BRIMVEL_TMP}/wortel"
dpkg-deb -x "$pakket" "$wortel"
desktop-file-validate "$wortel/usr/share/applications/brimvel.desktop"
appstreamcli validate --no-net "$wortel"/usr/share/metainfo/*.metainfo.xml
# lintian leaves a file of its own in the temporary folder: it gets the run's.
lintiaan=$(TMPDIR="${BRIMVEL_TMP}" lintian --fail-on error "$pakket") || { echo "$lintiaan"; exit 1; }
[ -z "$lintiaan" ] || echo "$lintiaan"
# A private module needs no ldconfig in maintainer scripts.
! grep -q maintscript-calls-ldconfig <<<"$lintiaan"
for maat in 48x48 64x64 128x128 256x256 scalable; do
  ls "$wortel/usr/share/icons/hicolor/$maat/apps/"brimvel.* >/dev/null
done
man -l "$wortel/usr/share/man/man1/brimvel.1.gz" >/dev/null
# The help the screen-grab alert opens: a web page, with the section it points at and its pictures.
grep -q 'id="clipping-and-the-screen"' "$wortel/usr/share/doc/brimvel/README.html"
for beeld in $(grep -o 'src="docs/[^"]*"' "$wortel/usr/share/doc/brimvel/README.html" | sed 's/src="//; s/"$//'); do
  [ -f "$wortel/usr/share/doc/brimvel/$beeld" ] || { echo "the help misses $beeld" >&2; exit 1; }
done

echo "== install"
if [ "${CI:-}" = "true" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --reinstall "./$pakket" >/dev/null
  programma=/usr/bin/brimvel
else
  # Every dependency must be there to be had, as it is for apt on a school's computer.
  apt-get install -s -q "./$pakket" >/dev/null
  programma="$wortel/usr/bin/brimvel"
fi
echo "installed: $programma"

echo "== the lesson"
if [ -z "${DISPLAY:-}" ]; then
  source scripts/xvfb.sh
  brimvel_start_xvfb
fi
XDG_CONFIG_HOME="${BRIMVEL_TMP}" openbox --sm-disable >"${BRIMVEL_TMP}/openbox.log" 2>&1 &
openbox=$!
brimvel_bij_einde "brimvel_stop_proces ${openbox}"
for _ in $(seq 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
# A tray host of its own; the lesson finds Brimvel's icon as the only one in it.
trayer --edge top --align right --widthtype request --height 32 --transparent false \
  >"${BRIMVEL_TMP}/trayer.log" 2>&1 &
trayer=$!
brimvel_bij_einde "brimvel_stop_proces ${trayer}"
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
BRIMVEL_GEINSTALLEERD="$programma" BRIMVEL_LES_FOTOS="$BOUW/les" "$BOUW/tests/les/les_test"

if [ "${CI:-}" = "true" ]; then
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -q brimvel >/dev/null
fi
brimvel_stop_proces "${trayer}"
brimvel_stop_proces "${openbox}"
