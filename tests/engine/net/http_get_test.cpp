/*
 * Checks which addresses the HTTP download code accepts, and that a refused address or an already
 * cancelled token ends HttpGet with the matching error. RefuseUrl is tested on its own through a
 * table, while the HttpGet tests first require InitNetwork to succeed.
 */
#include "engine/net/http_get.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UrlCase {
  const char* url;
  bool allowHttp;
  bool allowed;
};

TEST(RefuseUrlTest, OnlyWellFormedHttpAndHttpsAddressesPass) {
  // Well formed apart from its length of 20 + 3000 characters. It must outlive the table, which
  // keeps a bare pointer from c_str().
  const std::string tooLong = "https://example.com/" + std::string(3000, 'a');
  const UrlCase cases[] = {
      {"https://example.com/promo.png", true, true},
      {"HTTPS://Example.com/promo.png", true, true},
      {"http://example.com:8080/a.png?x=1", true, true},
      {"http://example.com/a.png", false, false},
      {"https://example.com/a.png", false, true},
      {"file:///etc/passwd", true, false},
      {"javascript:alert(1)", true, false},
      {"JavaScript:alert(1)", true, false},
      {"data:image/png;base64,AAAA", true, false},
      {"ftp://example.com/a.png", true, false},
      {"example.com/a.png", true, false},
      {"//example.com/a.png", true, false},
      {"", true, false},
      {"https://", true, false},
      {"http:///a.png", true, false},
      {"https://exa mple.com/\n", true, false},
      {"https://example.com/\r\nHost: evil", true, false},
      {tooLong.c_str(), true, false},
  };
  for (const UrlCase& c : cases) {
    engine::HttpGetSettings settings;
    settings.allowHttp = c.allowHttp;
    // An empty answer means the address is allowed; otherwise the text gives the reason.
    const std::string why = engine::RefuseUrl(c.url, settings);
    EXPECT_EQ(why.empty(), c.allowed) << "'" << std::string(c.url).substr(0, 60) << "': " << why;
  }
}

TEST(HttpGetTest, ARefusedAddressNeverReachesTheNetwork) {
  ASSERT_TRUE(engine::InitNetwork());
  engine::HttpCancelToken cancel;
  const engine::HttpGetResult r = engine::HttpGet("file:///etc/passwd", {}, cancel);
  EXPECT_EQ(r.error, engine::FetchError::kRefusedUrl);
  // Status 0 stands for no HTTP response at all.
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.body.empty());
  EXPECT_NE(r.message.find("file"), std::string::npos) << r.message;
}

TEST(HttpGetTest, AnAlreadyCancelledTokenFailsAtOnce) {
  ASSERT_TRUE(engine::InitNetwork());
  engine::HttpCancelToken cancel;
  // Cancelled before the call, so the result does not depend on timing or on reaching the host.
  cancel.Cancel();
  EXPECT_EQ(engine::HttpGet("https://example.com/a.png", {}, cancel).error,
            engine::FetchError::kCancelled);
}

}  // namespace
