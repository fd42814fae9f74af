// An animation clip: a length, tracks that move, scale, turn, fade or show/hide the animator's
// object or its descendants, and events called at given moments. Clips are plain values built
// in scene code and handed to an Animator state:
//   AnimClip::Make(0.5f)
//       .Scale("", {{0, {1, 1}}, {0.25f, {1.2f, 1.2f}}, {0.5f, {1, 1}}}, Ease::kOutBack)
//       .Event(0.5f, [this] { Terminar(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/core/math.h"

namespace engine {

/// A value at a moment of the clip, seconds from its start.
template <class T>
struct Keyframe {
  float time = 0.0f;
  T value{};
};

/// What a track writes on its target.
enum class AnimProperty {
  kPosition,  // Transform::localPosition
  kScale,     // Transform::localScale
  kRotation,  // Transform::localRotation, degrees
  kAlpha,     // AlphaControl::SetAlpha on the target's first AlphaControl component
  kActive,    // GameObject::SetActive
};

struct AnimTrack {
  /// Child path from the animator's object ("" = the object itself, "a/b" = grandchild b).
  std::string path;
  AnimProperty property = AnimProperty::kPosition;
  /// Curve used in every span between two keys. Active tracks always step.
  Ease ease = Ease::kLinear;
  /// Sorted by time, never empty. Scalar properties use x; kActive stores 1 (shown) or 0.
  std::vector<Keyframe<Vec2>> keys;

  /// The track's value `time` seconds into the clip: the first key's value before it, the last
  /// key's after it.
  Vec2 Sample(float time) const;
};

struct AnimEvent {
  /// Seconds from the clip's start, within 0..length.
  float time = 0.0f;
  std::function<void()> callback;
};

class AnimClip {
 public:
  AnimClip() = default;
  /// A clip `length` seconds long (at speed 1), with no tracks yet.
  static AnimClip Make(float length);

  /// Local position of the object at `path` (world or canvas units).
  AnimClip& Position(std::string path, std::vector<Keyframe<Vec2>> keys, Ease ease = Ease::kLinear);
  /// Local scale of the object at `path`.
  AnimClip& Scale(std::string path, std::vector<Keyframe<Vec2>> keys, Ease ease = Ease::kLinear);
  /// Local rotation of the object at `path`, degrees.
  AnimClip& Rotation(std::string path, std::vector<Keyframe<float>> keys,
                     Ease ease = Ease::kLinear);
  /// Opacity 0..1 of the object at `path`, through its AlphaControl component.
  AnimClip& Alpha(std::string path, std::vector<Keyframe<float>> keys, Ease ease = Ease::kLinear);
  /// Shows (true) or hides (false) the object at `path` from each key's time on.
  AnimClip& Active(std::string path, std::vector<Keyframe<bool>> keys);
  /// Calls `callback` when playback passes `time` seconds (clamped to 0..length): once per pass,
  /// once per loop. It runs inside Animator::Update and may destroy objects, load scenes or
  /// change the animator's state; the rest of that frame's events are then skipped.
  AnimClip& Event(float time, std::function<void()> callback);

  float length() const { return length_; }
  const std::vector<AnimTrack>& tracks() const { return tracks_; }
  /// Sorted by time; events at the same time keep the order they were added in.
  const std::vector<AnimEvent>& events() const { return events_; }

 private:
  AnimClip& AddTrack(std::string path, AnimProperty property, Ease ease,
                     std::vector<Keyframe<Vec2>> keys);

  float length_ = 0.0f;
  std::vector<AnimTrack> tracks_;
  std::vector<AnimEvent> events_;
};

}  // namespace engine
