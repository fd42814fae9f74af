#!/bin/sh
# Prints the time a build stamps into what it makes: SOURCE_DATE_EPOCH when set, else the time of
# the source tree's last commit, else (no git, no history) 0, so that two builds of one tree agree.
set -eu
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
elif epoch="$(git -C "$1" log -1 --format=%ct 2>/dev/null)" && [ -n "$epoch" ]; then
  echo "$epoch"
else
  echo 0
fi
