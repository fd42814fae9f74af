// A window redraws only when its frame's fingerprint changes, so the fingerprint must change with
// anything that changes the pixels, and only then.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "render_fixture.h"

namespace engine::testing {
namespace {

/// What a case may change.
struct Scene {
  // Pointers into the fixture's scene, gathered here because the case functions stand outside the
  // fixture and cannot reach its protected members.
  Engine* e = nullptr;
  Camera* camera = nullptr;
  ShapeRenderer* shape = nullptr;
  Text* label = nullptr;
  Image* image = nullptr;
};

class Fingerprint : public RenderFixture {
 protected:
  void SetUp() override {
    scene.e = &e;
    scene.camera = AddCamera();
    scene.shape = AddShape(ShapeKind::kCircle, kRed);
    scene.shape->size = {2, 2};
    Canvas* canvas = CreateCanvas(e);
    scene.label =
        CreateLabel(e, "Label", canvas->gameObject(),
                    {.rect = RectSettings::At({0.5f, 0.5f}, {0, 0}, {600, 200}), .text = "Ready"});
    scene.image =
        CreateImage(e, "Box", canvas->gameObject(),
                    {.rect = RectSettings::At({0, 0}, {100, 100}, {200, 200}), .cornerRadius = 20});
    // Lets the new objects and the canvas go through one frame, so that the first print is taken
    // from a settled scene.
    e.RunFrame(1.0 / 60.0, {});
  }
  // Reads the current state only; after a change, run a frame first if the change has to pass
  // through an update.
  uint64_t Now() { return e.renderer().Fingerprint(target->sdl()); }

  Scene scene;
};

TEST_F(Fingerprint, StaysTheSameWhileNothingChangesAndDrawsNothing) {
  Render();
  const Color before = Pixel(45, 80);
  const uint64_t first = Now();
  for (int i = 0; i < 5; ++i) e.RunFrame(1.0 / 60.0, {});
  // The first check covers five idle frames, the second that taking a print does not alter the
  // next one.
  EXPECT_EQ(Now(), first);
  EXPECT_EQ(Now(), first);
  // Taking it paints nothing: the target still holds the last real frame.
  scene.camera->backgroundColor = kGreen;
  scene.shape->fillColor = kBlue;
  // The result is dropped on purpose. The colours were changed just before, so a print that
  // painted would leave them in the target.
  Now();
  EXPECT_TRUE(Near(Pixel(45, 80), before)) << Describe(Pixel(45, 80));
}

struct ChangeCase {
  const char* name;
  // Makes one change to the scene, after the first print and before the next frame.
  std::function<void(Scene&)> change;
};

// The base already is a gtest Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class FingerprintChange : public Fingerprint, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FingerprintChange, FollowsWhatThePixelsShow) {
  const uint64_t before = Now();
  GetParam().change(scene);
  e.RunFrame(1.0 / 60.0, {});
  EXPECT_NE(Now(), before);
}

// The moves are small on purpose: at 16 px per unit the camera shifts by 0.05 units, or 0.8 px,
// and even less than a pixel must count.
INSTANTIATE_TEST_SUITE_P(
    Changes, FingerprintChange,
    ::testing::Values(
        ChangeCase{"WorldObjectMoves",
                   [](Scene& f) { f.shape->transform().localPosition.x += 0.1f; }},
        ChangeCase{"WorldColour", [](Scene& f) { f.shape->fillColor = kBlue; }},
        ChangeCase{"CameraBackground", [](Scene& f) { f.camera->backgroundColor = kGreen; }},
        ChangeCase{"CameraMoves", [](Scene& f) { f.camera->transform().localPosition.y += 0.05f; }},
        ChangeCase{"LabelText", [](Scene& f) { f.label->text = "Steady"; }},
        ChangeCase{"LabelHidden", [](Scene& f) { f.label->gameObject().SetActive(false); }},
        ChangeCase{"ImageColour", [](Scene& f) { f.image->color = kYellow; }},
        ChangeCase{"Letterbox", [](Scene& f) { f.e->renderer().letterboxColor = kBlue; }}),
    [](const auto& p) { return std::string(p.param.name); });

// A slow decoration (an object with a redraw pace) is fingerprinted apart from the rest, so that a
// window can show it at its own pace while everything else is shown at once.
TEST_F(Fingerprint, ASlowDecorationChangesOnlyThePacedPart) {
  GameObject& box = scene.image->gameObject();
  // Set before the first print, so that the box is in the paced part of all three prints and only
  // its turn can tell them apart.
  box.redrawPace = 0.25;
  e.RunFrame(1.0 / 60.0, {});
  const RenderSystem::FramePrint before = e.renderer().FingerprintParts(target->sdl());
  EXPECT_DOUBLE_EQ(before.pace, 0.25);

  box.transform().Rotate(0.5f);
  e.RunFrame(1.0 / 60.0, {});
  const RenderSystem::FramePrint turned = e.renderer().FingerprintParts(target->sdl());
  // The turned box must leave the steady part alone, or a window would redraw at once for a mere
  // decoration.
  EXPECT_EQ(turned.steady, before.steady);
  EXPECT_NE(turned.paced, before.paced);

  // The reverse check: the label has no pace, so its text belongs to the steady part and must not
  // touch the paced one.
  scene.label->text = "Steady";
  e.RunFrame(1.0 / 60.0, {});
  const RenderSystem::FramePrint relabelled = e.renderer().FingerprintParts(target->sdl());
  EXPECT_NE(relabelled.steady, turned.steady);
  EXPECT_EQ(relabelled.paced, turned.paced);
}

TEST_F(Fingerprint, WithoutSlowDecorationsEverythingIsSteady) {
  const RenderSystem::FramePrint before = e.renderer().FingerprintParts(target->sdl());
  // An infinite pace means that nothing is paced, so no redraw is ever due for that part.
  EXPECT_TRUE(std::isinf(before.pace));
  scene.image->transform().Rotate(0.5f);
  e.RunFrame(1.0 / 60.0, {});
  const RenderSystem::FramePrint after = e.renderer().FingerprintParts(target->sdl());
  // The same turn that counted as paced for a box with a pace now shows up in the steady part.
  EXPECT_NE(after.steady, before.steady);
  EXPECT_EQ(after.paced, before.paced);
}

}  // namespace
}  // namespace engine::testing
