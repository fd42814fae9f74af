/*
 * Turns script text into a list of checked commands, then plays the list into a running engine as
 * input events and direct calls. Parsing finishes before anything runs, and one bad line rejects
 * the whole script, so the runner relies on the argument counts, ranges and key names checked
 * there. The runner is called around each engine frame: before it, to add queued releases and run
 * commands until one has to wait; after it, to settle whether a click landed. Remaining waits, the
 * click phase and queued lifts carry over between frames, so the two calls must stay paired and in
 * order.
 */
#include "engine/automation/script.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/backend/pads.h"
#include "engine/engine.h"
#include "engine/platform/file_io.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Any run of whitespace separates words and there is no quoting, so an id containing a space
// cannot be written. A blank line gives an empty list, which ParseScript skips.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Only finite numbers: nan and inf would pass every range check below and then convert to an
// integer with undefined results.
bool ToNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // `end` must have reached the terminator, so trailing text such as "5s" is refused. `out` has
  // been written even when this returns false.
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

// A whole number written as one: an optional '-' and decimal digits only ("0x1", "+1", "1e3"
// and "1.0" are not), within [min, max].
bool ToWhole(const std::string& s, int64_t min, int64_t max, int64_t& out) {
  // Index of the first digit: 1 after a minus sign, else 0.
  const size_t digits = !s.empty() && s.front() == '-' ? 1 : 0;
  // A lone "-" has no digits. The limit of 18 digits keeps std::stoll from throwing, since every
  // 18-digit number fits in 64 bits (the largest has 19 digits).
  if (s.size() == digits || s.size() - digits > 18) return false;
  for (size_t i = digits; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  out = std::stoll(s);
  return out >= min && out <= max;
}

// Longest stretch of an outside word (an id, a command) an error message repeats.
constexpr size_t kShownBytes = 200;

}  // namespace

std::string ShownScriptWord(std::string_view word) {
  // The cut comes before the escaping, so the limit counts bytes of the word itself; the result
  // can be longer once control bytes are written as \xNN.
  std::string shown = PrintableText(word.substr(0, kShownBytes));
  if (word.size() > kShownBytes) shown += "...";
  return shown;
}

namespace {

// Both ends are allowed, and `out` is left alone on failure.
bool ToFraction(const std::string& s, float& out) {
  double v = 0;
  if (!ToNumber(s, v) || v < 0.0 || v > 1.0) return false;
  out = static_cast<float>(v);
  return true;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& fileName,
                                  std::string& error) {
  Script script{fileName, {}};
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Returns nullopt so that a branch can write `return fail(...)`. It reads lineNo by reference
  // and so names the line being parsed at the time of the call.
  auto fail = [&](const std::string& msg) {
    error = ShownScriptWord(fileName) + ":" + std::to_string(lineNo) + ": " + msg;
    return std::nullopt;
  };
  using Op = ScriptCommand::Op;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is not a command.
    if (lineNo == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.erase(0, 3);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> w = SplitWords(raw);
    // Only a '#' that begins the first word makes a comment. In "dump # note" the extra words
    // count as arguments, and the line is refused.
    if (w.empty() || w[0][0] == '#') continue;
    ScriptCommand c;
    c.line = lineNo;
    const std::string& cmd = w[0];
    auto argc = w.size() - 1;
    auto want = [&](size_t n) { return argc == n; };
    if (cmd == "wait") {
      if (!want(1) || !ToNumber(w[1], c.number) || c.number < 0 || c.number > kMaxWaitSeconds)
        return fail("usage: wait SECONDS (from 0 to " +
                    std::to_string(static_cast<long>(kMaxWaitSeconds)) + ")");
      c.op = Op::kWait;
    } else if (cmd == "frames") {
      int64_t frames = 0;
      if (!want(1) || !ToWhole(w[1], 0, kMaxFrames, frames))
        return fail("usage: frames N (a whole number from 0 to " + std::to_string(kMaxFrames) +
                    ")");
      c.number = static_cast<double>(frames);
      c.op = Op::kFrames;
    } else if (cmd == "click") {
      if (!want(1)) return fail("usage: click ID");
      c.op = Op::kClick;
      c.id = w[1];
    } else if (cmd == "slider") {
      // Slider values are integers.
      if (!want(2) || !ToNumber(w[2], c.number) ||
          !(c.number >= std::numeric_limits<int>::min() &&
            c.number <= std::numeric_limits<int>::max()))
        return fail("usage: slider ID VALUE (a number within the range of an integer)");
      // The range check is what makes the later cast to int defined. A fraction passes it: 2.7 is
      // accepted here and cut to 2 when the command runs.
      c.op = Op::kSlider;
      c.id = w[1];
    } else if (cmd == "touch") {
      if (!want(4) || (w[1] != "down" && w[1] != "move" && w[1] != "up") ||
          !ToWhole(w[2], -kMaxFinger, kMaxFinger, c.finger) || !ToFraction(w[3], c.x) ||
          !ToFraction(w[4], c.y))
        return fail("usage: touch down|move|up FINGER X Y (X and Y from 0 to 1)");
      c.op = Op::kTouch;
      c.action = w[1];
    } else if (cmd == "mouse") {
      if (!want(3) || (w[1] != "down" && w[1] != "move" && w[1] != "up") ||
          !ToFraction(w[2], c.x) || !ToFraction(w[3], c.y))
        return fail("usage: mouse down|move|up X Y (X and Y from 0 to 1)");
      c.op = Op::kMouse;
      c.action = w[1];
    } else if (cmd == "key") {
      // Refusing unknown names here means Execute can look the key up again without checking the
      // result.
      if (!want(1) || KeyFromName(w[1]) == Key::kUnknown)
        return fail("usage: key back (or another key name)");
      c.op = Op::kKey;
      c.id = w[1];
    } else if (cmd == "focus") {
      if (!want(1) || (w[1] != "lost" && w[1] != "gained")) return fail("usage: focus lost|gained");
      c.op = Op::kFocus;
      c.action = w[1];
    } else if (cmd == "pad") {
      constexpr const char* kUsage =
          "usage: pad attach|detach N, pad press N BUTTON, pad button N BUTTON down|up, "
          "pad axis N AXIS VALUE (N from 1 to 8)";
      // The count is tested first because w[1] and w[2] exist only with two arguments or more. The
      // pad's number is kept in `finger`.
      if (argc < 2 || !ToWhole(w[2], 1, 8, c.finger)) return fail(kUsage);
      const std::string& sub = w[1];
      if (sub == "attach" || sub == "detach") {
        if (!want(2)) return fail(kUsage);
        c.op = sub == "attach" ? Op::kPadAttach : Op::kPadDetach;
      } else if (sub == "press" || sub == "button") {
        if (!want(sub == "press" ? 3 : 4)) return fail(kUsage);
        // The argument count has to be checked before w[3] is read. kCount is the lookup's "no
        // such name" answer, not a button.
        const PadButton b = PadButtonFromName(w[3]);
        if (b == PadButton::kCount) return fail("unknown pad button '" + w[3] + "'");
        c.button = static_cast<int>(b);
        if (sub == "press") {
          c.op = Op::kPadPress;
        } else {
          if (w[4] != "down" && w[4] != "up") return fail(kUsage);
          c.op = Op::kPadButton;
          c.action = w[4];
        }
      } else if (sub == "axis") {
        if (!want(4) || !ToNumber(w[4], c.number) || c.number < -1.0 || c.number > 1.0)
          return fail("usage: pad axis N AXIS VALUE (VALUE from -1 to 1; triggers from 0 to 1)");
        const PadAxis a = PadAxisFromName(w[3]);
        if (a == PadAxis::kCount) return fail("unknown pad axis '" + w[3] + "'");
        c.op = Op::kPadAxis;
        c.button = static_cast<int>(a);
      } else {
        return fail(kUsage);
      }
    } else if (cmd == "screenshot") {
      // The name is later joined to the screenshot folder, so a slash in it would put the picture
      // in some other folder.
      if (!want(1) || w[1].find('/') != std::string::npos || w[1] == "." || w[1] == "..")
        return fail("usage: screenshot NAME (a file name without a folder)");
      c.op = Op::kScreenshot;
      c.id = w[1];
    } else if (cmd == "dump") {
      if (!want(0)) return fail("usage: dump");
      c.op = Op::kDump;
    } else if (cmd == "quit") {
      if (!want(0)) return fail("usage: quit");
      c.op = Op::kQuit;
    } else {
      return fail("unknown command '" + ShownScriptWord(cmd) + "'");
    }
    // Each branch that gets here must have set c.op: a fresh command defaults to kQuit, so a
    // forgotten one would end the run.
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string& error) {
  // A folder or a pipe is refused (a folder would otherwise read as an empty script).
  FileReadResult file = ReadWholeFile(path, kMaxScriptBytes);
  if (file.status != FileReadResult::Status::kOk) {
    error = ShownScriptWord(path) + ":0: cannot read the script (" +
            (file.status == FileReadResult::Status::kMissing ? std::string("no such file")
                                                             : file.error) +
            ")";
    return std::nullopt;
  }
  return ParseScript(file.contents, path, error);
}

ScriptRunner::ScriptRunner(Engine& engine, Script script, std::string screenshotDir,
                           ScreenshotFn screenshot, PadHub* pads)
    : engine_(engine),
      script_(std::move(script)),
      screenshotDir_(std::move(screenshotDir)),
      screenshot_(std::move(screenshot)),
      pads_(pads) {
  // The callback captures `this`, so the destructor has to remove it, and the engine must outlive
  // the runner. Only a taken click on the awaited id counts, and only while a scripted click is
  // under way.
  observer_ = engine_.events().AddObserver([this](const Json& e) {
    if (clickPhase_ != ClickPhase::kNone && e.value("kind", "") == "click" &&
        e.value("id", "") == clickId_ && e.value("taken", false))
      clickSeen_ = true;
  });
}

ScriptRunner::~ScriptRunner() {
  engine_.events().RemoveObserver(observer_);
}

// Setting finished_ is what stops the loop in RunCommands; Execute itself returns false after a
// failure just as after a success.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& message) {
  error_ = ShownScriptWord(script_.file) + ":" + std::to_string(c.line) + ": " + message;
  finished_ = true;
}

PadHub& ScriptRunner::pads() {
  // Created on first use, so a script without pad commands leaves pads_ null and BeforeFrame has
  // nothing to collect.
  if (!pads_) {
    ownPads_ = std::make_unique<PadHub>(true);
    pads_ = ownPads_.get();
  }
  return *pads_;
}

void ScriptRunner::BeforeFrame(std::vector<InputEvent>& events) {
  // Last frame's releases go in ahead of new commands, so a key pressed again now is lifted first.
  // Both queues are emptied before RunCommands, which refills them for the next frame; clearing
  // them afterwards would lose those lifts.
  events.insert(events.end(), nextFrameEvents_.begin(), nextFrameEvents_.end());
  nextFrameEvents_.clear();
  for (const PadRelease& r : padReleases_)
    pads().SetVirtualButton(r.number, static_cast<PadButton>(r.button), false);
  padReleases_.clear();
  RunCommands(events);
  // What the pad commands did comes back from the devices in this same frame.
  if (pads_) pads_->Collect(events);
}

void ScriptRunner::RunCommands(std::vector<InputEvent>& events) {
  // The touch-up was already added by BeforeFrame. Moving to kUp tells AfterFrame that this frame
  // decides the click, and returning keeps other commands out of it.
  if (clickPhase_ == ClickPhase::kDown) {
    // The lift half of a click: it owns this frame.
    clickPhase_ = ClickPhase::kUp;
    return;
  }
  while (!finished_) {
    // The current frame counts. After `frames 3` this returns on three calls, leaving 2, 1 and 0,
    // and the next command runs on the fourth; `frames 0` does not wait.
    if (framesLeft_ > 0) {
      --framesLeft_;
      return;
    }
    if (realUntil_ >= 0.0) {
      // The small margin keeps rounding in the clock from costing an extra frame: a wait of 0.5
      // begun at 2.0 ends at 2.4999995 as well as at 2.5.
      if (engine_.time().realtimeSinceStartup() + 1e-6 < realUntil_) return;
      realUntil_ = -1.0;
    }
    // Tested after the waits, so a `wait` or `frames` on the last line still takes its time before
    // the script counts as finished.
    if (next_ >= script_.commands.size()) {
      finished_ = true;
      return;
    }
    // The position moves on before the command runs, so a command that uses up the frame is not
    // repeated in the next one.
    const ScriptCommand& c = script_.commands[next_++];
    if (Execute(c, events)) return;
  }
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::vector<InputEvent>& events) {
  using Op = ScriptCommand::Op;
  using T = InputEvent::Type;
  UISystem& ui = engine_.ui();
  switch (c.op) {
    case Op::kWait:
      // Counted from the moment the command is reached, not from the end of an earlier wait.
      realUntil_ = engine_.time().realtimeSinceStartup() + c.number;
      return false;
    case Op::kFrames:
      framesLeft_ = static_cast<long>(c.number);
      return false;
    case Op::kClick: {
      // An id the UI does not know is a mistake in the script and ends it. A known button that is
      // absent or not clickable is only logged as a click not taken, and the script goes on.
      if (!ui.IsKnownId(c.id)) {
        Fail(c, "unknown button id '" + ShownScriptWord(c.id) + "'");
        return false;
      }
      Button* button = ui.FindButton(c.id);
      if (!button || !ui.IsClickable(*button)) {
        engine_.events().Click(c.id, false);
        return false;
      }
      // The centre is measured once and used for both halves, so the lift lands where the press
      // did even if the button moves in between.
      Vec2 f = engine_.screen().ScreenToWindowFraction(ui.ScreenCenter(*button));
      events.push_back({.type = T::kTouchDown, .finger = kClickFinger, .x = f.x, .y = f.y});
      nextFrameEvents_.push_back({.type = T::kTouchUp, .finger = kClickFinger, .x = f.x, .y = f.y});
      clickPhase_ = ClickPhase::kDown;
      clickId_ = c.id;
      clickSeen_ = false;
      return true;
    }
    case Op::kSlider: {
      if (!ui.IsKnownId(c.id)) {
        Fail(c, "unknown slider id '" + ShownScriptWord(c.id) + "'");
        return false;
      }
      if (Slider* s = ui.FindSlider(c.id))
        s->SetValue(static_cast<int>(c.number), true);
      else
        engine_.ReportError(script_.file + ":" + std::to_string(c.line) + ": slider '" +
                            ShownScriptWord(c.id) + "' is not in this scene");
      return false;
    }
    case Op::kTouch: {
      // Parsing let through only down, move and up, so what remains here is a move.
      T t = c.action == "down" ? T::kTouchDown : c.action == "up" ? T::kTouchUp : T::kTouchMove;
      events.push_back({.type = t, .finger = c.finger, .x = c.x, .y = c.y});
      return false;
    }
    case Op::kMouse: {
      T t = c.action == "down" ? T::kMouseDown : c.action == "up" ? T::kMouseUp : T::kMouseMove;
      events.push_back({.type = t, .x = c.x, .y = c.y});
      return false;
    }
    case Op::kKey:
      // Down and up go into separate frames, so the engine sees the key held for one frame.
      events.push_back({.type = T::kKeyDown, .key = KeyFromName(c.id)});
      nextFrameEvents_.push_back({.type = T::kKeyUp, .key = KeyFromName(c.id)});
      return false;
    case Op::kFocus:
      events.push_back({.type = c.action == "lost" ? T::kFocusLost : T::kFocusGained});
      return false;
    case Op::kPadAttach: {
      std::string why;
      if (!pads().AttachVirtual(static_cast<int>(c.finger), why)) Fail(c, why);
      return false;
    }
    case Op::kPadDetach:
      if (!pads().DetachVirtual(static_cast<int>(c.finger)))
        Fail(c, "pad " + std::to_string(c.finger) + " is not attached");
      return false;
    case Op::kPadButton:
    case Op::kPadPress:
    case Op::kPadAxis: {
      const int number = static_cast<int>(c.finger);
      // Pressing or moving something on a pad that is not attached ends the script, as detaching
      // it would.
      if (!pads().VirtualAttached(number)) {
        Fail(c, "pad " + std::to_string(number) + " is not attached");
        return false;
      }
      if (c.op == Op::kPadAxis) {
        pads().SetVirtualAxis(number, static_cast<PadAxis>(c.button), static_cast<float>(c.number));
      } else {
        pads().SetVirtualButton(number, static_cast<PadButton>(c.button),
                                c.op == Op::kPadPress || c.action == "down");
        // BeforeFrame lifts the button at the start of the next frame, ahead of that frame's
        // commands.
        if (c.op == Op::kPadPress) padReleases_.push_back({number, c.button});
      }
      return false;
    }
    case Op::kScreenshot: {
      std::string path =
          screenshotDir_.empty() ? c.id + ".png" : screenshotDir_ + "/" + c.id + ".png";
      // Commands run before the engine's frame, so the picture shows the state the previous frame
      // left. After `key back`, a `frames 1` is needed before the effect can be seen; the same
      // goes for `dump`. A failure is reported without stopping the script.
      if (!screenshot_ || !screenshot_(path)) engine_.ReportError("screenshot failed: " + path);
      return false;
    }
    case Op::kDump:
      engine_.events().Emit("ui", {{"widgets", ui.Dump()}});
      return false;
    case Op::kQuit:
      // Ends the loop in RunCommands, so commands after `quit` do not run.
      finished_ = true;
      engine_.RequestQuit();
      return false;
  }
  return false;
}

void ScriptRunner::AfterFrame() {
  // In the press frame the phase is still kDown, so the verdict waits for the frame that carried
  // the lift.
  if (clickPhase_ != ClickPhase::kUp) return;
  // The tap went down and up on the button's centre; if something else took it (a panel on top,
  // a button that moved), the button did not take the tap.
  if (!clickSeen_) engine_.events().Click(clickId_, false);
  // From here the observer ignores clicks again until the script makes another one.
  clickPhase_ = ClickPhase::kNone;
}

}  // namespace engine
