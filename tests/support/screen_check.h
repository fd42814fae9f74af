// Looking at rendered frames from tests: how varied a frame is (a finished screen has many
// colours, a blank or letterbox-only one very few), and saving it for a person to look at.
#pragma once

#include <cstddef>
#include <string>

namespace engine {
class Engine;
}

namespace testing_support {

/// Distinct colours (4 bits a channel) on a 12-pixel grid of a 540×960 render of the frame.
size_t ColourVariety(engine::Engine& e);

/// With RECESS_SCREENSHOT_DIR set, writes the frame there as NAME.png.
void Shot(engine::Engine& e, const std::string& name);

}  // namespace testing_support
