/*
 * Loads the text asset through the engine when the component wakes and builds the lookup table
 * from it, passing what is wrong with the asset on to the engine's log and error events.
 */
#include "localisation/game_texts_container.h"

#include "engine/assets/assets.h"
#include "engine/engine.h"

void GameTextsContainer::Awake() {
  texts_ = BuildTable(engine(), engine().assets().LoadText(kTextAssetName));
}

Texts::Texts GameTextsContainer::BuildTable(engine::Engine& engine,
                                            const std::optional<std::string>& assetText) {
  if (!assetText) {
    // The asset loader has already written the `error` event naming the asset and its path.
    engine.Log(std::string("Texts: no '") + kTextAssetName +
               "' table; every text shows its fall-back");
    return Texts::Texts();
  }
  Texts::Texts table(*assetText);
  for (const std::string& problem : table.problems()) engine.ReportError(problem);
  // problems() is capped while problemCount() is not: 53 problems give 50 listed events and one
  // saying 3 more.
  if (table.problemCount() > table.problems().size()) {
    engine.ReportError("Texts: " + std::to_string(table.problemCount() - table.problems().size()) +
                       " more problems in the asset not listed");
  }
  return table;
}
