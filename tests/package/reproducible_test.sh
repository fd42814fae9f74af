#!/usr/bin/env bash
# The package is reproducible: the checked-out commit, cloned into two folders of different names
# and lengths and built there (Release, the game and its package files only, one job each, side by
# side), gives two byte-identical .debs, and the game in them holds neither folder's path.
# SOURCE_DATE_EPOCH is left unset, so the time stamps come from the last commit. The compiler cache
# is off: a cache hit would hand the second build the first one's objects and hide a difference.
# Only committed work is built.
set -euo pipefail

SOURCE="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
unset SOURCE_DATE_EPOCH
export CCACHE_DISABLE=1
# A source tree outside git (an unpacked tarball) has no commit to build twice: skipped (77).
COMMIT="$(git -C "$SOURCE" rev-parse HEAD 2>/dev/null)" ||
  { echo "$SOURCE is not a git checkout: no commit to build twice"; exit 77; }
A="$WORK/a/recess"
B="$WORK/second-checkout/recess"

build() {
  local dir="$1"
  git clone -q --shared --no-checkout "$SOURCE" "$dir"
  git -C "$dir" checkout -q --detach "$COMMIT"
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRECESS_TESTS=OFF \
    -DRECESS_BENCH=OFF -DRECESS_BUILD_TREE_ASSETS=OFF >"$dir.log" 2>&1 &&
    cmake --build "$dir/build" -j1 --target deb >>"$dir.log" 2>&1 ||
    { echo "the build in $dir failed:"; tail -30 "$dir.log"; return 1; }
}
build "$A" & BUILD_A=$!
build "$B" & BUILD_B=$!
STATUS=0
wait "$BUILD_A" || STATUS=1
wait "$BUILD_B" || STATUS=1
[ "$STATUS" -eq 0 ] || exit 1

DEB_A="$(ls "$A"/build/recess_*.deb)"
DEB_B="$(ls "$B"/build/recess_*.deb)"
if ! cmp -s "$DEB_A" "$DEB_B"; then
  echo "the two builds made different packages:"
  for side in A B; do
    deb="DEB_$side"
    mkdir -p "$WORK/x$side"
    dpkg-deb -R "${!deb}" "$WORK/x$side"
    dpkg-deb --contents "${!deb}" > "$WORK/contents$side"
  done
  diff "$WORK/contentsA" "$WORK/contentsB" | head -10 || true
  diff -r "$WORK/xA" "$WORK/xB" | head -10 || true
  exit 1
fi

# Neither folder's name is in the game (file names in asserts, debug paths, asset folders).
mkdir -p "$WORK/x"
dpkg-deb -x "$DEB_A" "$WORK/x"
for dir in "$A" "$B" "$WORK"; do
  if grep -q -F -- "$dir" "$WORK/x/usr/games/recess"; then
    echo "the packaged game holds the build path $dir:"
    strings "$WORK/x/usr/games/recess" | grep -F -- "$dir" | head -3
    exit 1
  fi
done
echo "reproducible: $(basename "$DEB_A"), $(stat -c %s "$DEB_A") bytes, sha256 $(sha256sum "$DEB_A" | cut -c1-16)"
