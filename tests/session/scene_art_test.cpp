// The colour text the games' SVG pictures are written with.
#include "session/scene_art.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(SceneArtHex, WritesEachChannelAsTwoUpperCaseDigits) {
  const struct {
    Color colour;
    const char* text;
  } cases[] = {
      {Color::Hex(0x3A86FF), "#3A86FF"},
      {Color::Hex(0xFF4D6D), "#FF4D6D"},
      {Color::Hex(0x000000), "#000000"},
      {Color::Hex(0xFFFFFF), "#FFFFFF"},
      {Color::Hex(0x0A0B0C), "#0A0B0C"},
      // Alpha is not part of the text; SVG takes opacity as its own attribute.
      {Color::Hex(0x11223380, true), "#112233"},
      // Between two steps a channel goes to the nearer one.
      {Color{0.5f, 0.2f, 0.998f, 1.0f}, "#8033FE"},
  };
  for (const auto& c : cases) EXPECT_EQ(match_kit::Hex(c.colour), c.text) << c.text;
}

}  // namespace
