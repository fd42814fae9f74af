// Game controllers through SDL's game-controller layer: real pads (hot-plugged at any time) and
// virtual ones that scripts and tests plug in, press and unplug without hardware. Pads become
// engine pad events (InputEvent kPadAdded ... kPadAxis); Input gives each its player slot.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/input_event.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

class PadHub {
 public:
  /// `virtualOnly`: only the hub's own virtual pads count (headless runs never read real
  /// hardware, so a run stays a pure function of its seed and script).
  explicit PadHub(bool virtualOnly);
  ~PadHub();
  PadHub(const PadHub&) = delete;
  PadHub& operator=(const PadHub&) = delete;

  /// Starts SDL's game-controller subsystem (once). False, with the reason in `error`, when it
  /// cannot start; the game then plays without pads.
  bool Start(std::string& error);
  bool started() const { return started_; }

  /// Turns one SDL event into pad events (nothing for any other event).
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  /// Takes the pad events waiting in SDL's queue (after virtual pads changed, or when no window
  /// loop polls the queue).
  void Collect(std::vector<InputEvent>& out);

  // ---- virtual pads, named by a number of the caller's choosing ------------------------------
  /// Plugs in virtual pad `number`; false with `error` when it is already in or SDL refuses.
  bool AttachVirtual(int number, std::string& error);
  /// Unplugs it; false when it is not in.
  bool DetachVirtual(int number);
  bool VirtualAttached(int number) const { return virtual_.count(number) != 0; }
  /// Sets a button or an axis (sticks -1..1, +y down; triggers 0..1); false when not attached.
  bool SetVirtualButton(int number, PadButton button, bool down);
  bool SetVirtualAxis(int number, PadAxis axis, float value);

 private:
  struct Open {
    _SDL_GameController* controller = nullptr;
    int id = 0;
  };
  void OpenDevice(int deviceIndex, std::vector<InputEvent>& out);
  void CloseDevice(int id, std::vector<InputEvent>& out);

  bool virtualOnly_;
  bool started_ = false;
  std::vector<Open> open_;
  struct Virtual {
    int deviceIndexAtAttach = -1;
    int id = 0;  // SDL joystick instance id
    _SDL_Joystick* joystick = nullptr;
  };
  std::map<int, Virtual> virtual_;
  std::vector<InputEvent> pending_;  // arrivals and departures of virtual pads, for Collect
};

}  // namespace engine
