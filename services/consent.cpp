/*
 * Linear search of the country list; an empty code matches no entry.
 */
#include "services/consent.h"

#include <algorithm>

namespace consent {

bool IsEuCountry(std::string_view country) {
  return std::find(kCountries.begin(), kCountries.end(), country) != kCountries.end();
}

}  // namespace consent
