// When the game may reach beyond this machine.
#include "services/network_policy.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/prefs/prefs.h"

namespace {

using network_policy::Verdict;

TEST(NetworkPolicy, LoopbackAddressesAreTheOnlyOnesAHeadlessRunReaches) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/a.png", true},
      {"https://127.0.0.1/a.png", true},
      {"http://127.1.2.3/a.png", true},
      {"http://localhost:99/x", true},
      {"HTTP://LocalHost/x", true},
      {"http://[::1]:8080/x", true},
      {"http://user@127.0.0.1/x", true},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@example.com/x", false},
      {"http://128.0.0.1/x", false},
      {"http://127.0.0.256/x", false},
      {"http://localhost.example.com/x", false},
      {"https://storage.googleapis.com/x.png", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& [url, loopback] : cases)
    EXPECT_EQ(network_policy::IsLoopbackAddress(url), loopback) << url;
}

TEST(NetworkPolicy, OfflineThenConsentThenHeadlessDecide) {
  struct Case {
    bool headless;
    bool offline;
    // PP_offline=1 gives kOffline even though the engine's own offline setting is false.
    const char* prefs;  // "" none
    const char* country;
    const char* url;
    Verdict expected;
  };
  const char* web = "https://example.com/a.png";
  const char* local = "http://127.0.0.1:9/a.png";
  // A loopback address lifts the headless limit alone: with headless set, local is allowed for US,
  // yet gives kOffline when offline and kAwaitingConsent for FR. An empty country does not wait
  // for consent.
  const Case cases[] = {
      {false, false, "", "US", web, Verdict::kAllowed},
      {true, false, "", "US", web, Verdict::kHeadless},
      {true, false, "", "US", local, Verdict::kAllowed},
      {false, true, "", "US", web, Verdict::kOffline},
      {true, true, "", "US", local, Verdict::kOffline},
      {false, false, "PP_offline=1", "US", web, Verdict::kOffline},
      {false, false, "PP_offline=0", "US", web, Verdict::kAllowed},
      {false, false, "", "DE", web, Verdict::kAwaitingConsent},
      {true, false, "", "FR", local, Verdict::kAwaitingConsent},
      {false, false, "GDPR_SHOWN=1", "DE", web, Verdict::kAllowed},
      {false, false, "", "", web, Verdict::kAllowed},
  };
  for (const Case& c : cases) {
    // Rows share the same two addresses, so the trace adds the other inputs to tell them apart.
    SCOPED_TRACE(std::string(c.url) + " headless=" + std::to_string(c.headless) +
                 " offline=" + std::to_string(c.offline) + " " + c.prefs + " " + c.country);
    engine::Engine e(engine::EngineSettings{
        .headless = c.headless, .offline = c.offline, .localeCountry = std::string(c.country)});
    // Skipped when the text is empty; otherwise the override must be in place before the verdict
    // is asked for.
    if (*c.prefs) e.prefs().ApplyOverride(c.prefs);
    EXPECT_EQ(network_policy::ForAddress(e, c.url), c.expected);
  }
}

}  // namespace
