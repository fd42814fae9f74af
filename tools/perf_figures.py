#!/usr/bin/env python3
"""Measures the game's performance figures the same way every time.

  tools/perf_figures.py [--binary build/recess] [--build build] [--runs 7] [--seconds 20]
                        [--only NAME,...] [--no-build]

Every figure is read against a floor measured in the same run, run by run, since the machine is
shared and noisy: the floor of the windowed figures is bench/bare_window (SDL alone opening a
540×960 GL window and redrawing a still frame at 60 Hz), built from the tree first; the floor of a
headless speed is real time itself.

Windowed figures run the real window on a private virtual X display (Xvfb, software GL):
  bare_cpu      (floor) CPU of the bare window at 60 Hz, % of one core
  match_cpu:G   CPU of a running two-player match of game G, nobody touching, % of one core
  pause_cpu     CPU of the game process while a match's pause panel is up, % of one core
  menu_cpu      CPU on the menu (its decorations move), % of one core
  bare_first_frame   (floor) process start to the bare window's first frame, ms
  first_frame   process start to the first frame presented, ms, with a (dummy) audio device
  first_frame_noaudio   the same when no audio device can be opened (floor: the bare window
                in the same environment)
  match_rss     resident memory in a two-player match, MB, and its anonymous part (heap and
                private maps, the GL driver's own included), MB
Headless:
  match_heap    anonymous memory of the same match run headless (no window, GL driver or sound
                device: the game's own heap), MB, read the moment its countdown ends
  simulation    simulated seconds per real second over ten Red Light matches, each started by
                loading its scene again (the result screen's replay)
  simulation:G  the same for every game in one process: ten two-player matches of 40 s, each one
                started again from the pause panel (a scene load), × real time
  one_match:G   one headless process from start to exit playing 45 s of a two-player match,
                × real time
  scene_load:G  build/bench/scene_load_bench: a two-player scene load of game G and its first
                frame, the first in the process (first) and again (again), ms

Each figure is reported as min / median / max over the runs, with its floor's median and the
ratio of figure to floor (run by run, min / median / max), as a Markdown table.
"""
import argparse
import json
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
# An audio driver that cannot open: what a machine without a sound card meets.
NO_AUDIO = {"SDL_AUDIODRIVER": "alsa", "ALSA_CONFIG_PATH": "/nonexistent"}
# Scene name and game name (its tutorial preference) of every game.
GAMES = [("RedLightGreenLight", "GreenRedLight"), ("TugWar", "TugWar"), ("SpinBattle", "SpinBattle"),
         ("CapRace", "CapRace"), ("JumpRope", "JumpRope"), ("Tag", "Tag")]


def two_players(scene, game):
    return ["--scene", scene, "--mode", "players2", "--pref", f"tutorial_{game}=1"]


class Bare:
    """One run of the bare SDL window, with an event file like the game's."""

    def __init__(self, binary, display, extra_env=None):
        self.dir = tempfile.mkdtemp(prefix="recess-perf-bare-")
        self.events = os.path.join(self.dir, "events.jsonl")
        env = dict(os.environ)
        env.pop("SDL_VIDEODRIVER", None)
        env["DISPLAY"] = display.name
        env.update(extra_env or {})
        self.start = time.monotonic()
        self.proc = subprocess.Popen([binary, "--events", self.events], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    wait_for = Game.wait_for
    close = Game.close


def bare_cpu(bare, display, seconds):
    b = Bare(bare, display, QUIET)
    try:
        return cpu_over(b, "first frame presented", seconds)
    finally:
        b.close()


def bare_first_frame(bare, display, env):
    b = Bare(bare, display, env)
    try:
        return 1000.0 * b.wait_for("first frame presented")
    finally:
        b.close()


def match_cpu(binary, display, seconds, scene, game):
    g = Game(two_players(scene, game), binary, f"wait {seconds + 40}\n", QUIET, display=display)
    try:
        g.wait_for('"id":"countdown","visible":false')
        return cpu_over(g, '"id":"countdown","visible":false', seconds)
    finally:
        g.close()


def run_to_exit(g, simulated):
    """Simulated seconds per real second of a headless game run from its start to its exit."""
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


def game_simulation(binary, scene, game):
    matches, seconds = 10, 40
    script = "".join(f"wait {seconds}\nclick match.pause\nclick pause.restart\n" for _ in range(matches))
    # The two clicks take two frames each.
    simulated = matches * (seconds + 4 / 60)
    return run_to_exit(Game(two_players(scene, game), binary, script, headless=True), simulated)


def one_match(binary, scene, game):
    return run_to_exit(Game(two_players(scene, game), binary, "wait 45\n", headless=True), 45.0)


def scene_loads(bench):
    """Per game: (first load ms, repeated load ms) of a two-player scene, from the bench."""
    out = subprocess.run([bench, "--benchmark_filter=/players2", "--benchmark_format=json",
                          "--benchmark_min_time=0.2"], capture_output=True, text=True, check=True)
    result = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        game = b["name"].split("/")[1]
        result[game] = (b["first_ms"], b["real_time"])
    return result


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
    return run_to_exit(g, simulated)


GOALS = {
    "match_cpu": "≤ 2× floor", "first_frame": "≤ 1.1× floor", "first_frame_noaudio": "≤ 1.1× floor",
    "pause_cpu": "≤ 3 %", "menu_cpu": "≤ 15 %", "match_heap": "≤ 25 MB", "simulation": "≥ 3000×",
    "one_match": "≥ 2500×", "scene_load": "≤ 5 ms",
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(here, "..", "build"), help="the build tree")
    ap.add_argument("--binary", default="", help="the game (default: BUILD/recess)")
    ap.add_argument("--bench-dir", default="", help="where scene_load_bench and bare_window are "
                    "(default: BUILD/bench)")
    ap.add_argument("--no-build", action="store_true", help="do not build the floor and the bench")
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--seconds", type=float, default=20.0, help="length of each CPU measurement")
    ap.add_argument("--only", default="", help="comma-separated figure names (a game's figures by "
                    "their stem: match_cpu, simulation, one_match, scene_load)")
    a = ap.parse_args()
    if a.runs < 1 or a.seconds <= 0:
        ap.error("--runs and --seconds must be positive")
    build = os.path.abspath(a.build)
    binary = os.path.abspath(a.binary or os.path.join(build, "recess"))
    bench_dir = os.path.abspath(a.bench_dir or os.path.join(build, "bench"))
    if not a.no_build:
        subprocess.run(["cmake", "--build", build, "-j4", "--target", "bare_window",
                        "scene_load_bench"], check=True, stdout=subprocess.DEVNULL)
    bare = os.path.join(bench_dir, "bare_window")
    for path in (binary, bare):
        if not os.access(path, os.X_OK):
            sys.exit(f"perf_figures: no program at {path} (cmake --build build makes it)")
    wanted = set(filter(None, a.only.split(",")))

    def want(name):
        return not wanted or name in wanted

    # name -> list of values, one per run; floors by name too.
    values = {}
    floor_of = {}

    def add(name, value, floor=None):
        values.setdefault(name, []).append(value)
        if floor:
            floor_of[name] = floor
        print(f"  {name}: {value:.1f}", file=sys.stderr)

    windowed = any(want(n) for n in ("pause_cpu", "menu_cpu", "first_frame", "first_frame_noaudio",
                                    "match_rss", "match_cpu"))
    for run in range(a.runs):
        print(f"run {run + 1} of {a.runs}", file=sys.stderr)
        if windowed:
            with Display() as display:
                if any(want(n) for n in ("pause_cpu", "menu_cpu", "match_cpu")):
                    add("bare_cpu", bare_cpu(bare, display, a.seconds))
                if want("match_cpu"):
                    for scene, game in GAMES:
                        add(f"match_cpu:{game}", match_cpu(binary, display, a.seconds, scene, game),
                            "bare_cpu")
                if want("pause_cpu"):
                    add("pause_cpu", pause_cpu(binary, display, a.seconds), "bare_cpu")
                if want("menu_cpu"):
                    add("menu_cpu", menu_cpu(binary, display, a.seconds), "bare_cpu")
                if want("first_frame"):
                    add("bare_first_frame", bare_first_frame(bare, display, QUIET))
                    add("first_frame", first_frame(binary, display, QUIET), "bare_first_frame")
                if want("first_frame_noaudio"):
                    add("bare_first_frame_noaudio", bare_first_frame(bare, display, NO_AUDIO))
                    add("first_frame_noaudio", first_frame(binary, display, NO_AUDIO),
                        "bare_first_frame_noaudio")
                if want("match_rss"):
                    rss, anon = match_rss(binary, display)
                    add("match_rss", rss)
                    add("match_anon", anon)
        if want("match_heap"):
            add("match_heap", match_heap(binary))
        if want("simulation"):
            add("simulation", simulation(binary))
            for scene, game in GAMES:
                add(f"simulation:{game}", game_simulation(binary, scene, game))
        if want("one_match"):
            for scene, game in GAMES:
                add(f"one_match:{game}", one_match(binary, scene, game))
        if want("scene_load"):
            for game, (first, again) in scene_loads(os.path.join(bench_dir, "scene_load_bench")).items():
                add(f"scene_load:{game} first", first)
                add(f"scene_load:{game} again", again)

    def mmm(vs):
        vs = sorted(vs)
        return f"{vs[0]:.1f} / {statistics.median(vs):.1f} / {vs[-1]:.1f}"

    print("| figure | min / median / max | floor | floor median | ratio min / median / max | goal |")
    print("| --- | --- | --- | --- | --- | --- |")
    for name, vs in values.items():
        stem = name.split(":")[0]
        floor = floor_of.get(name)
        if floor:
            ratios = [v / f for v, f in zip(vs, values[floor])]
            floor_text = f"{floor} | {statistics.median(values[floor]):.1f}"
            ratio_text = " / ".join(f"{r:.2f}" for r in (min(ratios), statistics.median(ratios),
                                                          max(ratios)))
        elif stem in ("simulation", "one_match"):
            floor_text, ratio_text = "real time | 1", "(the figure)"
        else:
            floor_text, ratio_text = "— | —", "—"
        print(f"| {name} | {mmm(vs)} | {floor_text} | {ratio_text} | {GOALS.get(stem, '—')} |")


if __name__ == "__main__":
    main()
