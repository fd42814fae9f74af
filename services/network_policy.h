// When the game may reach beyond this machine. The only traffic the game makes itself is the
// cross-promotion picture; everything else it calls a service (analytics, remote values, ads)
// is local. Nothing leaves the machine:
//   - with --offline or the preference "PP_offline" = 1 (the local services keep working);
//   - while the consent window waits for its answer (a device in the listed countries that has
//     not accepted yet);
//   - in a headless run (tests, tools, bug reports), except to a loopback address that the run
//     names itself, so that a run stays a pure function of its seed and script.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace network_policy {

/// Preference key: 1 keeps the game off the network (as --offline does); 0 or absent allows it.
inline constexpr const char* kPrefOffline = "PP_offline";

enum class Verdict {
  kAllowed,
  kOffline,          // --offline or PP_offline
  kAwaitingConsent,  // ask again once the consent window has been answered
  kHeadless,         // a headless run reaches loopback addresses only
};

/// May the game fetch `url` now? Main thread.
Verdict ForAddress(engine::Engine& engine, std::string_view url);

/// True when `url` is http(s) to 127.0.0.0/8, [::1] or localhost.
bool IsLoopbackAddress(std::string_view url);

/// "offline", "waiting for the consent window", "headless run" ("" for kAllowed).
const char* Describe(Verdict verdict);

}  // namespace network_policy
