// The whole game booted in process straight into the scene "Menu", with helpers to fake the
// return from a match and to read what the menu did.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_registry.h"
#include "frontend/ctrl_boton_nivel.h"
#include "services/android_rate.h"
#include "session/session_fixture.h"

namespace testing_support {

class MenuTest : public SessionTest {
 protected:
  void TearDown() override {
    SessionTest::TearDown();
    AndroidRate::Instance = nullptr;
  }

  /// Boots into the menu and lets its panels finish their entrance.
  void BootMenu(std::vector<std::string> prefs = {}, const std::string& mode = "solo",
                const std::string& difficulty = "normal",
                const std::string& systemLanguage = "English") {
    Boot(std::move(prefs), mode, difficulty, "Menu", systemLanguage);
    if (!AndroidRate::Instance) {
      engine::GameObject* go = e->CreateObject("AndroidRate");
      e->DontDestroyOnLoad(go);
      go->AddComponent<AndroidRate>();
    }
    RunFrames(*e, 30);
  }

  /// What a match scene does when it hands back: the flag, then the menu scene.
  void ReturnToMenu() {
    session()->menuDesdeJuego = true;
    ASSERT_TRUE(e->LoadScene("Menu"));
    RunFrames(*e, 45);
  }

  /// Registers an empty scene under `name` unless the build has a real one.
  static void EnsureScene(const std::string& name) {
    if (!engine::SceneRegistry::Global().Find(name)) {
      engine::SceneRegistry::Global().Register(name, [](engine::Engine&) {});
    }
  }

  std::vector<std::string> PinwickLogs() const {
    std::vector<std::string> out;
    for (const std::string& line : recorder->Logs()) {
      if (line.rfind(">>>FIREBASE EVENT: ", 0) == 0) out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> SceneLoads() const {
    std::vector<std::string> out;
    for (const auto& ev : recorder->OfKind("scene")) out.push_back(ev["name"]);
    return out;
  }

  bool MusicStopped() const {
    for (const auto& ev : recorder->OfKind("music")) {
      if (ev["action"] == "stop") return true;
    }
    return false;
  }

  Ctrl_BotonNivel* Level(int iNivel) const {
    for (engine::Component* c : e->components()) {
      auto* level = dynamic_cast<Ctrl_BotonNivel*>(c);
      if (level && !level->destroyed() && level->iNivel == iNivel) return level;
    }
    return nullptr;
  }
};

}  // namespace testing_support
