/*
 * Keeps component callbacks in step with whether an object is active through its whole parent
 * chain. SetActive and re-parenting lead to RefreshActive, which compares the new state with the
 * last one seen and then visits the children; Attach and SetEnabled do the same work for one
 * component. The shared flag live_ pairs OnEnable with OnDisable, and awoken_ keeps Awake to a
 * single run.
 */
#include "engine/scene/game_object.h"

#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string objectName)
    : name(std::move(objectName)), engine_(engine), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  if (!activeSelf_) return false;
  const Transform* p = transform_.parent();
  return !p || p->gameObject().activeInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::SetPanelId(std::string id) {
  // Registration happens only on the step from empty to non-empty, so changing "a" to "b" keeps
  // the existing registration.
  bool first = panelId_.empty();
  panelId_ = std::move(id);
  if (first && !panelId_.empty()) engine_.RegisterPanel(this);
}

void GameObject::OnParentChanged() {
  RefreshActive();
}

void GameObject::RefreshActive() {
  bool now = activeInHierarchy();
  if (now != wasActive_) {
    // Stored before the hooks run, so a hook that toggles this object again re-enters and compares
    // against the new state.
    wasActive_ = now;
    // By index: a hook may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (now) {
        if (!c->awoken_) {
          c->awoken_ = true;
          c->Awake();
        }
        // Awake may have deactivated the object or already enabled this component through a nested
        // call, so both conditions are tested again after it.
        if (c->enabled_ && !c->live_ && activeInHierarchy()) {
          c->live_ = true;
          c->OnEnable();
          engine_.QueueStart(c);
        }
      } else if (c->live_) {
        // Cleared before the hook so that a nested deactivation or SetEnabled(false) cannot call
        // OnDisable a second time.
        c->live_ = false;
        c->OnDisable();
        engine_.routines().StopAll(c);
      }
    }
  }
  // Copy: a hook may re-parent children.
  auto children = transform_.children();
  for (Transform* t : children) t->gameObject().RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  ++componentsVersion_;
  engine_.RegisterComponent(c);
  // On an inactive object Awake and OnEnable are left to RefreshActive at the first activation.
  if (!activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->live_ && !c->destroyed_ && activeInHierarchy()) {
    c->live_ = true;
    c->OnEnable();
    engine_.QueueStart(c);
  }
}

Transform& Component::transform() const {
  return owner_->transform();
}

Engine& Component::engine() const {
  return owner_->engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is kept even when no hook runs; RefreshActive reads it when the object next
  // becomes active.
  if (!owner_->activeInHierarchy() || destroyed_) return;
  if (enabled && !live_) {
    live_ = true;
    OnEnable();
    owner_->engine().QueueStart(this);
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
    owner_->engine().routines().StopAll(this);
  }
}

RoutineId Component::StartCoroutine(Routine routine) {
  // A routine dies with its component's active state, so one started while that is off would
  // run unowned.
  if (destroyed_ || !owner_->activeInHierarchy()) {
    owner_->engine().ReportError("cannot start a routine on inactive object '" + owner_->name +
                                 "'");
    return {};
  }
  if (!enabled_) {
    owner_->engine().ReportError("cannot start a routine on a disabled component of '" +
                                 owner_->name + "'");
    return {};
  }
  return owner_->engine().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
  owner_->engine().routines().Stop(id);
}

void Component::StopAllCoroutines() {
  owner_->engine().routines().StopAll(this);
}

}  // namespace engine
