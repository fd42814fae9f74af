#!/bin/sh
# take_screenshots.sh RECESS OUT_DIR: the game photographs itself, headless, for its AppStream
# metadata: the game list, and a moment of Tug of War, Spin Battle and Cap Race against the CPU.
# Seed, language and locale are fixed, nothing is fetched and each run starts on fresh data, so the
# pictures are the same on every machine.
set -eu
RECESS="$1" OUT="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT"

# shoot NAME SCRIPT [OPTION...]: runs the game on SCRIPT (one line per argument) into NAME.png.
shoot() {
  name="$1" script="$2"
  shift 2
  printf '%b' "$script" > "$WORK/$name.txt"
  env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 "$RECESS" --headless \
    --script "$WORK/$name.txt" --screenshot-dir "$WORK" --data-dir "$WORK/data-$name" --seed 1 \
    --offline --system-language English --locale-country '' --events "$WORK/$name.jsonl" "$@" \
    > "$WORK/$name.log" 2>&1 ||
    { echo "take_screenshots: the run for $name failed:"; cat "$WORK/$name.log"; exit 1; }
  # A picture that could not be fetched over the network is not in these screens; anything else
  # amiss (a missing asset) would be.
  if grep '"kind":"error"' "$WORK/$name.jsonl" | grep -v 'image fetch failed (network)'; then
    echo "take_screenshots: the run for $name reported errors"; exit 1
  fi
  mv "$WORK/$name.png" "$OUT/$name.png"
}

shoot games 'wait 7\nclick menu.games\nwait 1\nscreenshot games\n'
for game in TugWar:tug-of-war SpinBattle:spin-battle CapRace:cap-race; do
  scene="${game%%:*}" name="${game#*:}"
  shoot "$name" "wait 4\nscreenshot $name\n" --scene "$scene" --mode solo --difficulty normal \
    --pref "tutorial_$scene=1"
done
