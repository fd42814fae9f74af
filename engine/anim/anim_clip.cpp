/*
 * Builds clips track by track and reads a track's value at a given time. The typed builders turn
 * their keys into Vec2 keyframes and pass through AddTrack, which sorts them, so Sample can
 * binary-search any track the same way. Event keeps its own list in time order. Builders return
 * the clip itself for chaining, and Make comes first because Event clamps against the length it
 * sets.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>
#include <cassert>

namespace engine {

Vec2 AnimTrack::Sample(float time) const {
  assert(!keys.empty() && "An animation track needs at least one keyframe.");
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key later than `time`; the span is [next - 1, next).
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<Vec2>& k) { return t < k.time; });
  // The two early returns leave front < time < back, so next is neither begin nor end and both
  // reads are valid. With keys at 0, 0.25 and 0.5, time 0.3 picks 0.25 and 0.5, and u is 0.2.
  const Keyframe<Vec2>& a = *(next - 1);
  const Keyframe<Vec2>& b = *next;
  float span = b.time - a.time;
  float u = span > 0.0f ? (time - a.time) / span : 1.0f;
  Ease curve = property == AnimProperty::kActive ? Ease::kStep : ease;
  return Vec2::Lerp(a.value, b.value, ApplyEase(curve, u));
}

AnimClip AnimClip::Make(float length) {
  AnimClip clip;
  // A negative length becomes 0, which keeps the bounds of the clamp in Event in order.
  clip.length_ = std::max(0.0f, length);
  return clip;
}

AnimClip& AnimClip::AddTrack(std::string path, AnimProperty property, Ease ease,
                             std::vector<Keyframe<Vec2>> keys) {
  assert(!keys.empty() && "An animation track needs at least one keyframe.");
  // Stable, so two keys at one time keep their given order: the value jumps there, from the first
  // to the second.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  tracks_.push_back({std::move(path), property, ease, std::move(keys)});
  return *this;
}

AnimClip& AnimClip::Position(std::string path, std::vector<Keyframe<Vec2>> keys, Ease ease) {
  return AddTrack(std::move(path), AnimProperty::kPosition, ease, std::move(keys));
}

AnimClip& AnimClip::Scale(std::string path, std::vector<Keyframe<Vec2>> keys, Ease ease) {
  return AddTrack(std::move(path), AnimProperty::kScale, ease, std::move(keys));
}

namespace {
std::vector<Keyframe<Vec2>> Widen(const std::vector<Keyframe<float>>& keys) {
  std::vector<Keyframe<Vec2>> out;
  out.reserve(keys.size());
  for (const auto& k : keys) out.push_back({k.time, {k.value, 0.0f}});
  return out;
}
}  // namespace

AnimClip& AnimClip::Rotation(std::string path, std::vector<Keyframe<float>> keys, Ease ease) {
  return AddTrack(std::move(path), AnimProperty::kRotation, ease, Widen(keys));
}

AnimClip& AnimClip::Alpha(std::string path, std::vector<Keyframe<float>> keys, Ease ease) {
  return AddTrack(std::move(path), AnimProperty::kAlpha, ease, Widen(keys));
}

AnimClip& AnimClip::Active(std::string path, std::vector<Keyframe<bool>> keys) {
  std::vector<Keyframe<Vec2>> wide;
  wide.reserve(keys.size());
  for (const auto& k : keys) wide.push_back({k.time, {k.value ? 1.0f : 0.0f, 0.0f}});
  return AddTrack(std::move(path), AnimProperty::kActive, Ease::kStep, std::move(wide));
}

AnimClip& AnimClip::Event(float time, std::function<void()> callback) {
  AnimEvent e{std::clamp(time, 0.0f, length_), std::move(callback)};
  auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                             [](float t, const AnimEvent& x) { return t < x.time; });
  events_.insert(at, std::move(e));
  return *this;
}

}  // namespace engine
