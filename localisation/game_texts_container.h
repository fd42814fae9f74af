// The holder of the text table on the session object: it loads the "Texts" asset once, when it is
// created, and keeps the table for the whole run.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "localisation/texts.h"

namespace engine {
class Engine;
}

class GameTextsContainer : public engine::Component {
 public:
  /// Name of the text asset that holds the table.
  static constexpr const char* kTextAssetName = "Texts";

  /// The table built when the component was created; read-only, lives as long as the component.
  Texts::Texts texts_;

  /// Loads the asset "Texts" through the engine's assets and builds `texts_`.
  void Awake() override;

  /// Builds a table from `assetText` (nullopt = the asset could not be loaded, which the loader
  /// has reported) and reports every problem of the asset as one `error` event on `engine`,
  /// naming the asset line ("Texts line 7: ..."). Never fails: the game always starts, and a
  /// missing or malformed asset gives a table whose lookups fall back (see texts.h).
  static Texts::Texts BuildTable(engine::Engine& engine,
                                 const std::optional<std::string>& assetText);
};
