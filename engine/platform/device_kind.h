// What kind of device the game runs on, as far as its controls are concerned.
#pragma once

namespace engine {

/// True when fingers are the device's main pointer and it has no fine one (a phone or a tablet
/// in the browser). A desktop always has a keyboard: false there.
bool TouchFirstDevice();

}  // namespace engine
