/*
 * Checks that layer names match exactly, case included, that unknown names give -1, and that masks
 * combine one bit per known layer.
 */
#include <gtest/gtest.h>

#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"

namespace {

using namespace engine;

TEST(LayerMask, NamesOfTheBuiltInLayers) {
  struct Row {
    const char* name;
    int layer;
  };
  for (Row r : {Row{"Default", layers::kDefault}, Row{"Ignore Raycast", layers::kIgnoreRaycast},
                Row{"UI", layers::kUI}, Row{"Water", 4}, Row{"default", -1}, Row{"", -1},
                Row{"Player", -1}}) {
    EXPECT_EQ(LayerMask::NameToLayer(r.name), r.layer) << r.name;
  }
  EXPECT_EQ(LayerMask::GetMask({"Default"}), 1u);
  // The unknown name adds no bit, and layer 0 gives the value 1.
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI", "nonsense"}), 1u | (1u << layers::kUI));
  EXPECT_EQ(LayerMask::GetMask({}), 0u);
}

}  // namespace
