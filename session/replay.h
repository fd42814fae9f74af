// The instant replay of a match's finish. While a match plays, MatchTape keeps what it needs to
// play it again exactly: the state of the one random source, game time, the physics step's
// carry-over and the input state when the scene was built, then every frame's real time and
// input until the result is decided. A match is a pure function of these, so "Replay the finish"
// rebuilds the scene from them, runs all but the last ~5 s unseen and unheard in one frame, and
// plays the rest at half speed (each recorded frame shown for two) under a REPLAY label. Any
// tap, key or pad button skips to the end. The result then shows again, decided by the replayed
// match, and nothing is counted: no tally, record, cup, preference or analytics event (the
// replay sends only "replay_viewed").
#pragma once

#include <string>
#include <vector>

#include "engine/core/frame_tap.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"

class Game;
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

class MatchTape : public engine::Component, public engine::FrameTap {
 public:
  static inline MatchTape* Instance = nullptr;

  /// Seconds of the match before the deciding moment that play at half speed.
  static constexpr double kFinishSeconds = 5.0;
  /// Longest match kept (frames); a longer one offers no replay.
  static constexpr size_t kMaxFrames = 60 * 60 * 15;

  /// The REPLAY label, shown while a finish plays (built at boot).
  engine::GameObject* goOverlay = nullptr;

  /// The match of the scene being played, for the replay's safety net.
  void MatchStarted(Game& game, bool tutorialShown);
  /// The match's result has just been decided: the tape ends here (or the replay checks that it
  /// ended on the recorded score).
  void MatchDecided(Game& game);
  /// A finished match was taped and can be played again.
  bool CanReplay() const;
  /// The match being played again showed its first-time tutorial: the replay shows it too.
  bool ReplayShowsTutorial() const;
  /// Plays the last match's finish again (rebuilds its scene at the end of this frame).
  void StartReplay();
  /// A finish is playing now.
  bool playing() const { return mode_ == Mode::kReplaying; }

  void Plan(double realSeconds, const std::vector<engine::InputEvent>& live,
            std::vector<engine::TapFrame>& frames) override;
  void BeforeSceneBuild(const std::string& name) override;

  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Mode { kIdle, kRecording, kReplaying, kEnding };
  struct Tape {
    std::string scene;
    engine::Random random{1};
    double gameTime = 0.0;
    float timeScale = 1.0f;
    double accumulator = 0.0;
    engine::Input input;
    bool tutorialShown = false;
    std::vector<engine::TapFrame> frames;
    /// Frames up to and including the one in which the result was decided; 0 = not decided.
    size_t decidedFrames = 0;
    int p1 = 0, p2 = 0;
  };
  void EndReplay();

  Mode mode_ = Mode::kIdle;
  Tape tape_;
  bool pendingReplay_ = false;
  size_t cursor_ = 0;
  size_t visibleStart_ = 0;
  bool hold_ = false;
  bool decidedInReplay_ = false;
  Game* game_ = nullptr;
  engine::Input liveInput_;
};

/// Makes the session's MatchTape (kept for the whole run) with its REPLAY label, and sets it as
/// the engine's frame tap.
MatchTape* CreateMatchTape(engine::Engine& e);
