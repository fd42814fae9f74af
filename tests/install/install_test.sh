#!/usr/bin/env bash
# Installs the built game into a temporary prefix, starts the installed binary from an unrelated
# folder (so nothing is found through the source tree's paths) and checks that it reaches the menu
# with every asset it needs; checks the desktop files with their validators; then builds the .deb
# and checks its metadata and contents, and that lintian finds nothing to say.
set -euo pipefail

BUILD="$1"
SOURCE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
APP=org.recessgame.recess

for tool in appstreamcli desktop-file-validate lintian help2man; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup"; exit 1; }
done

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
FILES=(games/recess share/games/recess/assets/text/Texts.csv share/applications/$APP.desktop
       share/metainfo/$APP.metainfo.xml share/icons/hicolor/scalable/apps/$APP.svg
       share/man/man6/recess.6.gz share/doc/recess/copyright share/doc/recess/changelog.Debian.gz)
for size in 16 22 24 32 48 64 128 256 512; do
  FILES+=("share/icons/hicolor/${size}x${size}/apps/$APP.png")
done
for shot in games tug-of-war spin-battle cap-race; do
  FILES+=("share/games/recess/screenshots/$shot.png")
done
for f in "${FILES[@]}"; do
  [ -e "$WORK/prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done
# Each icon is drawn at its folder's size, and every screenshot the metadata names is installed.
for size in 16 48 512; do
  file "$WORK/prefix/share/icons/hicolor/${size}x${size}/apps/$APP.png" |
    grep -q "PNG image data, $size x $size," || { echo "the ${size}px icon is not ${size}x${size}"; exit 1; }
done
for shot in $(grep -o 'screenshots/[0-9.]*/[a-z-]*\.png' "$WORK/prefix/share/metainfo/$APP.metainfo.xml"); do
  [ -e "$WORK/prefix/share/games/recess/screenshots/$(basename "$shot")" ] ||
    { echo "the metadata names $shot, which is not installed"; exit 1; }
done

# The validators find nothing to say, not even pedantic remarks (--no-net: this machine checks
# no addresses on the network).
OUT="$(appstreamcli validate --pedantic --no-net --explain "$WORK/prefix/share/metainfo/$APP.metainfo.xml" 2>&1)" ||
  { echo "appstreamcli validate failed:"; echo "$OUT"; exit 1; }
if [ "$(grep -v '^✔ Validation was successful\.$' <<<"$OUT" | grep -c .)" -ne 0 ]; then
  echo "appstreamcli validate --pedantic has remarks:"; echo "$OUT"; exit 1
fi
OUT="$(desktop-file-validate "$WORK/prefix/share/applications/$APP.desktop" 2>&1)" || true
[ -z "$OUT" ] || { echo "desktop-file-validate has remarks:"; echo "$OUT"; exit 1; }

# The manual page is the game's own help: every option the help lists is in it.
MAN="$(zcat "$WORK/prefix/share/man/man6/recess.6.gz" | sed 's/\\-/-/g')"
for option in $("$WORK/prefix/games/recess" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$MAN" || { echo "the manual page lacks $option"; exit 1; }
done

# Started from an unrelated folder, the installed game reaches the menu without an error.
mkdir -p "$WORK/run"
cd "$WORK/run"
printf 'wait 6\ndump\n' > menu.txt
"$WORK/prefix/games/recess" --headless --script menu.txt --data-dir "$WORK/data" --events events.jsonl \
  --seed 1 >/dev/null 2>"$WORK/stderr" || { echo "installed game failed:"; cat "$WORK/stderr"; exit 1; }
grep -q '"kind":"scene","name":"Menu"' events.jsonl || { echo "installed game did not reach the menu"; exit 1; }
# A picture fetched over the network may fail (no network here, or a slow one) before the short
# run ends; that says nothing of the installed layout.
ERRORS="$(grep '"kind":"error"' events.jsonl | grep -v 'image fetch failed (network)' || true)"
if [ -n "$ERRORS" ]; then
  echo "installed game reported errors:"; head -5 <<<"$ERRORS"; exit 1
fi

# The installed copy's own assets are the ones read: without its text table it says so.
mv "$WORK/prefix/share/games/recess/assets/text/Texts.csv" "$WORK/Texts.csv"
"$WORK/prefix/games/recess" --headless --script menu.txt --data-dir "$WORK/data2" --events events2.jsonl \
  >/dev/null 2>&1 || true
grep -q "share/games/recess/assets/text/Texts.csv" events2.jsonl ||
  { echo "the installed binary does not read its installed assets"; exit 1; }

# The package: its dependencies come from the libraries the binary links.
"$SOURCE/packaging/make_deb.sh" "$BUILD" "$SOURCE" "$WORK/pkg" >"$WORK/deb.log" 2>&1 || { echo "make_deb.sh failed:"; cat "$WORK/deb.log"; exit 1; }
DEB="$(ls "$WORK"/pkg/recess_*.deb)"
INFO="$(dpkg-deb --info "$DEB")"
for dep in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libsdl2-mixer-2.0-0 \
           libbox2d2 libcurl4 fonts-dejavu-core; do
  grep -q "Depends:.*$dep" <<<"$INFO" || { echo "package does not depend on $dep"; echo "$INFO"; exit 1; }
done
grep -q "^ Recommends: xdg-utils$" <<<"$INFO" || { echo "package does not recommend xdg-utils"; exit 1; }
CONTENTS="$(dpkg-deb --contents "$DEB")"
for f in ./usr/games/recess ./usr/share/games/recess/assets/text/Texts.csv \
         ./usr/share/applications/$APP.desktop ./usr/share/doc/recess/copyright; do
  grep -q " $f\$" <<<"$CONTENTS" || { echo "package lacks $f"; exit 1; }
done
if grep -v ' root/root ' <<<"$CONTENTS" | grep -q .; then
  echo "package has files not owned by root:"; grep -v ' root/root ' <<<"$CONTENTS" | head -3; exit 1
fi

# lintian: no error and no warning (its informational and pedantic tags are shown, not fatal).
# (Its remark on being run as root is no finding about the package.)
LINTIAN="$(lintian --fail-on error,warning "$DEB" 2>&1)" || STATUS=$?
LINTIAN="$(grep -v '^running with root privileges is not recommended!$' <<<"$LINTIAN" || true)"
if [ "${STATUS:-0}" -ne 0 ]; then
  echo "lintian $(lintian --print-version) complains:"; echo "$LINTIAN"; exit 1
fi
[ -z "$LINTIAN" ] || echo "$LINTIAN"
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
