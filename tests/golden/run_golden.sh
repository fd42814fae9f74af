#!/usr/bin/env bash
# Plays one golden script headless and compares its event log byte for byte with the committed
# golden log. Usage: run_golden.sh GAME_BINARY NAME OUT_DIR
#   tests/golden/scripts/NAME.script  the script; its "# recess: ..." line gives the game's options
#   tests/golden/expected/NAME.jsonl  the golden log
# RECESS_UPDATE_GOLDENS=1 writes the new log over the golden one instead of comparing.
set -euo pipefail
game="$1" name="$2" out="$3"
here="$(cd "$(dirname "$0")" && pwd)"
script="$here/scripts/$name.script"
golden="$here/expected/$name.jsonl"
[[ -f "$script" ]] || { echo "no script $script" >&2; exit 2; }
args_line="$(grep -m1 '^# recess:' "$script" || true)"
[[ -n "$args_line" ]] || { echo "$script has no '# recess:' line" >&2; exit 2; }
read -r -a args <<<"${args_line#\# recess:}"

mkdir -p "$out"
data="$out/$name.data"
log="$out/$name.jsonl"
rm -rf "$data" "$log"
mkdir -p "$data"
status=0
# The device's language and country are pinned: otherwise they come from the environment (LANG).
"$game" --headless --offline --system-language English --locale-country "" \
  --data-dir "$data" --screenshot-dir "$out" "${args[@]}" \
  --script "$script" --events "$log" || status=$?
if [[ $status -ne 0 ]]; then
  echo "$name: the game exited with status $status (log: $log)" >&2
  exit 1
fi

if [[ "${RECESS_UPDATE_GOLDENS:-}" == 1 ]]; then
  mkdir -p "$(dirname "$golden")"
  cp "$log" "$golden"
  echo "$name: golden log written: $golden ($(wc -l <"$golden") lines)"
  exit 0
fi
[[ -f "$golden" ]] || { echo "$name: no golden log $golden (RECESS_UPDATE_GOLDENS=1 writes it)" >&2; exit 1; }
if cmp -s "$golden" "$log"; then
  echo "$name: the event log matches the golden log ($(wc -l <"$log") lines)"
  exit 0
fi
# The first line that differs, with both versions.
awk -v name="$name" -v golden="$golden" -v newlog="$log" '
  { if ((getline got < newlog) <= 0) got = "<end of log>"
    if ($0 != got) { print name ": first difference at line " NR; print "  expected: " $0
                     print "  got:      " got; found = 1; exit } }
  END { if (!found) { if ((getline got < newlog) > 0) { print name ": the log goes on past the golden log at line " NR + 1
                                                     print "  got:      " got }
                      else print name ": the logs differ only in their last newline" } }
' "$golden" >&2
echo "  golden:   $golden" >&2
echo "  new log:  $log" >&2
echo "  (RECESS_UPDATE_GOLDENS=1 ctest -R Golden writes the new logs over the golden ones)" >&2
exit 1
