// A thing in a scene: name, tag, layer, active flag, transform and the components it owns.
// Objects are created through Engine::CreateObject and destroyed through Engine::Destroy (at the
// end of the frame); pointers to them stay valid until then.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Engine;

/// Engine layers (bit positions in a layer mask).
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr unsigned kAllMask = 0xFFFFFFFFu;
inline constexpr unsigned kDefaultRaycastMask = ~(1u << kIgnoreRaycast);
}  // namespace layers

class GameObject {
 public:
  GameObject(Engine& engine, std::string objectName);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = layers::kDefault;
  /// Seconds between redraws that are enough to show this object and its children (a slowly
  /// turning decoration): a window whose only change is such a subtree redraws at that pace
  /// rather than every frame. 0: every change is shown at once.
  double redrawPace = 0.0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  /// Activates or deactivates this object and, through it, its children. Components get
  /// OnEnable/OnDisable; deactivation stops their routines.
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }
  bool persistent() const { return persistent_; }

  /// A panel id makes the engine write `panel` events when this object shows or hides.
  void SetPanelId(std::string id);
  const std::string& panelId() const { return panelId_; }

  /// Adds a component of type T constructed from `args`; Awake runs at once when the object is
  /// active in the hierarchy, otherwise on its first activation. The object owns it.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type.");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  /// First component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    return out;
  }
  /// First T on this object or any descendant (depth first).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy()) {
      if (T* t = GetComponent<T>()) return t;
    }
    for (Transform* c : transform_.children()) {
      if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  /// First T on this object or an ancestor.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Changes whenever a component is added to this object or removed from it: a component
  /// looked up once stays the one GetComponent would find while this stays the same.
  uint64_t componentsVersion() const { return componentsVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy()) {
      for (T* t : GetComponents<T>()) out.push_back(t);
    }
    for (Transform* c : transform_.children())
      c->gameObject().CollectInChildren(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  /// Brings components in line with the current hierarchy state (Awake/OnEnable/OnDisable,
  /// panel events), recursively.
  void RefreshActive();

  Engine& engine_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 0;
  std::string panelId_;
  bool activeSelf_ = true;
  bool wasActive_ = false;  // activeInHierarchy as last seen by RefreshActive
  bool destroyed_ = false;
  bool persistent_ = false;
  bool unlinked_ = false;     // torn down by a batch of the engine's, freed at its end
  uint32_t unlinkOrder_ = 0;  // the order it was torn down in within that batch
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
