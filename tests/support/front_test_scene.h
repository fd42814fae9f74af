// The scene of tests/support/front_test_scene.cpp.
#pragma once

class Ctrl_Settings;

namespace testing_support {

inline constexpr const char* kFrontTestScene = "FrontTestScene";
/// The settings panel of the last FrontTestScene built (its object starts hidden, so a search
/// for active components would not find it).
inline Ctrl_Settings* frontTestSettings = nullptr;

}  // namespace testing_support
