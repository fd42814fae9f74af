#!/usr/bin/env bash
# scripts/setup run by a normal user on a machine without sudo: one line naming the command to
# run as root, and exit status 1. The user, the missing packages and the absent sudo are faked
# with stand-ins on PATH.
set -uo pipefail
SOURCE_DIR="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho 1000\n' >"$fake/id"
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
chmod +x "$fake/id" "$fake/dpkg-query"
for tool in bash grep; do ln -s "$(command -v "$tool")" "$fake/$tool"; done
err="$(PATH="$fake" "$fake/bash" "$SOURCE_DIR/scripts/setup" 2>&1 >/dev/null)"
status=$?
if [ "$status" -ne 1 ]; then
  echo "expected exit status 1, got $status: $err"
  exit 1
fi
if [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] ||
  ! printf '%s' "$err" | grep -q "as root, run: apt-get update && apt-get install -y .*libsdl2-dev"; then
  echo "expected one line naming the command to run as root, got: $err"
  exit 1
fi
echo "ok: $err"
