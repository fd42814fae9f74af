// The page around the game: starts recess.js with the event log on the console, puts the saved
// files back before the game starts, lets one tab at a time keep them, hands the page's own
// events to the game (back button = the device's back key, a hidden page = the app going to
// the background), keeps every gesture for the game, wakes the sound on the first touch, goes
// full screen on the first tap and keeps the build for offline visits.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const note = document.getElementById("note");
  let noted = false;
  let menuSeen = false;

  // One note at a time, shown until the page closes; the game plays on below it.
  function say(text) {
    if (noted) return;
    noted = true;
    note.textContent = text;
    note.hidden = false;
  }

  // Files the game saved durably live in localStorage as "recess:<path>" (web_file_io.cpp).
  function restoreFiles() {
    let store;
    try {
      store = window.localStorage;
      store.getItem("recess:probe");
    } catch (e) {
      say("This browser keeps nothing for Recess: settings last until the page closes.");
      return;
    }
    for (let i = 0; i < store.length; ++i) {
      const key = store.key(i);
      if (!key || !key.startsWith("recess:/")) continue;
      const path = key.slice("recess:".length);
      const text = store.getItem(key) || "";
      const bytes = new Uint8Array(text.length);
      for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xff;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf("/")) || "/");
        FS.writeFile(path, bytes);
      } catch (e) {
        console.warn("recess: cannot restore " + path + ": " + e);
      }
    }
  }

  // The first tab holds a Web Lock for as long as it lives; a second tab reads the saved files
  // but writes nothing, as a second desktop game on the same data folder.
  function holdDataFolder() {
    if (!navigator.locks || !navigator.locks.request) return;
    addRunDependency("recess-data-lock");
    navigator.locks.request("recess-data", {ifAvailable: true}, (lock) => {
      Module.recessOtherTab = !lock;
      removeRunDependency("recess-data-lock");
      if (!lock) {
        say("Recess is already open in another tab: nothing changed here is kept.");
        return undefined;
      }
      return new Promise(() => {});  // held until the tab closes
    }).catch(() => removeRunDependency("recess-data-lock"));
  }

  window.Module = {
    canvas: canvas,
    // "?offline" in the address: the game sends nothing (as --offline on the desktop).
    arguments: ["--events", "-"].concat(new URLSearchParams(location.search).has("offline") ? ["--offline"] : []),
    preRun: [restoreFiles, holdDataFolder],
    print(line) {
      console.log(line);
      if (line.indexOf("first frame presented") >= 0 && !performance.getEntriesByName("recess-first-frame").length) {
        performance.mark("recess-first-frame");
        status.hidden = true;
      } else if (!menuSeen && line.indexOf('"scene"') >= 0 && line.indexOf('"Menu"') >= 0) {
        menuSeen = true;
        performance.mark("recess-menu");
      }
    },
    printErr(line) {
      console.warn(line);
    },
    setStatus(text) {
      if (text) status.textContent = text.replace(/\(.*\)/, "").trim() || "Loading…";
    },
    onAbort(what) {
      status.hidden = false;
      status.textContent = "Recess stopped: " + what;
    },
    recessStorageRefused(why) {
      say("This browser refused to keep Recess's settings (" + why + "): they last until the page closes.");
    },
  };

  // Every gesture is the game's: no scrolling, zoom, pull-to-refresh, long-press menu, and no
  // mouse events made up from touches (the game takes the fingers themselves).
  const keep = (e) => { if (e.cancelable) e.preventDefault(); };
  for (const type of ["touchstart", "touchmove", "touchend", "touchcancel"])
    document.addEventListener(type, keep, {passive: false});
  for (const type of ["gesturestart", "contextmenu", "dblclick", "selectstart"])
    document.addEventListener(type, keep);

  // Browsers hold sound back until a gesture; the first one wakes it, the first tap also asks for
  // the full screen (and portrait) where the browser allows it.
  let firstTap = true;
  function onGesture(e) {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    if (!firstTap || e.type !== "touchend") return;
    firstTap = false;
    const page = document.documentElement;
    if (page.requestFullscreen && !document.fullscreenElement)
      page.requestFullscreen({navigationUI: "hide"}).then(() => {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("portrait");
      }).catch(() => {});
  }
  for (const type of ["touchend", "mousedown", "keydown"])
    window.addEventListener(type, onGesture, {capture: true, passive: true});

  // The browser's back button is the device's back key; the page stays where it is.
  history.replaceState({recess: "root"}, "");
  history.pushState({recess: "game"}, "");
  window.addEventListener("popstate", () => {
    history.pushState({recess: "game"}, "");
    if (Module._recess_web_back) Module._recess_web_back();
  });

  // A hidden page is the app in the background (a match pauses).
  document.addEventListener("visibilitychange", () => {
    if (Module._recess_web_visible) Module._recess_web_visible(document.hidden ? 0 : 1);
  });

  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("recess: no offline copy: " + e));
    });
  }
})();
