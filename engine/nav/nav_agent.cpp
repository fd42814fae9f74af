#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/nav/nav_surface.h"

namespace engine {
namespace {

/// Closer than this counts as being at a point, world units.
constexpr float kArrived = 1e-4f;
/// The Transform moved by more than this since the agent wrote it: someone else moved it.
constexpr float kDisplaced = 1e-3f;

}  // namespace

const NavMesh* NavAgent::Mesh() {
  // The scene's surface is looked up each time rather than kept: it may be destroyed first.
  NavSurface* s = surface ? surface : engine().FindObjectOfType<NavSurface>();
  if (s && s->EnsureBuilt()) return &s->navMesh();
  if (!reportedNoMesh_) {
    reportedNoMesh_ = true;
    engine().ReportError("NavAgent on '" + gameObject().name +
                         "': no navigation mesh to walk on (add a NavSurface)");
  }
  return nullptr;
}

Vec2 NavAgent::CurrentPosition() const {
  return updatePosition ? transform().position() : position_;
}

void NavAgent::OnEnable() {
  position_ = transform().position();
  lastWritten_ = position_;
}

void NavAgent::OnDisable() {
  velocity_ = {};
  currentSpeed_ = 0.0f;
}

bool NavAgent::Plan(Vec2 from, Vec2 target) {
  const NavMesh* mesh = Mesh();
  NavPath path = mesh ? mesh->FindPath(from, target) : NavPath{};
  if (!path.found()) {
    ResetPath();
    return false;
  }
  requested_ = target;
  partial_ = path.status == NavPath::Status::kPartial;
  hasPath_ = true;
  // The first corner is the start snapped onto the mesh: kept only when the agent stands off it.
  corners_.assign(path.corners.begin(), path.corners.end());
  if (corners_.size() > 1 && Vec2::Distance(corners_.front(), from) <= kArrived)
    corners_.erase(corners_.begin());
  return true;
}

bool NavAgent::SetDestination(Vec2 target) {
  if (!std::isfinite(target.x) || !std::isfinite(target.y)) {
    engine().ReportError("NavAgent on '" + gameObject().name + "': destination is not a number");
    return false;
  }
  Vec2 at = CurrentPosition();
  bool displaced = updatePosition && Vec2::Distance(at, lastWritten_) > kDisplaced;
  if (hasPath_ && !displaced && Vec2::Distance(target, requested_) <= repathThreshold) return true;
  position_ = at;
  lastWritten_ = at;
  return Plan(at, target);
}

void NavAgent::ResetPath() {
  corners_.clear();
  hasPath_ = false;
  partial_ = false;
  velocity_ = {};
  currentSpeed_ = 0.0f;
}

void NavAgent::Stop() {
  isStopped = true;
  velocity_ = {};
  currentSpeed_ = 0.0f;
}

void NavAgent::Warp(Vec2 position) {
  const NavMesh* mesh = Mesh();
  std::optional<Vec2> onMesh = mesh ? mesh->NearestPoint(position) : std::nullopt;
  position_ = onMesh.value_or(position);
  lastWritten_ = position_;
  if (updatePosition) transform().SetPosition(position_);
  velocity_ = {};
  currentSpeed_ = 0.0f;
  if (hasPath_) Plan(position_, requested_);
}

Vec2 NavAgent::destination() const {
  return corners_.empty() ? CurrentPosition() : corners_.back();
}

Vec2 NavAgent::steeringTarget() const {
  return corners_.empty() ? CurrentPosition() : corners_.front();
}

Vec2 NavAgent::nextPosition() const {
  return CurrentPosition();
}

float NavAgent::remainingDistance() const {
  if (!hasPath_ || corners_.empty()) return 0.0f;
  float total = Vec2::Distance(CurrentPosition(), corners_.front());
  for (size_t i = 1; i < corners_.size(); ++i)
    total += Vec2::Distance(corners_[i - 1], corners_[i]);
  return total;
}

Vec2 NavAgent::Advance(Vec2 from, float distance, Vec2& heading) {
  Vec2 p = from;
  while (distance > 0.0f && !corners_.empty()) {
    Vec2 corner = corners_.front();
    float d = Vec2::Distance(p, corner);
    if (d > 0.0f) heading = (corner - p) / d;
    if (d > distance) return p + heading * distance;
    p = corner;
    distance -= d;
    if (corners_.size() == 1) break;  // the end stays, so the path still has a destination
    corners_.erase(corners_.begin());
  }
  return p;
}

void NavAgent::Update() {
  float dt = engine().time().deltaTime();
  if (!(dt > 0.0f)) {
    velocity_ = {};  // frozen: no move this frame, but the speed is kept for when time goes on
    return;
  }
  Vec2 at = CurrentPosition();
  if (hasPath_ && updatePosition && Vec2::Distance(at, lastWritten_) > kDisplaced) {
    // Pushed by a collision or moved by code: the old corners may lead through a wall now.
    Plan(at, requested_);
  }
  position_ = at;
  lastWritten_ = at;
  velocity_ = {};
  if (!hasPath_ || isStopped) {
    currentSpeed_ = 0.0f;
    return;
  }
  float toGo = remainingDistance() - std::max(0.0f, stoppingDistance);
  if (toGo <= kArrived) {
    currentSpeed_ = 0.0f;
    return;
  }
  float accel = acceleration > 0.0f ? acceleration : 1e6f;
  float top = std::max(0.0f, speed);
  if (autoBraking) top = std::min(top, std::sqrt(2.0f * accel * toGo));
  // Speeding up is limited by the acceleration; slowing down (braking, a lower speed) is not,
  // since the braking curve already keeps it within the acceleration.
  currentSpeed_ = currentSpeed_ < top ? std::min(top, currentSpeed_ + accel * dt) : top;
  float step = std::min(currentSpeed_ * dt, toGo);
  Vec2 heading;
  Vec2 next = Advance(at, step, heading);
  // Along the path, not the chord: turning a corner within the frame loses no speed.
  velocity_ = heading * (step / dt);
  position_ = next;
  lastWritten_ = next;
  if (updatePosition) transform().SetPosition(next);
  if (updateRotation && velocity_.SqrLength() > 0.0f)
    transform().SetRotation(std::atan2(velocity_.y, velocity_.x) * kRadToDeg - 90.0f);
}

}  // namespace engine
