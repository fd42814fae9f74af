/*
 * Loads, saves and presents the two players' profiles, held as one preference entry per field.
 * Names pass through CleanName both when stored and when loaded, while the colour and animal
 * indices are stored as given and put back in range by Load. The label and art helpers work on a
 * loaded profile and fall back by player number when no name or animal was picked.
 */
#include "session/players.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/prefs/prefs.h"
#include "localisation/text_codes.h"
#include "session/game_manager.h"

namespace players {

namespace {

std::string Key(int player, const char* what) {
  return "player" + std::to_string(player) + "_" + what;
}

int DefaultColor(int player) {
  return player == 2 ? 1 : 0;
}

/// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string NameKey(int player) {
  return Key(player, "name");
}
std::string ColorKey(int player) {
  return Key(player, "color");
}
std::string AnimalKey(int player) {
  return Key(player, "animal");
}

Profile Load(const engine::Prefs& prefs, int player) {
  Profile p;
  p.name = CleanName(prefs.GetString(NameKey(player), ""));
  p.color = prefs.GetInt(ColorKey(player), DefaultColor(player));
  if (p.color < 0 || p.color >= static_cast<int>(kColors.size())) p.color = DefaultColor(player);
  p.animal = prefs.GetInt(AnimalKey(player), -1);
  if (p.animal < -1 || p.animal >= static_cast<int>(kAnimals.size())) p.animal = -1;
  return p;
}

void Store(engine::Prefs& prefs, int player, const Profile& profile) {
  prefs.SetString(NameKey(player), CleanName(profile.name));
  prefs.SetInt(ColorKey(player), profile.color);
  prefs.SetInt(AnimalKey(player), profile.animal);
  prefs.Save();
}

// Walks the input one UTF-8 sequence at a time and counts characters, not bytes. A rejected
// character only marks a pending space, written once another kept character arrives, so "
// Ana--Leo!" becomes "Ana Leo".
std::string CleanName(std::string_view raw) {
  std::string out;
  size_t chars = 0;
  bool pendingSpace = false;
  for (size_t i = 0; i < raw.size() && chars < kMaxNameLength;) {
    const auto lead = static_cast<unsigned char>(raw[i]);
    size_t len = SequenceLength(lead);
    // A sequence cut off by the end of the input ends the name here; the check below would
    // otherwise read past the end.
    if (i + len > raw.size()) break;
    bool keep = false;
    if (len == 1) {
      keep = std::isalnum(lead) != 0;
    } else {
      // Any well-formed multi-byte character is a letter of some script.
      keep = lead >= 0xC2 && lead <= 0xF4 &&
             std::all_of(raw.begin() + static_cast<long>(i) + 1,
                         raw.begin() + static_cast<long>(i + len),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
      // Only the lead byte is skipped, so a valid character inside the rejected span is still
      // found.
      if (!keep) len = 1;
    }
    if (keep) {
      // The space needs room for itself and the character after it, so at nine characters it is
      // dropped.
      if (pendingSpace && !out.empty() && chars + 1 < kMaxNameLength) {
        out += ' ';
        ++chars;
      }
      pendingSpace = false;
      out.append(raw.substr(i, len));
      ++chars;
    } else {
      pendingSpace = true;
    }
    i += len;
  }
  return out;
}

std::string ShortName(std::string_view name, size_t maxChars) {
  // Byte offsets of each character's start.
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size(); i += SequenceLength(static_cast<unsigned char>(name[i])))
    starts.push_back(i);
  if (starts.size() <= maxChars) return std::string(name);
  // Zero must leave here, because the index below would wrap around.
  if (maxChars == 0) return "";
  // With maxChars 7, "Maria Jose" is cut to "Maria ", loses its trailing space and becomes
  // "Maria…".
  std::string out(name.substr(0, starts[maxChars - 1]));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\xE2\x80\xA6";  // …
}

std::string DisplayName(const Profile& profile, int player, bool cpu) {
  // Checked before the name, so a profile stored for that seat does not show in place of the CPU.
  if (cpu) {
    return GameManager::Instance ? GameManager::Instance->sTraduccion(text_codes::kMenuCpu) : "CPU";
  }
  if (!profile.name.empty()) return profile.name;
  const char* code = player == 2 ? text_codes::kMenuPlayer2 : text_codes::kMenuPlayer1;
  if (GameManager::Instance) return GameManager::Instance->sTraduccion(code);
  return player == 2 ? "Player 2" : "Player 1";
}

engine::Color ColorOf(const Profile& profile) {
  // The upper bound is the last index of kColors and has to change with that array's size.
  return kColors[static_cast<size_t>(std::clamp(profile.color, 0, 5))];
}

std::string ArtOf(const Profile& profile, int player) {
  if (profile.animal >= 0 && profile.animal < static_cast<int>(kAnimals.size()))
    return std::string("animal_") + kAnimals[static_cast<size_t>(profile.animal)];
  return player == 2 ? "runner_red" : "runner_blue";
}

}  // namespace players
