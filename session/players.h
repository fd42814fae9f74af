// The two players of a party night: a name and a look (a colour and an animal) each, kept in the
// preference store. Until someone picks, player 1 is blue, player 2 red, and neither has a name
// or an animal: the screens then show "Player 1" / "Player 2" (or "CPU") and the runner art.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {
class Prefs;
}

namespace players {

/// Longest name, in characters (letters, digits and single spaces).
inline constexpr size_t kMaxNameLength = 10;

/// The colour presets; 0 is player 1's default blue, 1 player 2's default red.
inline constexpr std::array<engine::Color, 6> kColors = {
    engine::Color::Hex(0x3A86FF), engine::Color::Hex(0xFF4D6D), engine::Color::Hex(0x2EC4B6),
    engine::Color::Hex(0xFF9F1C), engine::Color::Hex(0x8338EC), engine::Color::Hex(0xF15BB5)};
/// The animal presets: art "animal_<name>" under assets/art/.
inline constexpr std::array<const char*, 6> kAnimals = {"cat",  "dog", "frog",
                                                        "bear", "fox", "panda"};
/// Names offered with one tap.
inline constexpr std::array<const char*, 8> kNamePresets = {"Ana", "Leo", "Mia", "Max",
                                                            "Zoe", "Sam", "Kai", "Lou"};

struct Profile {
  /// Empty until someone names the player.
  std::string name;
  /// Index into kColors.
  int color = 0;
  /// Index into kAnimals; -1 = no animal picked (the runner art shows).
  int animal = -1;
};

/// Preference keys of `player` (1 or 2): "player1_name", "player1_color", "player1_animal".
std::string NameKey(int player);
std::string ColorKey(int player);
std::string AnimalKey(int player);

/// The stored profile of `player` (1 or 2), with out-of-range values read as the defaults.
Profile Load(const engine::Prefs& prefs, int player);
/// Stores and saves at once.
void Store(engine::Prefs& prefs, int player, const Profile& profile);

/// `raw` cleaned into a name: letters (any script) and digits kept, runs of other characters
/// made one space, trimmed, cut to kMaxNameLength characters.
std::string CleanName(std::string_view raw);
/// `name` cut for a small tag: at most `maxChars` characters; a longer name keeps its first
/// `maxChars` - 1 and ends in "…". Counts characters, not bytes (names may be in any script).
std::string ShortName(std::string_view name, size_t maxChars);
/// The name to show: the profile's, else the translated "Player 1" / "Player 2" / "CPU".
std::string DisplayName(const Profile& profile, int player, bool cpu);
engine::Color ColorOf(const Profile& profile);
/// Art name for the player's badge: "animal_<name>", else the runner of the default colour.
std::string ArtOf(const Profile& profile, int player);

}  // namespace players
