#!/bin/sh
# make_deb.sh BUILD SOURCE OUT_DIR: makes OUT_DIR/recess_VERSION_ARCH.deb from the build folder
# BUILD (VERSION: the newest entry of packaging/changelog), the same bytes on every build of one commit: the install is staged under /usr,
# stripped, every time stamp set to the source's (source_date_epoch.sh), modes normalised, and
# dpkg-deb writes it with root as the owner of every file, in name order.
set -eu
BUILD="$1" SOURCE="$2" OUT="$3"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE_DATE_EPOCH="$("$HERE/source_date_epoch.sh" "$SOURCE")"
export SOURCE_DATE_EPOCH
export LC_ALL=C.UTF-8
ARCH="$(dpkg --print-architecture)"
VERSION="$(dpkg-parsechangelog -l "$HERE/changelog" -S Version)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ROOT="$WORK/root"

DESTDIR="$ROOT" cmake --install "$BUILD" --prefix /usr > "$WORK/install.log" ||
  { cat "$WORK/install.log"; exit 1; }
[ -e "$ROOT/usr/share/man/man6/recess.6.gz" ] ||
  { echo "make_deb.sh: the build has no manual page: install help2man (scripts/setup) and reconfigure" >&2; exit 1; }
install -D -m 0644 "$HERE/lintian-overrides" "$ROOT/usr/share/lintian/overrides/recess"
# As Debian strips: the symbols a debugger wants go, the dynamic ones the program needs stay.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$ROOT/usr/games/recess"
find "$ROOT" -type d -exec chmod 0755 {} +
find "$ROOT" -type f -exec chmod 0644 {} +
chmod 0755 "$ROOT/usr/games/recess"

# The libraries' packages, from the binary's own needs.
mkdir -p "$WORK/shlibs/debian"
printf 'Source: recess\n\nPackage: recess\nArchitecture: any\n' > "$WORK/shlibs/debian/control"
LIBS="$(cd "$WORK/shlibs" && dpkg-shlibdeps -O "$ROOT/usr/games/recess" 2>"$WORK/shlibdeps.log")" ||
  { cat "$WORK/shlibdeps.log"; exit 1; }
LIBS="${LIBS#shlibs:Depends=}"
# libcurl and SDL_mixer are opened at run time (engine/net/curl_library.cpp,
# engine/audio/mixer_library.cpp), and so are SDL2, SDL_image, SDL_ttf and fontconfig where the
# build opens them on first use (engine/platform/lazy_libraries.cpp): dpkg-shlibdeps does not see
# them, so they are declared here (the versions that have every function the game calls).
for dep in "libcurl4 (>= 7.85.0)" "libsdl2-mixer-2.0-0 (>= 2.6.0)" "libsdl2-2.0-0 (>= 2.24.0)" \
           "libsdl2-image-2.0-0 (>= 2.6.0)" "libsdl2-ttf-2.0-0 (>= 2.0.15)" \
           "libfontconfig1 (>= 2.12.6)"; do
  case ", $LIBS," in
    *", ${dep%% *} ("* | *", ${dep%% *},"*) ;;  # linked after all: dpkg-shlibdeps named it
    *) LIBS="$LIBS, $dep" ;;
  esac
done

# Installed-Size as dpkg-gencontrol counts it: KiB per file, rounded up, and one per folder.
SIZE="$(find "$ROOT" -mindepth 1 \( -type f -printf '%s\n' \) -o -printf '1024\n' |
        awk '{ kib += int(($1 + 1023) / 1024) } END { print kib }')"

mkdir -p "$ROOT/DEBIAN"
cat > "$ROOT/DEBIAN/control" <<CONTROL
Package: recess
Version: $VERSION
Architecture: $ARCH
Maintainer: The Recess developers <developers@recessgame.org>
Installed-Size: $SIZE
Depends: $LIBS, fonts-dejavu-core
Recommends: xdg-utils
Section: games
Priority: optional
Homepage: https://recessgame.org/
Description: six playground duels for two players on one screen
 Red Light Green Light, Tug of War, Spin Battle, Cap Race, Jump Rope and Tag:
 six quick duels for two people sharing one screen, one keyboard or two game
 pads, or for one player against the computer at three difficulties.
 .
 Around the matches sit an 18-level challenge ladder, first-time tutorials,
 music and sound, and every text in eight languages (English, Spanish,
 French, Portuguese, Russian, German, Italian and Indonesian).
 .
 The game shows banner and full-screen ads and records anonymous statistics
 of the matches played.
CONTROL
(cd "$ROOT" && find usr -type f | sort | xargs md5sum) > "$ROOT/DEBIAN/md5sums"
chmod 0644 "$ROOT/DEBIAN/control" "$ROOT/DEBIAN/md5sums"
find "$ROOT" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

if grep -q '^RECESS_BUILD_TREE_ASSETS:BOOL=ON$' "$BUILD/CMakeCache.txt" 2>/dev/null; then
  echo "make_deb.sh: note: this build also looks for assets in its source tree, whose path it holds;" \
       "a release package is built with -DRECESS_BUILD_TREE_ASSETS=OFF" >&2
fi
mkdir -p "$OUT"
DEB="$OUT/recess_${VERSION}_${ARCH}.deb"
dpkg-deb --root-owner-group -Zxz --build "$ROOT" "$DEB.tmp" > /dev/null
mv "$DEB.tmp" "$DEB"
echo "$DEB"
