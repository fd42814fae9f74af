#!/bin/sh
# make_manpage.sh RECESS INCLUDE SOURCE_DIR OUT: writes the manual page recess(6), gzipped, from the
# game's own --help and --version (through help2man) and the extra sections in INCLUDE. Its date
# is the source's (source_date_epoch.sh), so the page is the same on every build of one commit.
set -eu
RECESS="$1" INCLUDE="$2" SOURCE="$3" OUT="$4"
HERE="$(cd "$(dirname "$0")" && pwd)"
SOURCE_DATE_EPOCH="$("$HERE/source_date_epoch.sh" "$SOURCE")"
export SOURCE_DATE_EPOCH
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# help2man knows a synopsis by a capital "Usage:"; the game's help starts with "usage:".
cat > "$WORK/recess" <<WRAP
#!/bin/sh
"$RECESS" "\$@" | sed '1s/^usage: .*//'
WRAP
chmod +x "$WORK/recess"
LC_ALL=C.UTF-8 help2man --no-info --section=6 --manual=Games --include="$INCLUDE" \
  --no-discard-stderr --output="$WORK/recess.6" "$WORK/recess"
gzip -9n < "$WORK/recess.6" > "$OUT.tmp"
mv "$OUT.tmp" "$OUT"
