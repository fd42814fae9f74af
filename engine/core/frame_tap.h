// A frame tap sits between the frame loop and the engine: it sees what each loop turn brings
// (its real time and input) and decides which frames the engine runs for it. The game uses it to
// keep a match's input and to play a match again from it: frames recorded earlier are run in
// place of the live ones, several at once where nobody sees them, or none to hold the picture.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

/// One frame to run: how long it lasted (real seconds) and its input.
struct TapFrame {
  double realSeconds = 0.0;
  std::vector<InputEvent> events;
  /// Nobody sees or hears this frame (a fast-forward): the engine starts no sound for it.
  bool unseen = false;
};

class FrameTap {
 public:
  virtual ~FrameTap() = default;
  /// Called by Engine::RunFrame with the loop turn's real time and input; fills `frames` (empty
  /// on entry) with the frames to run now, in order. None leaves the engine as it is (the
  /// window shows the last picture again).
  virtual void Plan(double realSeconds, const std::vector<InputEvent>& live,
                    std::vector<TapFrame>& frames) = 0;
  /// Called when a scene is about to be built: the old scene is gone, the new one not made yet.
  virtual void BeforeSceneBuild(const std::string& name) = 0;
};

}  // namespace engine
