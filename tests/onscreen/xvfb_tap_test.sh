#!/usr/bin/env bash
# Starts the real game window on a virtual X display, taps it with xdotool and checks that the tap
# reached the game: the splash's skip button logs a taken click. This covers the on-screen path
# (SDL window, mouse events, letterboxing, UI hit-testing) that headless runs bypass.
set -euo pipefail

BIN="$1"
WORK="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)"; exit 1; }
done

# Let the server pick a free display number and tell us which.
Xvfb -displayfd 3 -screen 0 1024x1280x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display")"

EVENTS="$WORK/events.jsonl"
# A window is not headless: --offline keeps its promotion picture off the internet.
env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  "$BIN" --offline --data-dir "$WORK/data" --events "$EVENTS" --seed 7 --max-seconds 30 >"$WORK/game.log" 2>&1 &
GAME_PID=$!

WIN=""
for _ in $(seq 500); do
  WIN="$(xdotool search --onlyvisible --name '^Recess' 2>/dev/null | head -n1 || true)"
  [ -n "$WIN" ] && break
  sleep 0.02
done
[ -n "$WIN" ] || { echo "no game window appeared"; cat "$WORK/game.log"; exit 1; }

# Tap the middle of the window as soon as it shows, while the game may still be starting behind
# it: that tap must reach the splash's skip button all the same.
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove --window "$WIN" $((WIDTH / 2)) $((HEIGHT / 2)) click 1

reached=""
for _ in $(seq 50); do
  if grep -q '"kind":"click","id":"splash.skip","taken":true' "$EVENTS"; then
    reached=1
    break
  fi
  sleep 0.1
done
[ -n "$reached" ] || { echo "the tap never reached the game; events:"; cat "$EVENTS"; exit 1; }
echo "tap reached the game"

# On the menu, once it has stood still long enough for the window to slow its frames down, a tap
# must still wake it and be taken: the Play button sits at two thirds of the height.
for _ in $(seq 100); do grep -q '"id":"menu.start","visible":true' "$EVENTS" && break; sleep 0.1; done
sleep 2
xdotool mousemove --window "$WIN" $((WIDTH / 2)) $((HEIGHT * 66 / 100)) click 1
for _ in $(seq 50); do
  if grep -q '"kind":"click","id":"menu.games","taken":true' "$EVENTS"; then
    echo "a tap on the still menu reached the game"
    exit 0
  fi
  sleep 0.1
done
echo "the tap on the still menu never reached the game; events:"
cat "$EVENTS"
exit 1
