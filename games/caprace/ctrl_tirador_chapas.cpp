#include "games/caprace/ctrl_tirador_chapas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_node.h"
#include "engine/ui/ui_system.h"
#include "games/caprace/cap_race_tunables.h"
#include "games/caprace/ctrl_chapa.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "session/match_input.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

/// Where the keys' "drag" starts and where the half is tested for covering UI: the middle of the
/// region, two thirds of the way towards its player's edge (clear of the scoreboard and the pause
/// button on the centre line, and of the banner at the edge).
constexpr float kPuntoReferencia = 0.65f;

}  // namespace

// ---- set-up -----------------------------------------------------------------------------------

void Ctrl_TiradorChapas::Start() {
  if (chapa) chapa->tirador = this;
  if (!cpuControlled) return;
  const Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
  if (!game) return;
  const int nivel = game->cpuNivel;
  fEsperaMin = tunables->fEsperaMin.At(nivel, fEsperaMin);
  fEsperaMax = tunables->fEsperaMax.At(nivel, fEsperaMax);
  fuerzaErrorMin = tunables->fuerzaErrorMin.At(nivel, fuerzaErrorMin);
  fuerzaErrorMax = tunables->fuerzaErrorMax.At(nivel, fuerzaErrorMax);
  errorAnguloMax = tunables->errorAnguloMax.At(nivel, errorAnguloMax);
}

void Ctrl_TiradorChapas::Update() {
  if (!chapa) return;
  if (cpuControlled)
    UpdateCpu();
  else
    UpdateHuman();
}

// ---- human --------------------------------------------------------------------------------------

namespace {

/// The region's reference point in game-area pixels (see kPuntoReferencia).
bool PuntoReferencia(engine::Engine& e, const engine::GameObject& go, engine::Vec2& out) {
  engine::UINode node;
  if (!e.ui().Resolve(go, node)) return false;
  const engine::Vec2 local{node.rect.x + node.rect.w * 0.5f,
                           node.rect.y + node.rect.h * kPuntoReferencia};
  out = e.ui().CanvasToScreen(node.toCanvas.Apply(local));
  return true;
}

}  // namespace

bool Ctrl_TiradorChapas::TomaEntrada() const {
  const Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
  if (!game || !game->EnJuego() || !isActiveAndEnabled()) return false;
  engine::Vec2 punto;
  return PuntoReferencia(engine(), gameObject(), punto) &&
         match_input::TouchAtWouldReach(engine(), gameObject(), punto);
}

bool Ctrl_TiradorChapas::Reclama(const engine::Touch& touch) const {
  engine::UISystem& ui = engine().ui();
  engine::UINode node;
  if (!ui.Resolve(gameObject(), node)) return false;
  if (!node.ContainsCanvasPoint(ui.ScreenToCanvas(touch.position))) return false;
  // A finger that began on a button or any other UI belongs to the UI.
  if (ui.IsFingerCaptured(touch.fingerId)) return false;
  return match_input::TouchAtWouldReach(engine(), gameObject(), touch.position);
}

bool Ctrl_TiradorChapas::NadaQueHacer() const {
  // With no input at all and no aim, charge or trigger pull in progress, both branches of
  // UpdateHuman leave everything as it is (UpdateKeys turns the aim by zero, which keeps any
  // angle already within ±π, except that it makes -0 into +0), so the UI need not be asked
  // whether the half takes input: that is two hit tests over every canvas a frame.
  return engine().input().idle() && !chapa->tirando && !cargando_ && !gatilloPulsado_ &&
         keyCarga_ == 0.0f && !std::signbit(keyCarga_) && std::fabs(keyAngulo_) <= kPi &&
         !(keyAngulo_ == 0.0f && std::signbit(keyAngulo_));
}

void Ctrl_TiradorChapas::UpdateHuman() {
  if (NadaQueHacer()) return;
  if (!TomaEntrada()) {
    // Pause, the result screen or an ad came over the half: an aim in progress is dropped, so
    // nothing held under the overlay is shot when it goes.
    chapa->CancelarTiro();
    cargando_ = false;
    keyCarga_ = 0.0f;
    return;
  }
  const engine::Input& input = engine().input();

  // Following: the cap aims while the finger moves and shoots when it lifts.
  if (chapa->tirando && !cargando_) {
    const engine::Touch* found = nullptr;
    for (const engine::Touch& touch : input.touches()) {
      if (touch.fingerId == touchAct.fingerId) found = &touch;
    }
    if (!found || found->phase == engine::TouchPhase::kCanceled) {
      // The finger left the touch list without lifting (the system took it): no shot.
      chapa->CancelarTiro();
    } else {
      touchAct = *found;
      chapa->OnTouchActualizar(touchAct, rotado);
    }
  }

  UpdateKeys();

  if (chapa->tirando || chapa->moviendo || input.touchCount() == 0) return;
  // Claiming: a finger that begins on this half. The cap takes the first; touchAct the last.
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& touch = input.GetTouch(i);
    if (touch.phase != engine::TouchPhase::kBegan || !Reclama(touch)) continue;
    touchAct = touch;
    chapa->OnTouchDown(touchAct);
  }
}

bool Ctrl_TiradorChapas::AlgunaTecla(const std::vector<engine::Key>& keys, bool down) const {
  const engine::Input& input = engine().input();
  for (engine::Key key : keys) {
    if (down ? input.GetKeyDown(key) : input.GetKey(key)) return true;
  }
  return false;
}

float Ctrl_TiradorChapas::Gatillo() const {
  float deepest = 0.0f;
  for (int slot : pads)
    deepest = std::max(deepest, engine().input().GetPadAxis(slot, engine::PadAxis::kRightTrigger));
  return deepest;
}

engine::Touch Ctrl_TiradorChapas::ToqueTeclado(float carga, engine::TouchPhase phase) const {
  engine::Touch touch;
  touch.fingerId = keyFingerId();
  touch.phase = phase;
  engine::UINode node;
  if (!engine().ui().Resolve(gameObject(), node)) return touch;
  const engine::Vec2 base = node.toCanvas.Apply(
      {node.rect.x + node.rect.w * 0.5f, node.rect.y + node.rect.h * kPuntoReferencia});
  // The cap shoots opposite to the drag (along it for the turned player).
  const float arrastre = keyAngulo_ + (rotado ? 0.0f : kPi);
  const engine::Vec2 canvas{base.x + carga * std::cos(arrastre),
                            base.y - carga * std::sin(arrastre)};
  touch.position = engine().ui().CanvasToScreen(canvas);
  return touch;
}

void Ctrl_TiradorChapas::MostrarVistaPrevia() {
  if (!chapa->goFlecha) return;
  chapa->goFlecha->SetActive(true);
  engine::Transform& flecha = chapa->goFlecha->transform();
  flecha.localScale = {0.7f, 0.7f};
  flecha.localRotation = keyAngulo_ * 57.29578f - 90.0f;
}

void Ctrl_TiradorChapas::UpdateKeys() {
  const float dt = engine().time().deltaTime();
  if (cargando_ && !chapa->tirando) {
    cargando_ = false;  // the aim was dropped (an explosion, a cancel)
    keyCarga_ = 0.0f;
  }
  const engine::Input& input = engine().input();
  const match_input::PadBinding turnLeft{pads, {engine::PadButton::kDpadLeft}};
  const match_input::PadBinding turnRight{pads, {engine::PadButton::kDpadRight}};
  const match_input::PadBinding charge{pads, {engine::PadButton::kA}};
  const float giro =
      (AlgunaTecla(keysIzquierda, false) || match_input::PadHeld(input, turnLeft) ? 1.0f : 0.0f) -
      (AlgunaTecla(keysDerecha, false) || match_input::PadHeld(input, turnRight) ? 1.0f : 0.0f);
  keyAngulo_ =
      std::remainder(keyAngulo_ + giro * tunables->keyTurnSpeed * dt * kPi / 180.0f, 2.0f * kPi);
  // A pushed stick points the aim straight away: forward in the player's own view (the turned
  // player sees the track the other way round).
  bool apuntado = false;
  for (int slot : pads) {
    engine::Vec2 d{input.GetPadAxis(slot, engine::PadAxis::kLeftX),
                   -input.GetPadAxis(slot, engine::PadAxis::kLeftY)};
    if (d.Length() < 0.35f) continue;
    if (rotado) d = d * -1.0f;
    keyAngulo_ = std::atan2(d.y, d.x);
    apuntado = true;
    break;
  }
  // The trigger counts as held from a light pull; it lets go a little below that.
  const float gatillo = Gatillo();
  const bool gatilloAntes = gatilloPulsado_;
  gatilloPulsado_ = gatilloPulsado_ ? gatillo > 0.08f : gatillo > 0.15f;
  const bool porGatillo = gatilloPulsado_;

  if (cargando_) {
    if (porGatillo) {
      keyCarga_ = std::max(keyCarga_, std::min(1.0f, gatillo) * tunables->maxDistancia);
      touchAct = ToqueTeclado(keyCarga_, engine::TouchPhase::kMoved);
      chapa->OnTouchActualizar(touchAct, rotado);
    } else if (AlgunaTecla(keysCargar, false) || match_input::PadHeld(input, charge)) {
      keyCarga_ = std::min(tunables->maxDistancia,
                           keyCarga_ + tunables->maxDistancia / tunables->keyChargeSeconds * dt);
      touchAct = ToqueTeclado(keyCarga_, engine::TouchPhase::kMoved);
      chapa->OnTouchActualizar(touchAct, rotado);
    } else {
      touchAct = ToqueTeclado(keyCarga_, engine::TouchPhase::kEnded);
      chapa->OnTouchActualizar(touchAct, rotado);
      cargando_ = false;
      keyCarga_ = 0.0f;
    }
    return;
  }
  if (!chapa->PuedeApuntar()) return;
  if (AlgunaTecla(keysCargar, true) || match_input::PadPressed(input, charge) ||
      (porGatillo && !gatilloAntes)) {
    touchAct = ToqueTeclado(0.0f, engine::TouchPhase::kBegan);
    chapa->OnTouchDown(touchAct);
    cargando_ = chapa->tirando;
    keyCarga_ = 0.0f;
    if (cargando_) MostrarVistaPrevia();
  } else if (giro != 0.0f || apuntado) {
    MostrarVistaPrevia();
  }
}

// ---- CPU ----------------------------------------------------------------------------------------

void Ctrl_TiradorChapas::UpdateCpu() {
  const Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
  if (!game || !game->iniciado || game->terminado()) return;
  if (!chapa->tirando && !chapa->moviendo && !cpuTirando) StartCoroutine(TiradaCPU());
  if (chapa->moviendo) {
    cpuTirando = false;
    chapa->tirando = false;
  }
}

engine::GameObject* Ctrl_TiradorChapas::CalcularCheckPointObj() const {
  const Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
  if (!game || !chapa) return nullptr;
  const engine::Vec2 at = chapa->transform().position();
  engine::GameObject* candidato = nullptr;
  for (size_t i = game->lCheckpoints.size(); i-- > 0;) {
    engine::GameObject* check = game->lCheckpoints[i];
    if (check && (check->transform().position() - at).Length() <= tunables->distMaxFuerzaMax)
      candidato = check;
  }
  return candidato;
}

engine::Routine Ctrl_TiradorChapas::TiradaCPU() {
  ++tiradasPendientes_;
  engine().Log(">>Tirada CPU");
  cpuTirando = true;
  const float espera = engine().random().Range(fEsperaMin, fEsperaMax);
  co_await engine::WaitSeconds(espera);
  if (chapa->moviendo) {
    co_await engine::WaitSeconds(0.1f);
    chapa->tirando = false;
    cpuTirando = false;
    --tiradasPendientes_;
    co_return;
  }
  engine::GameObject* objetivo = CalcularCheckPointObj();
  if (!objetivo) {
    engine().Log(">>Tirada CPU sin objetivo");
    cpuTirando = false;
    --tiradasPendientes_;
    co_return;
  }
  const engine::Vec2 desde = chapa->transform().position();
  const engine::Vec2 hacia = objetivo->transform().position();
  const float d = (hacia - desde).Length();
  const float angulo = std::atan2(hacia.y - desde.y, hacia.x - desde.x);
  const float error = engine().random().Range(-errorAnguloMax, errorAnguloMax);
  const float k = engine().random().Range(fuerzaErrorMin, fuerzaErrorMax);
  chapa->TiroCPU(angulo + error * 0.017453292f,
                 tunables->fuerzaMax * (d / tunables->distMaxFuerzaMax) * k);
  cpuTirando = false;
  --tiradasPendientes_;
}

// ---- automation ---------------------------------------------------------------------------------

bool Ctrl_TiradorChapas::dumpInteractable() const {
  return !cpuControlled && isActiveAndEnabled();
}

void Ctrl_TiradorChapas::AddDumpFields(engine::Json& entry) const {
  entry["cpu"] = cpuControlled;
  entry["aiming"] = chapa && chapa->tirando;
  entry["ready"] = chapa && chapa->PuedeApuntar();
}
