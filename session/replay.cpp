/*
 * Tapes a match scene as it runs and feeds its finish back through the engine's frame tap.
 * BeforeSceneBuild either saves the starting state into a fresh tape or puts the taped one back,
 * and Plan then turns each real frame into the game frames to run. mode_ decides which of these
 * happens. A replay that runs to its end passes through StartReplay, the scene rebuild, Plan and
 * EndReplay in that order: the first saves the live input, the last gives it back.
 */
#include "session/replay.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "localisation/set_text.h"
#include "localisation/text_codes.h"
#include "session/game.h"
#include "session/game_catalogue.h"
#include "session/game_manager.h"
#include "session/match_screens.h"
#include "session/party.h"
#include "session/ui_style.h"

namespace {

using engine::InputEvent;

bool IsMatchScene(const std::string& name) {
  for (const GameInfo& info : GameCatalogue())
    if (info.scene == name) return true;
  return false;
}

/// A press of anything: what skips a replay.
bool Press(const InputEvent& ev) {
  // Releases and moves fall to the default, so lifting the finger that asked for the replay does
  // not skip it.
  switch (ev.type) {
    case InputEvent::Type::kTouchDown:
    case InputEvent::Type::kMouseDown:
    case InputEvent::Type::kKeyDown:
    case InputEvent::Type::kPadButtonDown:
    case InputEvent::Type::kFocusLost:
      return true;
    default:
      return false;
  }
}

/// Live events a replay still hands on: the window's size and a request to quit.
bool KeptLive(const InputEvent& ev) {
  return ev.type == InputEvent::Type::kResize || ev.type == InputEvent::Type::kQuit;
}

}  // namespace

void MatchTape::Awake() {
  Instance = this;
}

void MatchTape::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  engine().SetFrameTap(nullptr);
}

void MatchTape::MatchStarted(Game& game, bool tutorialShown) {
  game_ = &game;
  // In a replay the taped flag is the one being played back, so only a recording writes it.
  if (mode_ == Mode::kRecording) tape_.tutorialShown = tutorialShown;
}

bool MatchTape::ReplayShowsTutorial() const {
  return mode_ == Mode::kReplaying && tape_.tutorialShown;
}

bool MatchTape::CanReplay() const {
  // The tape outlives its replay, so the same finish can be played again until another build
  // clears it.
  return tape_.decidedFrames > 0 && tape_.scene == engine().activeScene();
}

void MatchTape::MatchDecided(Game& game) {
  const int p1 = game.scoreboard ? game.scoreboard->lPuntos[0] : 0;
  const int p2 = game.scoreboard ? game.scoreboard->lPuntos[1] : 0;
  if (mode_ == Mode::kRecording && tape_.decidedFrames == 0) {
    // Plan stores a frame as it hands it out, so the size already includes the deciding frame.
    tape_.decidedFrames = tape_.frames.size();
    tape_.p1 = p1;
    tape_.p2 = p2;
    mode_ = Mode::kIdle;
    return;
  }
  // kEnding counts too: Plan enters it when handing out the last taped frame, before that frame
  // has run and decided the match.
  if (mode_ != Mode::kReplaying && mode_ != Mode::kEnding) return;
  decidedInReplay_ = true;
  const std::string shown = std::to_string(p1) + ":" + std::to_string(p2);
  const std::string taped = std::to_string(tape_.p1) + ":" + std::to_string(tape_.p2);
  if (p1 == tape_.p1 && p2 == tape_.p2) {
    engine().Log("replay: the finish ends on " + shown + " as recorded");
  } else {
    engine().ReportError("replay: the finish ended on " + shown + ", recorded " + taped);
  }
}

void MatchTape::StartReplay() {
  if (!CanReplay() || mode_ == Mode::kReplaying) return;
  pendingReplay_ = true;
  // Saved now because BeforeSceneBuild overwrites the engine's input with the taped one.
  liveInput_ = engine().input();
  engine().Log("replay: the finish of " + tape_.scene);
  GameManager::Services().LogEvent("replay_viewed", "game", tape_.scene);
  engine().ReloadScene();
}

void MatchTape::BeforeSceneBuild(const std::string& name) {
  engine::Engine& e = engine();
  game_ = nullptr;
  if (pendingReplay_ && name == tape_.scene) {
    pendingReplay_ = false;
    // Restored before the build, the same point at which a recording captures them, so both builds
    // start from equal state.
    e.random() = tape_.random;
    e.time().RestoreGameTime(tape_.gameTime, tape_.timeScale);
    e.physics().SetAccumulator(tape_.accumulator);
    e.input() = tape_.input;
    mode_ = Mode::kReplaying;
    // Stays set after EndReplay, while the result shows again; the next build that is not a replay
    // clears it.
    party::replaying = true;
    cursor_ = 0;
    hold_ = false;
    decidedInReplay_ = false;
    // Half speed from kFinishSeconds of recorded time before the deciding frame.
    double seconds = 0.0;
    visibleStart_ = tape_.decidedFrames;
    // Walks back from the deciding frame: with 1000 frames of about 0.02 s it stops near 750. A
    // match shorter than kFinishSeconds stops at 0, so none of it runs unseen.
    while (visibleStart_ > 0 && seconds < kFinishSeconds)
      seconds += tape_.frames[--visibleStart_].realSeconds;
    if (goOverlay) goOverlay->SetActive(true);
    return;
  }
  pendingReplay_ = false;
  if (mode_ == Mode::kReplaying || mode_ == Mode::kEnding) {
    // The scene changed under a replay (a quit to the menu): give the player their input back.
    e.input() = liveInput_;
    if (goOverlay) goOverlay->SetActive(false);
  }
  party::replaying = false;
  tape_ = Tape{};
  if (!IsMatchScene(name)) {
    mode_ = Mode::kIdle;
    return;
  }
  mode_ = Mode::kRecording;
  tape_.scene = name;
  tape_.random = e.random();
  tape_.gameTime = e.time().time();
  tape_.timeScale = e.time().timeScale();
  tape_.accumulator = e.physics().accumulator();
  tape_.input = e.input();
}

void MatchTape::Plan(double realSeconds, const std::vector<InputEvent>& live,
                     std::vector<engine::TapFrame>& frames) {
  switch (mode_) {
    case Mode::kIdle:
      frames.push_back({realSeconds, live, false});
      return;
    case Mode::kRecording:
      frames.push_back({realSeconds, live, false});
      // kMaxFrames is 54000, or 15 minutes at 60 frames a second. The frame after that still runs
      // but is not stored, and the emptied tape makes CanReplay false.
      if (tape_.frames.size() < kMaxFrames) {
        tape_.frames.push_back(frames.back());
      } else {
        engine().Log("replay: the match is too long to keep; no replay of its finish");
        tape_ = Tape{};
        mode_ = Mode::kIdle;
      }
      return;
    case Mode::kEnding:
      // This is one call after the last taped frame was handed out, so that frame has had its
      // chance to set decidedInReplay_.
      EndReplay();
      frames.push_back({realSeconds, live, false});
      return;
    case Mode::kReplaying:
      break;
  }
  const bool skip = std::any_of(live.begin(), live.end(), Press);
  const size_t end = tape_.decidedFrames;
  // The first call runs everything before visibleStart_ in one batch; later calls find cursor_
  // already there, unless a skip moves the limit to the deciding frame.
  const size_t unseenUntil = skip ? end : visibleStart_;
  bool ran = false;
  for (; cursor_ < unseenUntil; ++cursor_) {
    frames.push_back(tape_.frames[cursor_]);
    frames.back().unseen = true;
    ran = true;
  }
  const bool keptLive = std::any_of(live.begin(), live.end(), KeptLive);
  // hold_ leaves every second call without a frame: from cursor_ 750 the calls give 750, none,
  // 751, none. A resize or quit arriving on a held call brings the next taped frame forward to
  // carry it.
  if (!skip && cursor_ < end && (!hold_ || keptLive || ran)) {
    frames.push_back(tape_.frames[cursor_++]);
    hold_ = true;
  } else {
    hold_ = false;
  }
  // The planned frames are copies, so live events added here never enter the tape and a second
  // replay is unaffected.
  if (keptLive) {
    if (frames.empty()) frames.push_back({0.0, {}, false});
    for (const InputEvent& ev : live)
      if (KeptLive(ev)) frames.front().events.push_back(ev);
  }
  if (cursor_ >= end) mode_ = Mode::kEnding;
}

void MatchTape::EndReplay() {
  // Idle comes first, so a MatchDecided that follows from Terminar below returns without comparing
  // scores.
  mode_ = Mode::kIdle;
  engine().input() = liveInput_;
  if (goOverlay) goOverlay->SetActive(false);
  if (!decidedInReplay_) {
    // The replay did not reach the recorded end: still end the match, so the result comes back.
    engine().ReportError("replay: the finish did not end the match as recorded");
    if (game_) game_->Terminar();
  }
}

MatchTape* CreateMatchTape(engine::Engine& e) {
  engine::Canvas* canvas = engine::CreateCanvas(e, {.name = "ReplayCanvas", .sortingOrder = 900});
  // StartReplay reloads the scene, so the tape and its label have to survive that.
  e.DontDestroyOnLoad(&canvas->gameObject());
  auto* tape = canvas->gameObject().AddComponent<MatchTape>();
  engine::GameObject* overlay =
      engine::CreateUIObject(e, "Replay", canvas->gameObject(), engine::RectSettings::Stretch());
  overlay->SetPanelId("replay");
  // Nothing here catches a tap: the replayed match's own taps must land where they did.
  // Along the left edge, over the pause button (which takes nothing while a finish plays), clear
  // of the middle of the field where most finishes happen; sideways, so both players read it.
  engine::GameObject* chip = engine::CreateUIObject(
      e, "Chip", *overlay, style::Centered({0.0f, 0.5f}, {95.0f, 0.0f}, {520.0f, 150.0f}));
  // Turned a quarter, the 520 by 150 chip is 150 across and 520 high; centred at 95, it spans 20
  // to 170 from the left edge.
  chip->transform().localRotation = 90.0f;
  engine::CreateImage(
      e, "Back", *chip,
      {.color = style::kInk.WithAlpha(0.8f), .cornerRadius = 75.0f, .raycastTarget = false});
  engine::CreateImage(e, "Dot", *chip,
                      {.rect = style::Centered({0.0f, 0.5f}, {80.0f, 0.0f}, {56.0f, 56.0f}),
                       .color = style::kPlayer2,
                       .cornerRadius = 28.0f,
                       .raycastTarget = false});
  engine::Text* label = engine::CreateLabel(e, "Text", *chip,
                                            {.rect = {.anchorMin = {0.0f, 0.0f},
                                                      .anchorMax = {1.0f, 1.0f},
                                                      .anchoredPosition = {40.0f, -14.0f},
                                                      .sizeDelta = {-160.0f, -50.0f}},
                                             .style = {.size = 76.0f,
                                                       .color = engine::colors::kWhite,
                                                       .bold = true,
                                                       .wrap = false,
                                                       .minSize = 36.0f}});
  label->raycastTarget = false;
  label->gameObject().AddComponent<SetText>(text_codes::kPartyReplay);
  engine::Text* hint = engine::CreateLabel(
      e, "Skip", *chip,
      {.rect = engine::RectSettings::At({0.5f, 1.0f}, {40.0f, -10.0f}, {360.0f, 44.0f}),
       .style = {.size = 34.0f,
                 .color = engine::colors::kWhite.WithAlpha(0.75f),
                 .bold = false,
                 .wrap = false,
                 .minSize = 24.0f}});
  hint->raycastTarget = false;
  hint->gameObject().AddComponent<SetText>(text_codes::kPartyReplaySkip);
  overlay->SetActive(false);
  tape->goOverlay = overlay;
  e.SetFrameTap(tape);
  return tape;
}
