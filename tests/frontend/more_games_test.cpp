// The remotely configured more-games button: it loads once the analytics service is ready,
// downloads its picture from a loopback server without holding up the frames, shows a
// placeholder when the picture cannot be had, and opens the configured link.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <cstring>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/net/loopback_server.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/front_fixture.h"
#include "services/ads/admob_ads_manager.h"
#include "services/fake_services.h"

using recess_test::LoopbackServer;
using recess_test::Reply;
using recess_test::Respond;
using testing_support::FrontTest;
using testing_support::RunFrames;
using testing_support::RunScript;

namespace {

// Boots the front scene with remote values that point the button's picture at an address the test
// picks, then judges the outcome from the sprite shown, the requests the server counted, the log
// and error lines and the links opened. The remote values go in before the boot; the fetch limits
// go in after it, once the button exists. Downloads take real time while frames are stepped by
// hand, so the tests alternate the two until the button reports itself done or a deadline passes.
// The last test builds a CrossPromoButton by hand and needs no server.
constexpr const char* kPromoLink =
    "https://play.google.com/store/apps/details?id=com.example.other";

// A `w`×`h` PNG whose pixel (x, y) is (x*4, y*4, 200, 255).
std::string MakePng(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return {};
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < w; ++x) {
      const uint8_t px[4] = {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 200, 255};
      std::memcpy(row + x * 4, px, 4);
    }
  }
  std::vector<char> buffer(1 << 20);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The last argument, 0, leaves the stream open, because its position after saving is still
  // needed: that is the length of the PNG inside the larger buffer.
  const int rc = IMG_SavePNG_RW(s, rw, 0);
  const auto size = SDL_RWtell(rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(size));
}

// Overwrites the width and height in a PNG's header and leaves the pixel data alone, so a tiny
// file claims a vast picture. The width starts at byte 16, after the 8-byte signature and the
// 4-byte length and 4-byte type of the IHDR chunk, and the height follows at byte 20. `png` must
// hold at least 24 bytes.
std::string WithPngSize(std::string png, uint32_t w, uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    // Big-endian, highest byte first: 100000 is 0x000186A0 and is written as 00 01 86 A0.
    png[16 + i] = static_cast<char>((w >> (8 * (3 - i))) & 0xff);
    png[20 + i] = static_cast<char>((h >> (8 * (3 - i))) & 0xff);
  }
  return png;
}

// A server has to exist before BootWithPicture, since its Url makes the address, and has to
// outlive the frames that download from it.
class MoreGamesTest : public FrontTest {
 protected:
  /// Points the remote picture at `address` and boots; the button gets test-sized limits.
  void BootWithPicture(const std::string& address) {
    WriteRemoteConfig(R"({"pinwick_cross_promo_img_android": ")" + address +
                      R"(", "pinwick_cross_promo_link_android": ")" + kPromoLink +
                      R"(", "cross_promo_img_2p": "two-players.png"})");
    Boot();
    // The fetch starts no sooner than the remote values are read, in the second frame after the
    // boot, so limits set here still apply to it.
    engine::ImageFetchSettings& limits = moreGames()->fetchSettings;
    // Above the 5000 bytes that /trickle declares, so size is not what ends that download, and far
    // below the 900000000 of /declared-huge.
    limits.http.maxBytes = 256 * 1024;
    // The timeout and the low-speed limit both lie well inside the 15 s deadline of
    // FramesUntilShown, so a download given up by either is seen as finished and not as a hang.
    limits.http.timeoutMs = 3000;
    limits.http.lowSpeedBytesPerSecond = 200;
    limits.http.lowSpeedSeconds = 1;
    limits.maxWidth = limits.maxHeight = 512;
  }

  /// Runs frames until the picture (or the placeholder) is shown, for at most 15 s of wall
  /// time. Returns the number of frames that ran while the download was under way.
  int FramesUntilShown() {
    // Passing the deadline is not reported here: the caller has to check pictureShown() itself. A
    // picture already shown gives 0 frames.
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!moreGames()->pictureShown() && std::chrono::steady_clock::now() < deadline) {
      RunFrames(*e, 1);
      ++frames;
      // Gives the transfer real time to move on; at 1 ms or more a pass, the 15 s hold at most
      // about 15000 frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
  }
};

// ---- downloads -------------------------------------------------------------------------------

struct DownloadCase {
  const char* name;
  const char* path;
  bool picture;  // the picture is shown (else the placeholder)
  bool slow;     // the server holds the download open for a while
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
  *os << c.name;
}

class MoreGamesDownload : public MoreGamesTest,
                          public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(MoreGamesDownload, ShowsThePictureOrAPlaceholderWhileFramesKeepRunning) {
  const std::string png = MakePng(60, 30);
  // /endless sends no Content-Length, so its size can be judged only by counting what arrives,
  // while /declared-huge can be refused from its header. /huge-picture.png is small as a file and
  // large only in its stated dimensions, so the byte limit does not catch it. A path in
  // DownloadCase must match a key here.
  LoopbackServer server({
      {"/good.png", Respond(200, png, "image/png")},
      {"/truncated.png", Respond(200, png.substr(0, png.size() / 2), "image/png")},
      {"/endless", {Reply::Kind::kEndless, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}},
      {"/declared-huge",
       {Reply::Kind::kHold, "HTTP/1.1 200 OK\r\nContent-Length: 900000000\r\n\r\n"}},
      {"/huge-picture.png", Respond(200, WithPngSize(png, 100000, 100000), "image/png")},
      {"/trickle", {Reply::Kind::kTrickle, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"}},
  });
  const DownloadCase& c = GetParam();
  BootWithPicture(server.Url(c.path));
  const int frames = FramesUntilShown();
  Ctrl_BotonRemoteConfigMoreGames* more = moreGames();
  ASSERT_TRUE(more->pictureShown()) << "the download never finished";
  EXPECT_FALSE(more->goLoading->activeSelf());
  EXPECT_EQ(more->usingPlaceholder(), !c.picture);
  EXPECT_EQ(more->goPlaceholder->activeSelf(), !c.picture);
  EXPECT_EQ(more->img->color.a, 1.0f);
  if (c.picture) {
    ASSERT_TRUE(more->img->sprite && more->img->sprite->valid);
    EXPECT_EQ(more->img->sprite->naturalSize.x, 60.0f);
    EXPECT_EQ(more->img->sprite->naturalSize.y, 30.0f);
    EXPECT_FLOAT_EQ(more->img->aspectRatio, 2.0f);
    EXPECT_TRUE(Errors().empty());
  } else {
    EXPECT_EQ(more->img->sprite, more->placeholder);
    EXPECT_FALSE(Errors().empty()) << "a failed download is an error event";
  }
  // A fetch that blocked the frame loop would hold the count down to a few frames, however long
  // the server took.
  if (c.slow) {
    // The game went on drawing frames (and taking taps) while the server dawdled.
    EXPECT_GT(frames, 30);
  }
  // Whatever became of the picture, the button opens the configured link.
  ASSERT_TRUE(RunScript(*e, "click menu.more_games"));
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{kPromoLink});
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, MoreGamesDownload,
    ::testing::Values(DownloadCase{"Good", "/good.png", true, false},
                      DownloadCase{"Truncated", "/truncated.png", false, false},
                      DownloadCase{"EndlessBody", "/endless", false, false},
                      DownloadCase{"DeclaredHuge", "/declared-huge", false, false},
                      DownloadCase{"HugePicture", "/huge-picture.png", false, false},
                      DownloadCase{"SlowTrickle", "/trickle", false, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MoreGamesTest, SettingsStayUsableWhileThePictureTrickles) {
  LoopbackServer server(
      {{"/trickle", {Reply::Kind::kTrickle, "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n"}}});
  BootWithPicture(server.Url("/trickle"));
  // The remote values are read in the second frame, so after three the fetch is under way.
  RunFrames(*e, 3);
  ASSERT_FALSE(moreGames()->pictureShown());
  settings()->Mostrar();
  ASSERT_TRUE(RunScript(*e, "click settings.lang_next\nclick settings.sound"));
  EXPECT_EQ(settings()->txtIdioma->text, "Español");
  EXPECT_FALSE(moreGames()->pictureShown()) << "the download is still under way";
}

TEST_F(MoreGamesTest, AnAddressBeyondLoopbackIsNotFetchedInAHeadlessRun) {
  // Tests and tools run headless: the picture of the shipped remote values (a web address), or
  // anything that is not http(s) to this machine, is never asked for.
  for (const char* address : {"https://storage.googleapis.com/x/promo.png", "file:///etc/passwd",
                              "ftp://127.0.0.1/x.png", "http://127.0.0.1.example.com/x.png", ""}) {
    // The single log line and the empty error list are expected anew for each boot. The address
    // whose host merely begins with the loopback digits names another machine, so a prefix
    // comparison would let it through.
    BootWithPicture(address);
    FramesUntilShown();
    EXPECT_TRUE(moreGames()->usingPlaceholder()) << address;
    EXPECT_EQ(moreGames()->img->sprite, moreGames()->placeholder);
    EXPECT_TRUE(Errors().empty()) << address;
    EXPECT_EQ(LogCount("cross-promotion picture: not fetched (headless run); showing the shipped "
                       "one"),
              1)
        << address;
  }
}

TEST_F(MoreGamesTest, TheShippedPictureShowsFromTheFirstFrame) {
  // No remote address is given and the test runs no frame of its own, so the look has to be
  // complete when the boot returns.
  Boot();
  Ctrl_BotonRemoteConfigMoreGames* more = moreGames();
  ASSERT_TRUE(more->placeholder && more->placeholder->valid);
  EXPECT_EQ(more->img->sprite, more->placeholder);
  EXPECT_EQ(more->img->color.a, 1.0f);
  EXPECT_TRUE(more->goPlaceholder->activeSelf()) << "its caption beside it";
  EXPECT_TRUE(more->usingPlaceholder());
}

// ---- when the game may use the network -------------------------------------------------------

TEST_F(MoreGamesTest, NothingIsFetchedUntilTheConsentWindowIsAnswered) {
  LoopbackServer server({{"/good.png", Respond(200, MakePng(60, 30), "image/png")}});
  localeCountry = "ES";
  BootWithPicture(server.Url("/good.png"));
  RunFrames(*e, 90);
  EXPECT_EQ(PanelState("consent"), true);
  EXPECT_TRUE(moreGames()->waitingForConsent());
  EXPECT_TRUE(moreGames()->usingPlaceholder());
  EXPECT_EQ(server.requests(), 0) << "a request went out before the consent window was answered";
  // Logged once in all those frames, not once per frame.
  EXPECT_EQ(LogCount("cross-promotion picture: waiting for the consent window"), 1);

  ASSERT_TRUE(RunScript(*e, "click consent.accept"));
  FramesUntilShown();
  EXPECT_EQ(server.requests(), 1);
  EXPECT_FALSE(moreGames()->usingPlaceholder());
  EXPECT_FALSE(moreGames()->waitingForConsent());
}

TEST_F(MoreGamesTest, OfflineTheGameSendsNothingAndTheLocalServicesKeepWorking) {
  LoopbackServer server({{"/good.png", Respond(200, MakePng(60, 30), "image/png")}});
  for (bool byOption : {true, false}) {
    SCOPED_TRACE(byOption ? "--offline" : "PP_offline=1");
    // Exactly one of the two switches is on in a pass, the option in the first and the stored
    // preference in the second, so each is shown to suffice alone.
    offline = byOption;
    WriteRemoteConfig(R"({"pinwick_cross_promo_img_android": ")" + server.Url("/good.png") +
                      R"(", "pinwick_cross_promo_link_android": ")" + kPromoLink + R"("})");
    Start(byOption ? std::vector<std::string>{} : std::vector<std::string>{"PP_offline=1"});
    FramesUntilShown();
    EXPECT_TRUE(moreGames()->pictureShown());
    EXPECT_TRUE(moreGames()->usingPlaceholder());
    // The server lives through both passes, so this 0 covers the earlier one too.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(LogCount("cross-promotion picture: not fetched (offline); showing the shipped one"),
              1);
    // Analytics and remote values are local: they still work, and the link still opens.
    FirebaseManager::Instance->FirebaseEvent("GDPR", "Mostrar");
    RunFrames(*e, 1);
    EXPECT_EQ(AnalyticsValues("GDPR"), std::vector<std::string>{"Mostrar"});
    ASSERT_TRUE(RunScript(*e, "click menu.more_games"));
    EXPECT_EQ(OpenedLinks(), std::vector<std::string>{kPromoLink});
  }
}

TEST_F(MoreGamesTest, TwoButtonsWithOneAddressMakeOneRequest) {
  LoopbackServer server({});  // every path fails (404)
  BootWithPicture(server.Url("/missing.png"));
  // The second button sits in the settings panel, which is opened so that it loads as well.
  settings()->Mostrar();
  Ctrl_BotonRemoteConfigMoreGames* menu = moreGames("menu.more_games");
  Ctrl_BotonRemoteConfigMoreGames* panel = moreGames("settings.more_games");
  ASSERT_TRUE(menu && panel);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  // FramesUntilShown watches one button; here both have to finish before anything is counted.
  while ((!menu->pictureShown() || !panel->pictureShown()) &&
         std::chrono::steady_clock::now() < deadline) {
    RunFrames(*e, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(menu->usingPlaceholder());
  EXPECT_TRUE(panel->usingPlaceholder());
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(Errors().size(), 1u) << "one failure, one error line";
}

TEST_F(MoreGamesTest, APictureIsFetchedOnceARunAndAFailureReportedOnce) {
  LoopbackServer server({{"/good.png", Respond(200, MakePng(60, 30), "image/png")}});
  for (const char* path : {"/good.png", "/missing.png"}) {
    SCOPED_TRACE(path);
    BootWithPicture(server.Url(path));
    FramesUntilShown();
    // Counts are taken after the first load and compared after the reload, so requests left from
    // an earlier pass do not matter.
    const int requests = server.requests();
    const size_t errors = Errors().size();
    // Back to the scene (as every return to the menu is): a new button, the same address.
    ASSERT_TRUE(e->LoadScene(testing_support::kFrontTestScene));
    // Goes past the second frame, so a new fetch, if there were one, would have begun before the
    // counts are compared.
    RunFrames(*e, 3);
    FramesUntilShown();
    EXPECT_TRUE(moreGames()->pictureShown());
    EXPECT_EQ(moreGames()->usingPlaceholder(), std::string(path) != "/good.png");
    EXPECT_EQ(server.requests(), requests) << "downloaded again";
    EXPECT_EQ(Errors().size(), errors) << "the failure was reported again";
  }
}

// ---- the loading routine and the link --------------------------------------------------------

TEST_F(MoreGamesTest, ReadsTheRemoteValuesTheFrameAfterReadiness) {
  BootWithPicture("http://127.0.0.1:1/none.png");
  RunFrames(*e, 1);  // the analytics service is ready in its first frame
  Ctrl_BotonRemoteConfigMoreGames* more = moreGames();
  // Readiness and the link are a frame apart: the flag is already set while the link is still
  // empty, and the tap below falls into that gap.
  ASSERT_TRUE(more->cargadoRemoteConfig);
  EXPECT_TRUE(more->sLink.empty());
  auto* ads = Brackwyn::AdmobAdsManager::Instance;
  ads->m_appPausedInternally = false;
  more->ClickMoreGames();  // between readiness and the reading of the link: nothing
  EXPECT_TRUE(OpenedLinks().empty());
  EXPECT_FALSE(ads->m_appPausedInternally);

  RunFrames(*e, 1);
  EXPECT_EQ(more->sLink, kPromoLink);
  EXPECT_EQ(LogCount("----CargarRemoteConfigCross"), 1);
  EXPECT_EQ(LogCount("----> cross_promo_img_2p: two-players.png"), 1);
  more->ClickMoreGames();
  EXPECT_EQ(OpenedLinks(), std::vector<std::string>{kPromoLink});
  EXPECT_TRUE(ads->m_appPausedInternally);
  RunFrames(*e, 30);
  EXPECT_EQ(LogCount("----CargarRemoteConfigCross"), 1) << "loads once per button";
}

TEST_F(MoreGamesTest, WithoutAnalyticsTheButtonKeepsLoadingAndATapDoesNothing) {
  Boot();
  auto analytics = std::make_unique<FakeAnalytics>();  // its dependency check never completes
  // Swapped in before this test runs a frame, so the button waits on a service that does not
  // become ready.
  FirebaseManager::Instance->UseServices(std::move(analytics),
                                         std::make_unique<FakeRemoteConfig>());
  RunFrames(*e, 120);
  Ctrl_BotonRemoteConfigMoreGames* more = moreGames();
  EXPECT_FALSE(more->cargadoRemoteConfig);
  EXPECT_TRUE(more->goLoading->activeSelf());
  ASSERT_TRUE(RunScript(*e, "click menu.more_games"));
  EXPECT_TRUE(OpenedLinks().empty());
}

TEST_F(MoreGamesTest, ARemoteLinkThatIsNotAWebOrStoreLinkIsRefused) {
  // The json delimiter is needed: the link's text contains a closing bracket followed by a quote,
  // which would end a plain raw string early.
  WriteRemoteConfig(R"json({"pinwick_cross_promo_img_android": "http://127.0.0.1:1/x.png",
                            "pinwick_cross_promo_link_android": "javascript:alert(1)"})json");
  Start();
  RunFrames(*e, 2);
  ASSERT_TRUE(RunScript(*e, "click menu.more_games"));
  EXPECT_TRUE(OpenedLinks().empty());
  bool refused = false;
  // Searches the whole list, because the unreachable picture address may add an error of its own.
  for (const std::string& text : Errors())
    refused |= text.find("refused to open link") != std::string::npos;
  EXPECT_TRUE(refused);
}

// ---- CrossPromoButton ------------------------------------------------------------------------

TEST_F(MoreGamesTest, EnableButtonSwitchesFromTheLoadingLookToTheActiveLook) {
  Start();
  engine::GameObject* go = e->CreateObject("Promo");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  // The loading look, with values opposite to those checked after EnableButton, so a step left out
  // shows up.
  group->interactable = false;
  group->blocksRaycasts = false;
  group->SetAlpha(0.4f);
  auto* promo = go->AddComponent<CrossPromoButton>();
  auto* picture = e->CreateObject("Picture", go)->AddComponent<engine::Image>();
  picture->color = {1, 1, 1, 0};
  promo->m_promoImg = picture;
  promo->m_loadingGO = e->CreateObject("Loading", go);
  promo->EnableButton();
  EXPECT_EQ(picture->color.a, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_FALSE(promo->m_loadingGO->activeSelf());
}

}  // namespace
