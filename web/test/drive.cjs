// The browser test of the page (scripts/test-web): Debian's Chromium, headless, at a phone's size
// (390x844 CSS pixels, device pixel ratio 3, touch), driven over the DevTools protocol. It reads
// the game's event log from the console, taps from the start panel into a two-player Red Light
// match and plays it to its result with both players' fingers in the same touch events, wins the
// first ladder level against the CPU, reloads and finds the settings and the ladder kept, checks
// that a second tab keeps its hands off the saved files, reloads offline through the service
// worker, opens a match of every game and saves screenshots. Figures go to figures.json.
//
//   node drive.cjs SITE_DIR OUT_DIR
"use strict";
const {chromium} = require("playwright-core");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const [siteArg, outDir] = process.argv.slice(2);
const siteDir = siteArg && path.resolve(siteArg);
if (!siteArg || !outDir) {
  console.error("usage: node drive.cjs SITE_DIR OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, {recursive: true});

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".css": "text/css", ".png": "image/png",
  ".webmanifest": "application/manifest+json"};

// A static host on the loopback, which the test can take away to go offline.
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(siteDir, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(path.resolve(siteDir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      return res.end();
    }
    res.writeHead(200, {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache"});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function fail(message) {
  throw new Error(message);
}

class Game {
  constructor(page, name) {
    this.page = page;
    this.name = name;
    this.events = [];
    this.panels = {};
    page.on("console", (m) => this.onLine(m.text()));
    page.on("pageerror", (e) => {
      this.pageErrors = (this.pageErrors || 0) + 1;
      console.log(`[${name}] page error: ${e.message}`);
    });
  }
  onLine(text) {
    if (!text.startsWith("{")) {
      if (process.env.RECESS_WEB_TEST_VERBOSE) console.log(`[${this.name}] ${text}`);
      return;
    }
    let e;
    try {
      e = JSON.parse(text);
    } catch (_) {
      return;
    }
    this.events.push(e);
    if (e.kind === "panel") this.panels[e.id] = e.visible;
    if (e.kind === "error") console.log(`[${this.name}] error event: ${e.text}`);
    if (process.env.RECESS_WEB_TEST_VERBOSE) console.log(`[${this.name}] ${text}`);
  }
  reset() {
    this.events = [];
    this.panels = {};
  }
  async until(what, test, seconds = 60) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const found = this.events.find(test);
      if (found) return found;
      if (Date.now() > end) {
        await this.shot(`failed-${this.name.replace(/ /g, "")}-waiting`);
        fail(`${this.name}: timed out waiting for ${what}`);
      }
      await this.page.waitForTimeout(50);
    }
  }
  // Waits for scene `name` to load, counting only events from index `from` on.
  // An app-open ad that comes up meanwhile (a later start) is closed.
  async scene(name, seconds = 90, from = 0) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (this.events.slice(from).some((e) => e.kind === "scene" && e.name === name)) return;
      if (this.panels["ad.app_open"]) await this.tap("ad.close", 30);
      if (Date.now() > end) {
        await this.shot(`failed-${this.name.replace(/ /g, "")}-scene`);
        fail(`${this.name}: timed out waiting for scene ${name}`);
      }
      await this.page.waitForTimeout(50);
    }
  }
  async panel(id, visible = true, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    while ((this.panels[id] === true) !== visible) {
      if (Date.now() > end) fail(`${this.name}: timed out waiting for panel ${id} ${visible ? "shown" : "hidden"}`);
      await this.page.waitForTimeout(50);
    }
  }
  // Where buttons `ids` are now: for each {x, y} in CSS pixels and whether it takes a tap, or
  // null when it is not there. One round trip to the page for all of them.
  async buttons(ids) {
    return this.page.evaluate((names) => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return names.map((name) => {
        const answer = Module.ccall("recess_web_button", "string", ["string"], [name]);
        if (!answer) return null;
        const [fx, fy, clickable] = answer.split(" ").map(Number);
        return {x: r.left + fx * r.width, y: r.top + fy * r.height, clickable: clickable === 1};
      });
    }, ids);
  }
  async button(id) {
    return (await this.buttons([id]))[0];
  }
  // Fingers down together in one touch event, then up together in the next.
  async touch(points) {
    const cdp = this.cdp || (this.cdp = await this.page.context().newCDPSession(this.page));
    const touchPoints = points.map((p, i) => ({x: p.x, y: p.y, id: i + 1, radiusX: 4, radiusY: 4, force: 1}));
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints});
    await this.page.waitForTimeout(25);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  }
  async tap(id, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const b = await this.button(id);
      if (b && b.clickable) {
        const from = this.events.length;
        await this.touch([b]);
        const wait = Date.now() + 3000;
        let click = null;
        while (!click && Date.now() < wait) {
          click = this.events.slice(from).find((e) => e.kind === "click" && e.id === id);
          if (!click) await this.page.waitForTimeout(50);
        }
        if (click && click.taken) return;
      }
      if (Date.now() > end) {
        await this.shot(`failed-${this.name.replace(/ /g, "")}-${id}`);
        fail(`${this.name}: ${id} never took a tap`);
      }
      // Something may have come up over it (an ad, the rating prompt).
      if (id !== "ad.close" && id !== "rate.no") await this.clearOverlays();
      await this.page.waitForTimeout(100);
    }
  }
  async shot(name) {
    const file = path.join(outDir, name + ".png");
    await this.page.screenshot({path: file});
    console.log(`screenshot ${file}`);
  }
  // Closes what may stand between a result and the menu: an interstitial, the rating prompt.
  async clearOverlays() {
    if (this.panels["ad.interstitial"] || this.panels["ad.app_open"]) await this.tap("ad.close", 30);
    if (this.panels["rate"]) await this.tap("rate.no", 10);
  }
  // Opens a two-player match of `game` from the menu; returns once its scene has loaded.
  async openTwoPlayer(game, scene) {
    await this.clearOverlays();
    if (!this.panels["menu.games"]) await this.tap("menu.games");
    await this.panel("menu.games");
    await this.tap("games." + game);
    const from = this.events.length;
    await this.tap("card.two_players");
    await this.scene(scene, 90, from);
  }
  async startMatch() {
    await this.page.waitForTimeout(500);
    if (this.panels["tutorial"]) await this.tap("tutorial.ok");
    await this.panel("countdown", true, 30);
    await this.panel("countdown", false, 30);
  }
  async homeFromMatch() {
    await this.tap("match.pause");
    const from = this.events.length;
    await this.tap("pause.home");
    await this.scene("Menu", 90, from);
    await this.page.waitForTimeout(800);
    await this.clearOverlays();
  }
  pref(key) {
    return this.page.evaluate((k) => {
      for (let i = 0; i < localStorage.length; ++i) {
        const name = localStorage.key(i);
        if (name.endsWith("/prefs.json")) {
          const store = JSON.parse(localStorage.getItem(name));
          return k in store ? store[k] : null;
        }
      }
      return null;
    }, key);
  }
}

// Plays Red Light to its result: while the light is green, each player taps the step button
// that is due, both fingers in the same touch event; on red nobody moves.
async function playRedLight(game, players) {
  const start = game.events.length;
  let seen = start;
  let go = true;  // green and no warning blink yet
  let taps = 0;
  let rounds = 0;
  const end = Date.now() + 240 * 1000;
  for (;;) {
    for (; seen < game.events.length; ++seen) {
      const e = game.events[seen];
      if (e.kind === "result") return {result: e, taps};
      if (e.kind !== "sound") continue;
      // The warning blink ticks before the light turns red; the "go" chime comes with green.
      if (e.clip === "audio_intermitente" || e.clip === "audio_luzRoja") go = false;
      if (e.clip === "audio_luzVerde") go = true;
    }
    if (Date.now() > end) fail("the Red Light match did not end");
    if (go) {
      const fingers = [];
      ++rounds;
      // Player 2 skips one round in five: the match ends with a winner, not a draw.
      const tapping = players.filter((p) => p !== 2 || rounds % 5 !== 0);
      const ids = tapping.flatMap((p) => [`redlight.p${p}.left`, `redlight.p${p}.right`]);
      const found = await game.buttons(ids);
      for (let i = 0; i < tapping.length; ++i) {
        const due = [found[2 * i], found[2 * i + 1]].find((b) => b && b.clickable);
        if (due) fingers.push(due);
      }
      if (fingers.length) {
        await game.touch(fingers);
        taps += fingers.length;
      }
    }
    await game.page.waitForTimeout(20);
  }
}

function frameFigures(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const pick = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return {frames: times.length, median_ms: pick(0.5), p95_ms: pick(0.95), p99_ms: pick(0.99),
    max_ms: sorted[sorted.length - 1], over_20ms: times.filter((t) => t > 20).length};
}

(async () => {
  const server = await serve();
  // Offline: the game asks for nothing beyond this machine (the promotion picture stays the
  // shipped one), and any request that would leave the loopback fails the test.
  const url = `http://127.0.0.1:${server.address().port}/?offline`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "recess-web-test-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.RECESS_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required"],
    viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  const figures = {};
  const outside = [];
  await context.route((u) => !/^https?:\/\/127\.0\.0\.1[:/]/.test(u.href), (route) => {
    outside.push(route.request().url());
    return route.abort();
  });
  let ok = false;
  try {
    const page = context.pages()[0] || await context.newPage();
    const game = new Game(page, "tab 1");

    // First visit: the start panel.
    await page.goto(url);
    await game.scene("Menu", 120);
    await game.panel("menu.start");
    await page.waitForTimeout(1500);
    figures.first_visit = await page.evaluate(() => ({
      first_frame_ms: performance.getEntriesByName("recess-first-frame")[0].startTime,
      menu_ms: performance.getEntriesByName("recess-menu")[0].startTime,
    }));
    await game.clearOverlays();
    await game.shot("menu");

    // A setting: the music goes off.
    await game.tap("menu.settings");
    await game.panel("settings");
    await game.shot("settings");
    await game.tap("settings.music");
    await game.until("the music switch saved", (e) => e.kind === "pref" && e.key === "musica" && e.value === 0);
    await game.tap("settings.close");
    await game.panel("settings", false);

    // A two-player Red Light match from the start panel, both thumbs in the same frames.
    await game.openTwoPlayer("GreenRedLight", "RedLightGreenLight");
    await game.startMatch();
    await page.evaluate(() => { Module.recessFrameTimes = []; });
    const halfway = setTimeout(() => game.shot("match-redlight").catch(() => {}), 6000);
    const match = await playRedLight(game, [1, 2]);
    clearTimeout(halfway);
    figures.match_frames = frameFigures(await page.evaluate(() => Module.recessFrameTimes));
    figures.match_frames.taps = match.taps;
    console.log(`red light: winner ${match.result.winner} after ${match.taps} taps`);
    if (match.result.vs_cpu) fail("the two-player match was played against the CPU");
    await page.waitForTimeout(1000);
    await game.shot("result");
    await game.panel("result.buttons", true, 30);
    await game.clearOverlays();
    let from = game.events.length;
    await game.tap("result.menu");
    await game.scene("Menu", 90, from);
    await page.waitForTimeout(1000);
    await game.clearOverlays();

    // The first ladder level: Red Light against the CPU at easy, won.
    if (game.panels["menu.games"]) await game.tap("games.back");
    await game.tap("menu.challenge");
    await game.panel("ladder");
    from = game.events.length;
    await game.tap("ladder.level.1");
    await game.scene("RedLightGreenLight", 90, from);
    await game.startMatch();
    const level = await playRedLight(game, [1]);
    if (level.result.winner !== 1) fail(`the first ladder level was lost (winner ${level.result.winner})`);
    await game.until("the ladder saved", (e) => e.kind === "pref" && e.key === "nivel_challenge" && e.value >= 1);
    await game.panel("result.buttons", true, 30);
    await game.clearOverlays();
    from = game.events.length;
    await game.tap("result.menu");
    await game.scene("Menu", 90, from);

    // Reloaded: the settings and the ladder are kept.
    game.reset();
    await page.reload();
    await game.scene("Menu", 120);
    await page.waitForTimeout(1500);
    if (await game.pref("musica") !== 0) fail("the music switch was not kept");
    if (!(await game.pref("nivel_challenge") >= 1)) fail("the ladder was not kept");
    if (game.events.some((e) => e.kind === "music" && e.action === "play"))
      fail("the menu music played although it was switched off");
    await game.clearOverlays();
    if (game.panels["menu.games"]) await game.tap("games.back");
    await game.tap("menu.challenge");
    await game.panel("ladder");
    await page.waitForTimeout(600);
    const next = await game.button("ladder.level.2");
    if (!next || !next.clickable) fail("the second ladder level is not open after the reload");
    await game.shot("ladder-after-reload");
    await game.tap("ladder.back");

    // A second tab: it says so and keeps nothing.
    const second = new Game(await context.newPage(), "tab 2");
    await second.page.goto(url);
    await second.scene("Menu", 120);
    await second.page.waitForTimeout(1000);
    const note = await second.page.evaluate(() => document.getElementById("note").textContent);
    if (!/another tab/.test(note)) fail(`the second tab does not say it keeps nothing: "${note}"`);
    const before = await second.pref("musica");
    await second.clearOverlays();
    await second.tap("menu.settings");
    await second.tap("settings.music");
    await second.page.waitForTimeout(500);
    if (second.events.some((e) => e.kind === "save")) fail("the second tab saved");
    if (await second.pref("musica") !== before) fail("the second tab changed the saved settings");
    await second.shot("second-tab");
    await second.page.close();

    // Offline: the service worker serves the whole build.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const closed = new Promise((resolve) => server.close(resolve));
    server.closeAllConnections();  // the browser's kept-alive connections too
    await closed;
    game.reset();
    const offlineStart = Date.now();
    await page.reload();
    await game.scene("Menu", 120);
    figures.offline_visit = await page.evaluate(() => ({
      first_frame_ms: performance.getEntriesByName("recess-first-frame")[0].startTime,
      menu_ms: performance.getEntriesByName("recess-menu")[0].startTime,
    }));
    figures.offline_visit.wall_ms = Date.now() - offlineStart;
    await page.waitForTimeout(1000);
    await game.clearOverlays();
    await game.shot("menu-offline");

    // A match of every other game, offline, two players.
    for (const [id, scene] of [["TugWar", "TugWar"], ["SpinBattle", "SpinBattle"], ["CapRace", "CapRace"],
      ["JumpRope", "JumpRope"], ["Tag", "Tag"]]) {
      await game.openTwoPlayer(id, scene);
      await game.startMatch();
      await page.evaluate(() => { Module.recessFrameTimes = []; });
      await page.waitForTimeout(2500);
      figures["frames_" + id] = frameFigures(await page.evaluate(() => Module.recessFrameTimes));
      await game.shot("match-" + id);
      await game.homeFromMatch();
    }
    if (game.pageErrors) fail(`${game.pageErrors} page errors`);
    if (outside.length) fail(`requests beyond the loopback: ${outside.join(", ")}`);
    ok = true;
  } finally {
    fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
    console.log(JSON.stringify(figures));
    await context.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  console.log(ok ? "browser test: passed" : "browser test: FAILED");
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error("browser test: FAILED: " + e.message);
  process.exit(1);
});
