/*
 * Turns SDL controller events into engine input events, and lets a script drive virtual joysticks
 * through the same route. Collect hands over the events held in pending_, then drains SDL's queue
 * through Translate, which passes on input only from pads listed in open_. Attaching a virtual pad
 * starts SDL's controller subsystem when needed and opens the device at once; setting its buttons
 * or axes changes the joystick's state, which returns as ordinary controller events when a later
 * Collect pumps SDL. Instance ids identify pads throughout, because device indexes shift as pads
 * come and go.
 */
#include "engine/backend/pads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Our button and axis lists follow SDL's order, so a checked cast converts them.
static_assert(static_cast<int>(PadButton::kDpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::kStart) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadAxis::kRightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

// The negative side reaches one step further than the positive: -32768 / 32767 is just below -1,
// so the clamp brings it back to -1.
float AxisFromSdl(Sint16 v) {
  return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

// Clamping comes before scaling so that the result fits 16 bits: 0.5 gives 16384, and -1 gives
// -32767.
Sint16 AxisToSdl(float v) {
  return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// A virtual joystick's raw trigger runs over the whole axis range (released at the bottom); the
// controller layer turns that into 0..32767.
Sint16 TriggerToSdl(float v) {
  // Released (0) gives -32768 and fully pressed (1) gives 32767; half way lands at -1, next to the
  // middle of the range.
  return static_cast<Sint16>(std::lround(-32768.0 + std::clamp(v, 0.0f, 1.0f) * 65535.0));
}

bool IsTrigger(PadAxis a) {
  return a == PadAxis::kLeftTrigger || a == PadAxis::kRightTrigger;
}

}  // namespace

PadHub::PadHub(bool virtualOnly) : virtualOnly_(virtualOnly) {}

// Controllers are closed before their virtual joysticks are detached, and the subsystem is left
// last. A hub that never started has nothing to undo.
PadHub::~PadHub() {
  if (!started_) return;
  std::vector<InputEvent> ignored;
  while (!open_.empty()) CloseDevice(open_.back().id, ignored);
  for (const auto& [number, v] : virtual_) {
    // The index is looked up afresh by instance id, since each detach can renumber the remaining
    // devices.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == v.id) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
  }
  virtual_.clear();
  // The range spans both raw joystick and controller events, so leftovers of these pads do not
  // stay in the queue.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool PadHub::Start(std::string& error) {
  if (started_) return true;
  // A headless run answers to its script, never to Ctrl-C turned into a quit event.
  if (virtualOnly_) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start game controllers: ") + SDL_GetError();
    return false;
  }
  // Set only after SDL has started, so a failed start can be tried again and the destructor quits
  // only what was begun.
  started_ = true;
  // What an earlier hub left in the queue is not ours.
  if (virtualOnly_) SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
  return true;
}

// Appends kPadAdded only when the controller really opens; a vanished index, a pad already open or
// a device SDL cannot open as a controller adds nothing.
void PadHub::OpenDevice(int deviceIndex, std::vector<InputEvent>& out) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0) return;
  if (std::any_of(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; })) return;
  // A virtual-only hub ignores real controllers plugged into the machine, so that they cannot
  // disturb a scripted run.
  if (virtualOnly_ && !std::any_of(virtual_.begin(), virtual_.end(),
                                   [&](const auto& v) { return v.second.id == id; }))
    return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  open_.push_back({controller, id});
  out.push_back({.type = InputEvent::Type::kPadAdded, .pad = id});
}

// An id that is not open is ignored, so a removal event arriving after DetachVirtual does not
// report the same pad twice.
void PadHub::CloseDevice(int id, std::vector<InputEvent>& out) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
  if (it == open_.end()) return;
  SDL_GameControllerClose(it->controller);
  open_.erase(it);
  out.push_back({.type = InputEvent::Type::kPadRemoved, .pad = id});
}

void PadHub::Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
  using T = InputEvent::Type;
  auto isOpen = [&](SDL_JoystickID id) {
    return std::any_of(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
  };
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here SDL's `which` is a device index, while in the removal, button and axis events it is
      // an instance id.
      OpenDevice(ev.cdevice.which, out);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseDevice(ev.cdevice.which, out);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The range check keeps the cast below valid: a button SDL numbers at or past kCount is
      // dropped.
      if (!isOpen(ev.cbutton.which) || ev.cbutton.button >= static_cast<int>(PadButton::kCount))
        break;
      out.push_back(
          {.type = ev.type == SDL_CONTROLLERBUTTONDOWN ? T::kPadButtonDown : T::kPadButtonUp,
           .pad = ev.cbutton.which,
           .button = static_cast<PadButton>(ev.cbutton.button)});
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (!isOpen(ev.caxis.which) || ev.caxis.axis >= static_cast<int>(PadAxis::kCount)) break;
      out.push_back({.type = T::kPadAxis,
                     .pad = ev.caxis.which,
                     .axis = static_cast<PadAxis>(ev.caxis.axis),
                     .value = AxisFromSdl(ev.caxis.value)});
      break;
    default:
      break;
  }
}

void PadHub::Collect(std::vector<InputEvent>& out) {
  if (!started_) return;
  // Held events go first, so a virtual pad's kPadAdded comes before any press read from SDL's
  // queue.
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
  SDL_PumpEvents();
  std::array<SDL_Event, 32> batch{};
  for (;;) {
    // Takes only controller events, leaving keyboard, window and other events queued. With 70
    // waiting, the calls return 32, 32, 6 and then 0, which ends the loop.
    const int n = SDL_PeepEvents(batch.data(), static_cast<int>(batch.size()), SDL_GETEVENT,
                                 SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
    if (n <= 0) break;
    for (int i = 0; i < n; ++i) Translate(batch[static_cast<size_t>(i)], out);
  }
  // The raw joystick events behind them are of no use to us.
  SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

bool PadHub::AttachVirtual(int number, std::string& error) {
  if (virtual_.count(number)) {
    error = "pad " + std::to_string(number) + " is already attached";
    return false;
  }
  if (!Start(error)) return false;
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const std::string name = "Virtual pad " + std::to_string(number);
  desc.name = name.c_str();
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    error = std::string("cannot attach a virtual pad: ") + SDL_GetError();
    return false;
  }
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  // Recorded before OpenDevice, which in a virtual-only hub refuses any id missing from this map.
  // The joystick stays null until the controller is open.
  virtual_[number] = {index, id, nullptr};
  // Opened at once, so that the same frame may already press its buttons; the device-added
  // event SDL queues for it finds it open and is dropped.
  std::vector<InputEvent> added;
  OpenDevice(index, added);
  auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.id == id; });
  if (it == open_.end()) {
    // SDL's error text is read before the detach, which could replace it; the map entry then goes
    // too, so the number can be used again.
    error = std::string("cannot open the virtual pad: ") + SDL_GetError();
    virtual_.erase(number);
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  // This pointer is borrowed from the open controller and lasts only as long as that stays open.
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(it->controller);
  virtual_[number].joystick = joystick;
  // Triggers start released.
  for (PadAxis a : {PadAxis::kLeftTrigger, PadAxis::kRightTrigger})
    SDL_JoystickSetVirtualAxis(joystick, static_cast<int>(a), TriggerToSdl(0.0f));
  // There is no output list here, so the kPadAdded event waits for the next Collect.
  pending_.insert(pending_.end(), added.begin(), added.end());
  return true;
}

bool PadHub::DetachVirtual(int number) {
  auto v = virtual_.find(number);
  if (v == virtual_.end()) return false;
  // Closing first queues kPadRemoved in pending_ for the next Collect. The map entry is erased
  // last because the search below still needs its id.
  CloseDevice(v->second.id, pending_);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == v->second.id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
  virtual_.erase(v);
  return true;
}

bool PadHub::SetVirtualButton(int number, PadButton button, bool down) {
  auto v = virtual_.find(number);
  if (v == virtual_.end() || !v->second.joystick) return false;
  return SDL_JoystickSetVirtualButton(v->second.joystick, static_cast<int>(button), down ? 1 : 0) ==
         0;
}

bool PadHub::SetVirtualAxis(int number, PadAxis axis, float value) {
  auto v = virtual_.find(number);
  if (v == virtual_.end() || !v->second.joystick) return false;
  // The same value maps differently by axis: 0 rests a stick at 0 but a trigger at -32768.
  const Sint16 raw = IsTrigger(axis) ? TriggerToSdl(value) : AxisToSdl(value);
  return SDL_JoystickSetVirtualAxis(v->second.joystick, static_cast<int>(axis), raw) == 0;
}

}  // namespace engine
