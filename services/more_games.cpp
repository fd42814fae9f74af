// Placeholder more-games button: the menu's look without the remote picture and link.
#include "services/more_games.h"

#include "localisation/text_codes.h"
#include "session/ui_style.h"

engine::Button* BuildMoreGamesButton(engine::Engine& e, engine::GameObject& parent,
                                     const engine::RectSettings& rect, const std::string& id) {
  return style::CodeButton(e, parent, id, rect, text_codes::kMenuMoreGames, style::kPurple,
                           nullptr);
}
