// The consent rule without its window: which devices are asked, and the preference that records
// the answer. The window itself is frontend/consent_window.h; the network policy reads the rule
// to hold downloads back until the answer is given.
#pragma once

#include <array>
#include <string_view>

namespace consent {

/// Preference key: 1 once consent is settled (accepted, or the device is outside kCountries).
inline constexpr const char* kPrefShown = "GDPR_SHOWN";
/// The countries whose users are asked, ISO 3166 codes, matched exactly (case-sensitive).
inline constexpr std::array<std::string_view, 27> kCountries = {
    "AT", "BE", "BG", "HR", "CY", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT",
    "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};

/// Whether `country` is one of kCountries, compared exactly ("es" is not "ES").
bool IsEuCountry(std::string_view country);

}  // namespace consent
