/*
 * Runs ImageFetcher against a loopback HTTP server and checks what arrives: decoded pixels, or one
 * specific error, or nothing after a cancel. Pictures are made in memory, served by path, and
 * fetched in the background; a test waits for the fetcher to go idle and then calls Poll, which is
 * where results and callbacks are delivered. A table covers single downloads, and separate tests
 * cover pixel layout, cancelling, dropped handles, destruction and fetching from a callback. The
 * server is declared before the fetcher in these tests, so it outlives the transfers.
 */
#include <nlohmann/json.hpp>

#include "engine/net/image_fetcher.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event_log.h"
#include "tests/engine/net/loopback_server.h"

namespace {

using engine::FetchError;
using engine::ImageFetcher;
using engine::ImageFetchResult;
using engine::ImageFetchSettings;
using engine::ImageRequest;
using recess_test::LoopbackServer;
using recess_test::Redirect;
using recess_test::Reply;
using recess_test::Respond;

// ---- fixtures: small pictures made with SDL_image ----------------------------------------------

// A `w`×`h` picture whose pixel (x, y) is (x*40, y*40, 200, 255), saved as PNG or JPEG.
std::string MakePicture(int w, int h, bool png) {
  // Returns an empty string if the surface cannot be made or saving fails. Colour values wrap at
  // 256, so x = 7 gives 280 - 256 = 24; that matters only for pictures wider or taller than 7
  // pixels.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond w * 4 bytes.
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      uint8_t px[4] = {static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 40), 200, 255};
      std::memcpy(row + x * 4, px, 4);
    }
  }
  std::vector<char> buffer(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 after `rw` tells SDL_image not to close the stream, so that its position can still be
  // read below as the encoded size.
  const int rc = png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, 90);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(size));
}

// Overwrites `width` bytes at `at` with `value`, highest byte first, as PNG and JPEG store
// numbers: 60000 in two bytes becomes ea 60. The string is not extended, so the range must already
// exist.
void PutBe(std::string& bytes, size_t at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xff);
}

// The PNG with its header claiming another size (the checksum goes stale, which is the point:
// the size check must come before any decoding).
std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
  // In a PNG, 8 signature bytes, a 4-byte chunk length and the 4-byte IHDR type come before the
  // width at 16 and the height at 20. The input needs at least 24 bytes.
  PutBe(png, 16, w, 4);
  PutBe(png, 20, h, 4);
  return png;
}

// Finds the first baseline (c0) or progressive (c2) frame header and rewrites its size. After the
// two marker bytes come a 2-byte length and a 1-byte precision, which puts the height at i + 5 and
// the width at i + 7. The loop starts past the opening marker and stops early enough for the last
// write at i + 8 to stay inside. Without such a header the picture comes back unchanged.
std::string WithJpegSize(std::string jpeg, uint32_t w, uint32_t h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    const auto m = static_cast<uint8_t>(jpeg[i + 1]);
    if (static_cast<uint8_t>(jpeg[i]) == 0xff && (m == 0xc0 || m == 0xc2)) {
      PutBe(jpeg, i + 5, h, 2);
      PutBe(jpeg, i + 7, w, 2);
      break;
    }
  }
  return jpeg;
}

// Collects what a fetcher writes to its event log.
struct Events {
  Events() {
    log.echoErrors = false;
    // The observer keeps a pointer to this object, so an Events must stay where it was built while
    // its log is in use.
    log.AddObserver([this](const engine::Json& e) {
      if (e["kind"] == "error") errors.push_back(e["text"]);
    });
  }
  engine::EventLog log;
  std::vector<std::string> errors;
};

// Limits small enough for the routes below to break quickly: 256 KB against a declared 900000
// bytes, 8 KB of headers against a 20 KB filler, and 200 bytes a second against a trickle of about
// 5. The valid pictures, 64 pixels wide at most, fit well inside.
ImageFetchSettings TestSettings() {
  ImageFetchSettings s;
  s.http.maxBytes = 256 * 1024;
  s.http.maxHeaderBytes = 8 * 1024;
  s.http.maxRedirects = 3;
  s.http.connectTimeoutMs = 5000;
  s.http.timeoutMs = 2000;
  s.http.lowSpeedBytesPerSecond = 200;
  s.http.lowSpeedSeconds = 1;
  s.maxWidth = 256;
  s.maxHeight = 256;
  return s;
}

// A loopback port that refuses connections for as long as this lives: bound, so no one else
// takes it, but not listening.
class RefusingPort {
 public:
  // The port is left at 0, so bind picks a free one and getsockname reads back which it was.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ok.png"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// ---- one download per row ----------------------------------------------------------------------

struct Case {
  const char* name;
  /// A path on the loopback server ("/ok.png"), "refused" for a port that refuses connections,
  /// or else a whole address.
  std::string target;
  // kNone means the download must succeed.
  FetchError want;
  // The size is compared only for rows that succeed; the others leave it at 0.
  int width = 0;
  int height = 0;
  /// True when the address must be refused before any request reaches the server.
  bool noRequest = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class FetchCaseTest : public ::testing::TestWithParam<Case> {
 protected:
  static LoopbackServer::Routes Routes() {
    const std::string png = MakePicture(3, 2, true);
    // Large enough that half of the file still holds the whole header, so the truncated copy
    // passes the size check and fails in decoding.
    const std::string bigPng = MakePicture(64, 64, true);
    const std::string jpeg = MakePicture(8, 8, false);
    const std::string hugeHeader = "X-Filler: " + std::string(20 * 1024, 'a') + "\r\n";
    // A path missing here, such as "/missing", gets the server's 404. "/fake.png" keeps the first
    // 24 bytes, signature through height, so its claimed 3 by 2 size is acceptable and only the
    // decoder can reject it. "/declared-big" sends headers and no body, so the declared length
    // alone has to trigger the error. "/text" is labelled image/png, which shows that the content
    // type is not taken as proof.
    return {
        {"/ok.png", Respond(200, png, "image/png")},
        {"/ok.jpg", Respond(200, jpeg, "image/jpeg")},
        {"/redirect", Redirect("/ok.png")},
        {"/error", Respond(500, "broken", "text/plain")},
        {"/declared-big",
         {Reply::Kind::kHold, "HTTP/1.1 200 OK\r\nContent-Length: 900000\r\n\r\n"}},
        {"/endless", {Reply::Kind::kEndless, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}},
        {"/header-flood", Respond(200, png, "image/png", hugeHeader)},
        {"/text", Respond(200, "<html>not a picture</html>", "image/png")},
        {"/fake.png", Respond(200, png.substr(0, 24) + std::string(200, '\x42'), "image/png")},
        {"/truncated.png", Respond(200, bigPng.substr(0, bigPng.size() / 2), "image/png")},
        {"/huge.png", Respond(200, WithPngSize(png, 100000, 100000), "image/png")},
        {"/zero.png", Respond(200, WithPngSize(png, 0, 2), "image/png")},
        {"/huge.jpg", Respond(200, WithJpegSize(jpeg, 60000, 8), "image/jpeg")},
        {"/loop", Redirect("/loop")},
        {"/to-file", Redirect("file:///etc/passwd")},
        {"/to-ftp", Redirect("ftp://127.0.0.1/ok.png")},
        {"/silent", {Reply::Kind::kHold, ""}},
        {"/trickle", {Reply::Kind::kTrickle, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"}},
    };
  }
};

TEST_P(FetchCaseTest, DeliversTheExpectedOutcomeOnce) {
  const Case& c = GetParam();
  LoopbackServer server(Routes());
  ASSERT_NE(server.port(), 0);
  Events events;
  ImageFetcher fetcher(events.log, TestSettings());

  std::string url = c.target;
  // Lives to the end of the test, so the port stays reserved while the fetch runs.
  RefusingPort refusing;
  if (url.starts_with('/')) url = server.Url(url);
  if (url == "refused") url = refusing.Url();
  int calls = 0;
  std::optional<ImageFetchResult> seen;
  // The handle must be kept until Poll, because dropping it would cancel the callback.
  ImageRequest request = fetcher.Fetch(url, [&](const ImageFetchResult& r) {
    ++calls;
    seen = r;
  });

  // Idle means the transfer has ended, not that its result was handed over: the first Poll
  // delivers one result and the second finds none left.
  ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(30)));
  EXPECT_EQ(calls, 0) << "results must wait for Poll, on the main thread";
  EXPECT_EQ(fetcher.Poll(), 1);
  EXPECT_EQ(fetcher.Poll(), 0);
  ASSERT_EQ(calls, 1);
  ASSERT_TRUE(request.done());
  const ImageFetchResult& r = request.result();
  EXPECT_EQ(r.error, c.want) << engine::FetchErrorName(r.error) << ": " << r.message;
  EXPECT_EQ(r.url, url);
  // `seen` was filled by the single callback asserted above, so the callback and the handle must
  // agree.
  EXPECT_EQ(seen->error, r.error);

  if (c.want == FetchError::kNone) {
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(r.image.width, c.width);
    EXPECT_EQ(r.image.height, c.height);
    // Four bytes a pixel with no row padding: 3 by 2 gives 24.
    EXPECT_EQ(r.image.rgba.size(), static_cast<size_t>(c.width * c.height * 4));
    EXPECT_TRUE(events.errors.empty());
  } else {
    EXPECT_FALSE(r.message.empty());
    EXPECT_TRUE(r.image.rgba.empty());
    // A failure is logged exactly once, under the name of its error.
    ASSERT_EQ(events.errors.size(), 1u);
    EXPECT_NE(events.errors[0].find(engine::FetchErrorName(c.want)), std::string::npos)
        << events.errors[0];
  }
  if (c.noRequest) {
    EXPECT_EQ(server.requests(), 0);
  }
}

// Redirects to file and ftp addresses leave noRequest unset, since the first request does reach
// the server and only the next hop is refused.
const Case kCases[] = {
    {"Png", "/ok.png", FetchError::kNone, 3, 2},
    {"Jpeg", "/ok.jpg", FetchError::kNone, 8, 8},
    {"RedirectToPng", "/redirect", FetchError::kNone, 3, 2},
    {"NotFound", "/missing", FetchError::kHttpStatus},
    {"ServerError", "/error", FetchError::kHttpStatus},
    {"DeclaredLengthOverCap", "/declared-big", FetchError::kTooLarge},
    {"BodyWithoutLengthOverCap", "/endless", FetchError::kTooLarge},
    {"HeadersOverCap", "/header-flood", FetchError::kTooLarge},
    {"TextServedAsPng", "/text", FetchError::kDecode},
    {"PngSignatureThenGarbage", "/fake.png", FetchError::kDecode},
    {"TruncatedPng", "/truncated.png", FetchError::kDecode},
    {"PngDeclaringHugeSize", "/huge.png", FetchError::kImageSize},
    {"PngDeclaringZeroWidth", "/zero.png", FetchError::kImageSize},
    {"JpegDeclaringHugeSize", "/huge.jpg", FetchError::kImageSize},
    {"RedirectLoop", "/loop", FetchError::kTooManyRedirects},
    {"RedirectToFile", "/to-file", FetchError::kRefusedUrl},
    {"RedirectToFtp", "/to-ftp", FetchError::kRefusedUrl},
    {"FileScheme", "file:///etc/passwd", FetchError::kRefusedUrl, 0, 0, true},
    {"JavascriptScheme", "javascript:alert(1)", FetchError::kRefusedUrl, 0, 0, true},
    {"DataScheme", "data:image/png;base64,iVBORw0KGgo=", FetchError::kRefusedUrl, 0, 0, true},
    {"EmptyAddress", "", FetchError::kRefusedUrl, 0, 0, true},
    {"NoHost", "http:///ok.png", FetchError::kRefusedUrl, 0, 0, true},
    {"ServerNeverAnswers", "/silent", FetchError::kTimeout},
    {"ServerTrickles", "/trickle", FetchError::kTimeout},
    {"NothingListening", "refused", FetchError::kNetwork},
};

INSTANTIATE_TEST_SUITE_P(Downloads, FetchCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) {
                           // GoogleTest allows only letters, digits and underscores here and
                           // requires unique names, which the rows must respect.
                           return std::string(p.param.name);
                         });

TEST(ImageFetcherTest, PngPixelsArriveAsRgbaRowsFromTheTop) {
  LoopbackServer server({{"/ok.png", Respond(200, MakePicture(3, 2, true), "image/png")}});
  Events events;
  ImageFetcher fetcher(events.log, TestSettings());
  ImageRequest request = fetcher.Fetch(server.Url("/ok.png"));
  ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(30)));
  fetcher.Poll();
  ASSERT_TRUE(request.done());
  const engine::DecodedImage& image = request.result().image;
  ASSERT_EQ(image.rgba.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20 and must read 80, 40, 200, 255. Exact
      // comparison works because PNG is lossless.
      const uint8_t* px = &image.rgba[static_cast<size_t>((y * 3 + x) * 4)];
      EXPECT_EQ(px[0], x * 40);
      EXPECT_EQ(px[1], y * 40);
      EXPECT_EQ(px[2], 200);
      EXPECT_EQ(px[3], 255);
    }
  }
}

// ---- cancelling --------------------------------------------------------------------------------

// Long limits, so that only cancelling can end the hanging transfers below.
ImageFetchSettings PatientSettings() {
  // Both limits become two minutes, well past the 20-second waits in the tests that use them.
  ImageFetchSettings s = TestSettings();
  s.http.timeoutMs = 120000;
  s.http.lowSpeedSeconds = 120;
  return s;
}

TEST(ImageFetcherTest, CancelStopsARunningTransferAndDeliversNothing) {
  LoopbackServer server({{"/silent", {Reply::Kind::kHold, ""}}});
  Events events;
  ImageFetcher fetcher(events.log, PatientSettings());
  bool called = false;
  ImageRequest request =
      fetcher.Fetch(server.Url("/silent"), [&](const ImageFetchResult&) { called = true; });
  // Waiting for the request first makes sure that the cancel meets a transfer already in progress,
  // not one still queued.
  ASSERT_TRUE(server.WaitFor([&] { return server.requests() == 1; }));

  request.Cancel();
  EXPECT_FALSE(request.valid());
  ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(20)));
  // The server counts a close only when the client ends the connection, so this shows that the
  // transfer was really dropped and not just ignored.
  EXPECT_TRUE(server.WaitFor([&] { return server.clientCloses() == 1; }))
      << "the connection was left open";
  EXPECT_EQ(fetcher.Poll(), 0);
  EXPECT_FALSE(called);
  EXPECT_TRUE(events.errors.empty());
}

TEST(ImageFetcherTest, DroppingTheHandleOfAFinishedFetchSkipsItsCallback) {
  LoopbackServer server({{"/ok.png", Respond(200, MakePicture(3, 2, true), "image/png")}});
  Events events;
  ImageFetcher fetcher(events.log, TestSettings());
  bool called = false;
  {
    ImageRequest request =
        fetcher.Fetch(server.Url("/ok.png"), [&](const ImageFetchResult&) { called = true; });
    // The fetch finishes while the handle is alive, leaving a result ready for Poll; the closing
    // brace then drops the handle before Poll runs.
    ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(30)));
  }
  EXPECT_EQ(fetcher.Poll(), 0);
  EXPECT_FALSE(called);
}

TEST(ImageFetcherTest, DestroyingTheFetcherStopsRunningAndQueuedTransfers) {
  LoopbackServer server({{"/silent", {Reply::Kind::kHold, ""}}});
  Events events;
  int called = 0;
  // Both handles are declared outside the block so that they outlive the fetcher; its destructor,
  // not a dropped handle, must end the transfers.
  ImageRequest running;
  ImageRequest queued;
  {
    ImageFetchSettings settings = PatientSettings();
    // With one worker, the hanging first fetch keeps the second in the queue.
    settings.workers = 1;
    ImageFetcher fetcher(events.log, settings);
    running = fetcher.Fetch(server.Url("/silent"), [&](const ImageFetchResult&) { ++called; });
    queued = fetcher.Fetch(server.Url("/silent"), [&](const ImageFetchResult&) { ++called; });
    ASSERT_TRUE(server.WaitFor([&] { return server.requests() == 1; }));
  }
  EXPECT_TRUE(server.WaitFor([&] { return server.clientCloses() == 1; }))
      << "the connection was left open";
  EXPECT_EQ(server.requests(), 1) << "the queued fetch must never start";
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(running.done());
  EXPECT_FALSE(queued.done());
}

TEST(ImageFetcherTest, ACallbackMayStartTheNextFetch) {
  LoopbackServer server({{"/ok.png", Respond(200, MakePicture(3, 2, true), "image/png")}});
  Events events;
  ImageFetcher fetcher(events.log, TestSettings());
  // Declared ahead of the callback that assigns it, and kept alive so that the second fetch is not
  // dropped.
  ImageRequest second;
  ImageRequest first = fetcher.Fetch(server.Url("/ok.png"), [&](const ImageFetchResult&) {
    second = fetcher.Fetch(server.Url("/ok.png"));
  });
  ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(30)));
  // Fetch is called from inside this Poll, which must cope with new work arriving during delivery
  // and still count one result. The second fetch has no callback but is counted by its own Poll
  // below.
  EXPECT_EQ(fetcher.Poll(), 1);
  ASSERT_TRUE(second.valid());
  ASSERT_TRUE(fetcher.WaitUntilIdle(std::chrono::seconds(30)));
  EXPECT_EQ(fetcher.Poll(), 1);
  EXPECT_TRUE(second.done());
  EXPECT_TRUE(second.result().ok());
}

}  // namespace
