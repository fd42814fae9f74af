// Scripts that drive the game without a person (see the README's "Automation" section).
// One command a line; blank lines and lines starting with '#' are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class Engine;
class PadHub;

struct ScriptCommand {
  enum class Op {
    kWait,
    kFrames,
    kClick,
    kSlider,
    kTouch,
    kMouse,
    kKey,
    kFocus,
    kScreenshot,
    kDump,
    kQuit,
    kPadAttach,
    kPadDetach,
    kPadButton,
    kPadPress,
    kPadAxis
  };
  Op op = Op::kQuit;
  int line = 0;              // 1-based line in the file
  std::string id;            // click/slider id, screenshot name, key name
  std::string action;        // touch/mouse: down|move|up; focus: lost|gained
  double number = 0.0;       // wait seconds, frame count, slider value
  int64_t finger = 0;        // touch: finger id; pad commands: the pad's number
  int button = 0;            // pad button / pad axis (PadButton / PadAxis)
  float x = 0.0f, y = 0.0f;  // window fractions
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

/// Longest `frames` count, longest `wait` (as long as the longest `frames` headless) and largest
/// |finger| id a script may give.
inline constexpr int64_t kMaxFrames = 1'000'000'000;
inline constexpr double kMaxWaitSeconds = static_cast<double>(kMaxFrames) / 60.0;
inline constexpr int64_t kMaxFinger = 1'000'000'000'000'000;
/// Largest script file read.
inline constexpr size_t kMaxScriptBytes = size_t{16} << 20;

/// `word` as an error message repeats it: control bytes as \xNN, at most 200 bytes, "..." after
/// a cut.
std::string ShownScriptWord(std::string_view word);

/// Parses a script. On a malformed line returns nullopt and sets `error` to "FILE:LINE: message".
std::optional<Script> ParseScript(const std::string& text, const std::string& fileName,
                                  std::string& error);
/// Reads and parses FILE; an unreadable file is an error too.
std::optional<Script> LoadScript(const std::string& path, std::string& error);

/// Runs a script against an engine, one frame at a time:
///   runner.BeforeFrame(events); engine.RunFrame(dt, events); runner.AfterFrame();
/// Raw input commands (touch, mouse, key, focus) go into the next frame; consecutive ones share
/// that frame. `click` takes two frames (down, up); `wait` and `frames` take their frames;
/// `screenshot`, `dump` and `slider` act between frames.
class ScriptRunner {
 public:
  /// Saves the current frame as a PNG at the given path; returns false on failure.
  using ScreenshotFn = std::function<bool(const std::string& path)>;

  /// `pads`: where `pad` commands plug in their virtual pads (the backend's hub, so that its
  /// window loop and the script share one set of devices); null = a headless hub of the runner's
  /// own, started by the first `pad attach`.
  ScriptRunner(Engine& engine, Script script, std::string screenshotDir, ScreenshotFn screenshot,
               PadHub* pads = nullptr);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void BeforeFrame(std::vector<InputEvent>& events);
  void AfterFrame();
  /// Every command has run (or `quit` was reached).
  bool finished() const { return finished_; }
  /// A command failed at run time (unknown id); `error()` says "FILE:LINE: message".
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// Finger id used by `click` taps (kept clear of real and scripted fingers).
  static constexpr int64_t kClickFinger = 9001;

 private:
  void Fail(const ScriptCommand& c, const std::string& message);
  bool Execute(const ScriptCommand& c, std::vector<InputEvent>& events);  // true = frame used
  void RunCommands(std::vector<InputEvent>& events);
  PadHub& pads();

  Engine& engine_;
  Script script_;
  std::string screenshotDir_;
  ScreenshotFn screenshot_;
  size_t next_ = 0;
  long framesLeft_ = 0;
  double realUntil_ = -1.0;
  std::vector<InputEvent> nextFrameEvents_;  // key releases and click lifts
  enum class ClickPhase { kNone, kDown, kUp } clickPhase_ = ClickPhase::kNone;
  std::string clickId_;
  bool clickSeen_ = false;
  int observer_ = 0;
  PadHub* pads_ = nullptr;
  std::unique_ptr<PadHub> ownPads_;
  struct PadRelease {
    int number;
    int button;
  };
  std::vector<PadRelease> padReleases_;  // `pad press` lifts, applied at the next frame
  bool finished_ = false;
  std::string error_;
};

}  // namespace engine
