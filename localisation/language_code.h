// The languages of the game. The member names are the column names of the "Texts" asset and the
// values stored under the preference "PP_language", so they are spelled exactly and never renamed.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Texts {

enum class LanguageCode { EN = 0, ES = 1, FR = 2, PT = 3, RU = 4, DE = 5, IT = 6, ID = 7 };

/// Every member, in value order.
inline constexpr std::array<LanguageCode, 8> kAllLanguageCodes = {
    LanguageCode::EN, LanguageCode::ES, LanguageCode::FR, LanguageCode::PT,
    LanguageCode::RU, LanguageCode::DE, LanguageCode::IT, LanguageCode::ID};

/// The member name ("EN", "ES", ...); a static string. A value outside the members gives "EN".
constexpr std::string_view LanguageCodeName(LanguageCode code) {
  constexpr std::array<std::string_view, 8> kNames = {"EN", "ES", "FR", "PT",
                                                      "RU", "DE", "IT", "ID"};
  auto index = static_cast<size_t>(code);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

/// The member named exactly `name` (case-sensitive, no spaces), or nullopt.
constexpr std::optional<LanguageCode> ParseLanguageCode(std::string_view name) {
  for (LanguageCode code : kAllLanguageCodes) {
    if (LanguageCodeName(code) == name) return code;
  }
  return std::nullopt;
}

}  // namespace Texts
