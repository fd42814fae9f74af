// Base of every behaviour attached to a GameObject. The engine calls the hooks in the frame order
// of the README: Awake when added (or first activated), OnEnable/OnDisable as the component's
// active state changes, Start before its first Update, Update and LateUpdate once per frame,
// physics callbacks after each step, OnDestroy at the end of the frame it was destroyed in.
#pragma once

#include <cstdint>

#include <string>

#include "engine/scene/routine.h"

namespace engine {

class Engine;
class GameObject;
class UIComponent;
class Transform;
class Collider2D;
struct Collision2D;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The engine that owns this component; valid for the component's whole life.
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  /// Called every frame. The engine stops calling a component whose class keeps the empty
  /// default (most UI pieces), which it learns from the first call.
  virtual void Update() { updates_ = false; }
  virtual void LateUpdate() { lateUpdates_ = false; }
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  /// `paused` true when the app goes to the background, false when it comes back.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  /// Starts a routine owned by this component; it runs at once up to its first wait and is
  /// stopped when this component is disabled, deactivated or destroyed. An inactive component
  /// cannot start routines (the call is logged as an error and returns 0).
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Shortcuts to the object's components.
  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class UIComponent;
  friend UIComponent* AsUIComponent(Component* component);
  GameObject* owner_ = nullptr;
  UIComponent* ui_ = nullptr;  // this component as a UI component (set by UIComponent), or null
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool live_ = false;            // OnEnable has been called and OnDisable not yet
  bool destroyed_ = false;       // marked for destruction at the end of the frame
  bool updates_ = true;          // false once the empty default Update has run
  bool lateUpdates_ = true;      // the same for LateUpdate
  bool inUpdaters_ = false;      // listed for Update calls by the engine
  bool swept_ = false;           // already taken off the engine's lists by a scene unload
  bool inLateUpdaters_ = false;  // the same for LateUpdate
  uint64_t order_ = 0;           // creation order, the order of Update calls
};

}  // namespace engine
