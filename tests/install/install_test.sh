#!/usr/bin/env bash
# Installs the built game into a temporary prefix, starts the installed binary from an unrelated
# folder (so nothing is found through the source tree's paths) and checks that it reaches the menu
# with every asset it needs; then builds the .deb and checks its metadata and contents.
set -euo pipefail

BUILD="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
for f in bin/recess share/recess/assets/text/Texts.csv share/applications/recess.desktop \
         share/icons/hicolor/scalable/apps/recess.svg share/metainfo/recess.metainfo.xml; do
  [ -e "$WORK/prefix/$f" ] || { echo "install: $f is missing"; exit 1; }
done

# Started from an unrelated folder, the installed game reaches the menu without an error.
mkdir -p "$WORK/run"
cd "$WORK/run"
printf 'wait 6\ndump\n' > menu.txt
"$WORK/prefix/bin/recess" --headless --script menu.txt --data-dir "$WORK/data" --events events.jsonl \
  --seed 1 >/dev/null 2>"$WORK/stderr" || { echo "installed game failed:"; cat "$WORK/stderr"; exit 1; }
grep -q '"kind":"scene","name":"Menu"' events.jsonl || { echo "installed game did not reach the menu"; exit 1; }
# A picture fetched over the network may fail (no network here, or a slow one) before the short
# run ends; that says nothing of the installed layout.
ERRORS="$(grep '"kind":"error"' events.jsonl | grep -v 'image fetch failed (network)' || true)"
if [ -n "$ERRORS" ]; then
  echo "installed game reported errors:"; head -5 <<<"$ERRORS"; exit 1
fi

# The installed copy's own assets are the ones read: without its text table it says so.
mv "$WORK/prefix/share/recess/assets/text/Texts.csv" "$WORK/Texts.csv"
"$WORK/prefix/bin/recess" --headless --script menu.txt --data-dir "$WORK/data2" --events events2.jsonl \
  >/dev/null 2>&1 || true
grep -q "share/recess/assets/text/Texts.csv" events2.jsonl ||
  { echo "the installed binary does not read its installed assets"; exit 1; }

# The package: its dependencies come from the libraries the binary links.
(cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1) ||
  { echo "cpack failed:"; cat "$WORK/cpack.log"; exit 1; }
DEB="$(ls "$WORK"/pkg/recess_*.deb)"
INFO="$(dpkg-deb --info "$DEB")"
for dep in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libcurl4 fonts-dejavu-core; do
  grep -q "Depends:.*$dep" <<<"$INFO" || { echo "package does not depend on $dep"; echo "$INFO"; exit 1; }
done
CONTENTS="$(dpkg-deb --contents "$DEB")"
for f in ./usr/bin/recess ./usr/share/recess/assets/text/Texts.csv ./usr/share/applications/recess.desktop; do
  grep -q " $f\$" <<<"$CONTENTS" || { echo "package lacks $f"; exit 1; }
done
echo "package: $(basename "$DEB"), $(stat -c %s "$DEB") bytes"
