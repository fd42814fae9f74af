#!/bin/sh
# scripts/format on two small files: --check lists only the one that differs and exits 1, the
# rewrite fixes it, and a bad option is a usage error. Run as: format_test.sh <repo>
set -eu
repo="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
printf 'int  main( ){return 0;}\n' > "$dir/messy.cpp"
printf 'int main() {\n  return 0;\n}\n' > "$dir/tidy.cpp"

fail() { echo "format_test: $*" >&2; exit 1; }

status=0
out="$("$repo/scripts/format" --check "$dir/messy.cpp" "$dir/tidy.cpp" 2>/dev/null)" || status=$?
[ "$status" -eq 1 ] || fail "--check with a messy file exited $status, not 1"
[ "$out" = "$dir/messy.cpp" ] || fail "--check listed '$out', not only the messy file"

"$repo/scripts/format" --check "$dir/tidy.cpp" > /dev/null || fail "--check of a tidy file failed"
"$repo/scripts/format" "$dir/messy.cpp" "$dir/tidy.cpp" || fail "the rewrite failed"
cmp -s "$dir/messy.cpp" "$dir/tidy.cpp" || fail "the rewrite did not give the tidy layout"
"$repo/scripts/format" --check "$dir/messy.cpp" > /dev/null || fail "--check after the rewrite failed"

status=0
"$repo/scripts/format" --frobnicate > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exited $status, not 2"
status=0
"$repo/scripts/format" --check "$dir/missing.cpp" > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a missing file exited $status, not 2"
echo "format_test: fine"
