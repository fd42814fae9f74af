#!/usr/bin/env python3
"""Measures the game's performance figures the same way every time.

  tools/perf_figures.py [--binary build/recess] [--runs 7] [--seconds 20] [--only NAME,...]

Windowed figures run the real window on a private virtual X display (Xvfb, software GL):
  pause_cpu     CPU of the game process while a match's pause panel is up, % of one core
  menu_cpu      CPU on the menu (its decorations move), % of one core
  first_frame   process start to the first frame presented, ms, with a (dummy) audio device
  first_frame_noaudio   the same when no audio device can be opened
  match_rss     resident memory in a two-player match, MB, and its anonymous part (heap and
                private maps, the GL driver's own included), MB
Headless:
  match_heap    anonymous memory of the same match run headless (no window, GL driver or sound
                device: the game's own heap), MB, read the moment its countdown ends
  simulation    simulated seconds per real second over ten Red Light matches, each started by
                loading its scene again (the result screen's replay)

Each figure is reported as min / median / max over the runs, as a Markdown table.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line (11 and 12 after the name).
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def memory_mb(pid):
    rss = anon = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key == "Rss":
                rss = int(rest.split()[0])
            elif key == "Anonymous":
                anon = int(rest.split()[0])
    return rss / 1024.0, anon / 1024.0


class Display:
    """A private Xvfb server for the windowed runs."""

    def __enter__(self):
        if not shutil.which("Xvfb"):
            sys.exit("perf_figures: Xvfb is missing (scripts/setup installs it)")
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x1280x24", "-nolisten", "tcp"],
            pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


class Game:
    """One run of the game with its own data folder, script and event log."""

    def __init__(self, args, binary, script, extra_env=None, headless=False, display=None):
        self.dir = tempfile.mkdtemp(prefix="recess-perf-")
        self.events = os.path.join(self.dir, "events.jsonl")
        script_path = os.path.join(self.dir, "script.txt")
        with open(script_path, "w") as f:
            f.write(script)
        env = dict(os.environ)
        env.pop("SDL_VIDEODRIVER", None)
        if display:
            env["DISPLAY"] = display.name
        env.update(extra_env or {})
        cmd = [binary, "--data-dir", os.path.join(self.dir, "data"), "--events", self.events,
               "--script", script_path, "--seed", "1"] + args
        if headless:
            cmd.insert(1, "--headless")
        self.start = time.monotonic()
        self.proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def wait_for(self, text, timeout=30.0):
        """Seconds from the process start until `text` appears in the event log."""
        while time.monotonic() - self.start < timeout:
            try:
                with open(self.events) as f:
                    if text in f.read():
                        return time.monotonic() - self.start
            except FileNotFoundError:
                pass
            if self.proc.poll() is not None:
                break
            time.sleep(0.0005)
        raise RuntimeError(f"'{text}' never appeared")

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def cpu_over(game, ready_text, seconds):
    game.wait_for(ready_text)
    time.sleep(1.0)
    c0, t0 = cpu_seconds(game.proc.pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(game.proc.pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


MATCH = ["--scene", "RedLightGreenLight", "--mode", "players2", "--pref", "tutorial_GreenRedLight=1"]
QUIET = {"SDL_AUDIODRIVER": "dummy"}


def pause_cpu(binary, display, seconds):
    g = Game(MATCH, binary, f"wait 4\nclick match.pause\nwait {seconds + 30}\n", QUIET, display=display)
    try:
        return cpu_over(g, '"id":"pause","visible":true', seconds)
    finally:
        g.close()


def menu_cpu(binary, display, seconds):
    g = Game(["--scene", "Menu"], binary, f"wait {seconds + 30}\n", QUIET, display=display)
    try:
        return cpu_over(g, '"name":"Menu"', seconds)
    finally:
        g.close()


def first_frame(binary, display, env):
    g = Game(["--scene", "Menu"], binary, "wait 30\n", env, display=display)
    try:
        return 1000.0 * g.wait_for("first frame presented")
    finally:
        g.close()


def match_rss(binary, display):
    g = Game(MATCH, binary, "wait 40\n", QUIET, display=display)
    try:
        g.wait_for('"id":"countdown","visible":false')
        time.sleep(5.0)
        return memory_mb(g.proc.pid)
    finally:
        g.close()


def match_heap(binary):
    g = Game(MATCH, binary, "wait 600\n", headless=True)
    try:
        g.wait_for('"id":"countdown","visible":false')
        return memory_mb(g.proc.pid)[1]
    finally:
        g.close()


def simulation(binary):
    matches = 10
    # Against the CPU the runner wins alone; the replay loads the scene again each time.
    script = "".join("wait 45\nclick result.replay\n" for _ in range(matches))
    simulated = 45.0 * matches
    g = Game(["--scene", "RedLightGreenLight", "--mode", "solo", "--difficulty", "dificil",
              "--pref", "tutorial_GreenRedLight=1"], binary, script, headless=True)
    # A plain wait returns the moment the process ends; Popen.wait(timeout=...) polls with
    # sleeps of up to 50 ms, which would swamp a run of a tenth of a second.
    guard = threading.Timer(600.0, g.proc.kill)
    guard.start()
    try:
        g.proc.wait()
        elapsed = time.monotonic() - g.start
        if g.proc.returncode != 0:
            raise RuntimeError(g.proc.stderr.read().decode(errors="replace"))
        return simulated / elapsed
    finally:
        guard.cancel()
        g.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=os.path.join(os.path.dirname(__file__), "..", "build", "recess"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--seconds", type=float, default=20.0, help="length of each CPU measurement")
    ap.add_argument("--only", default="", help="comma-separated figure names")
    a = ap.parse_args()
    if a.runs < 1 or a.seconds <= 0:
        ap.error("--runs and --seconds must be positive")
    binary = os.path.abspath(a.binary)
    if not os.access(binary, os.X_OK):
        sys.exit(f"perf_figures: no game binary at {binary} (scripts/build makes it)")
    wanted = set(filter(None, a.only.split(",")))

    def want(name):
        return not wanted or name in wanted

    rows = []

    def row(name, unit, values):
        values = sorted(values)
        rows.append((name, unit, values[0], statistics.median(values), values[-1]))
        print(f"  {name}: {' '.join(f'{v:.1f}' for v in values)}", file=sys.stderr)

    with Display() as display:
        if want("pause_cpu"):
            row("pause_cpu", "% of a core", [pause_cpu(binary, display, a.seconds) for _ in range(a.runs)])
        if want("menu_cpu"):
            row("menu_cpu", "% of a core", [menu_cpu(binary, display, a.seconds) for _ in range(a.runs)])
        if want("first_frame"):
            row("first_frame", "ms", [first_frame(binary, display, QUIET) for _ in range(a.runs)])
        if want("first_frame_noaudio"):
            # An audio driver that cannot open: what a machine without a sound card meets.
            env = {"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": "/nonexistent"}
            row("first_frame_noaudio", "ms", [first_frame(binary, display, env) for _ in range(a.runs)])
        if want("match_rss"):
            mems = [match_rss(binary, display) for _ in range(a.runs)]
            row("match_rss", "MB", [m[0] for m in mems])
            row("match_anon", "MB", [m[1] for m in mems])
    if want("match_heap"):
        row("match_heap", "MB", [match_heap(binary) for _ in range(a.runs)])
    if want("simulation"):
        row("simulation", "× real time", [simulation(binary) for _ in range(a.runs)])

    print("| figure | unit | min | median | max |")
    print("| --- | --- | --- | --- | --- |")
    for name, unit, lo, med, hi in rows:
        print(f"| {name} | {unit} | {lo:.1f} | {med:.1f} | {hi:.1f} |")


if __name__ == "__main__":
    main()
