// Scenes are built in code. Each scene registers its builder by name in one line beside it:
//   static engine::SceneRegistrar reg("TugWar", &BuildTugWarScene);
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

class SceneRegistry {
 public:
  /// The registry of every scene linked into the program.
  static SceneRegistry& Global();

  void Register(std::string name, SceneBuilder builder);
  /// Builder of `name`, or null when no scene has that name.
  const SceneBuilder* Find(const std::string& name) const;
  /// Registered names in registration order (the "build index").
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Entry> entries_;
};

struct SceneRegistrar {
  SceneRegistrar(std::string name, SceneBuilder builder) {
    SceneRegistry::Global().Register(std::move(name), std::move(builder));
  }
};

}  // namespace engine
