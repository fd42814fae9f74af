// A headless engine with helpers to build bodies and to record physics callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace physics_test {

using namespace engine;

/// Writes every physics callback its object receives as one line:
/// "<receiver> <kind> <other object>/<other tag>".
class CallbackLog : public Component {
 public:
  explicit CallbackLog(std::vector<std::string>* out) : out_(out) {}
  void OnTriggerEnter2D(Collider2D& other) override { Write("enter", other.gameObject()); }
  void OnTriggerExit2D(Collider2D& other) override { Write("exit", other.gameObject()); }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Write("hit", *c.gameObject);
    lastCollision = c;
  }
  Collision2D lastCollision;

 private:
  void Write(const char* kind, const GameObject& other) {
    out_->push_back(gameObject().name + " " + kind + " " + other.name + "/" + other.tag);
  }
  std::vector<std::string>* out_;
};

/// Names parameterised cases after their row's `name`.
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    e.events().echoErrors = false;
    e.events().AddObserver([this](const Json& ev) {
      if (ev.value("kind", std::string()) == "error")
        errors.push_back(ev.value("text", std::string()));
    });
    e.RunFrame(1.0 / 60, {});  // the first frame has no length
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60, {});
  }

  GameObject* Object(const std::string& name, Vec2 at, const std::string& tag = "Untagged") {
    GameObject* o = e.CreateObject(name);
    o->tag = tag;
    o->transform().localPosition = at;
    return o;
  }

  /// A dynamic circle of `radius` with a 1 kg rigidbody.
  Rigidbody2D* Ball(const std::string& name, Vec2 at, float radius = 0.5f,
                    const std::string& tag = "Untagged") {
    GameObject* o = Object(name, at, tag);
    o->AddComponent<CircleCollider2D>(radius);
    return o->AddComponent<Rigidbody2D>();
  }

  /// A box collider on its own static body.
  BoxCollider2D* Wall(const std::string& name, Vec2 at, Vec2 size,
                      const std::string& tag = "Untagged", bool trigger = false) {
    GameObject* o = Object(name, at, tag);
    auto* box = o->AddComponent<BoxCollider2D>(size);
    box->isTrigger = trigger;
    return box;
  }

  CallbackLog* Listen(GameObject* o) { return o->AddComponent<CallbackLog>(&log); }

  Engine e;
  std::vector<std::string> log;
  std::vector<std::string> errors;
};

}  // namespace physics_test
