/*
 * Runs one cap from aim to rest. A touch goes through OnTouchDown and OnTouchActualizar to Tirar,
 * while the CPU enters at TiroCPU; both meet in Disparar, which pushes the body and starts a
 * half-second wait. After it, or at once on a collision, moviendo is set and Update watches the
 * speed until it can judge the stop: on the road the position becomes the new return point, off it
 * EsperarRecolocar explodes the cap and puts it back. Race progress and sounds go through
 * Ctrl_GameCapRace when an instance exists.
 */
#include "games/caprace/ctrl_chapa.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_system.h"
#include "games/caprace/cap_race_tunables.h"
#include "games/caprace/ctrl_game_cap_race.h"
#include "games/caprace/ctrl_tirador_chapas.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
/// Below this speed (world units / s) a watched cap has come to rest.
constexpr float kVelocidadReposo = 0.5f;
/// Shot force per pixel of drag.
constexpr float kFuerzaPorPixel = 3.0f;

void Play(const engine::AudioClipPtr& clip) {
  if (AudioManager::Instance && clip) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

// ---- state ------------------------------------------------------------------------------------

float Ctrl_Chapa::Velocidad() const {
  return body ? body->velocity().Length() : 0.0f;
}

bool Ctrl_Chapa::PuedeApuntar() const {
  // Speed can be compared with exactly zero because Update sets the velocity to zero at rest. The
  // test also covers the half second after a shot, when the cap slides but moviendo is still
  // false.
  return !tirando && !moviendo && !explotando_ && body && Velocidad() == 0.0f;
}

void Ctrl_Chapa::MostrarIndicador(bool visible) {
  if (goIndicadorTirar) goIndicadorTirar->SetActive(visible);
}

void Ctrl_Chapa::Start() {
  body = GetComponent<engine::Rigidbody2D>();
  if (camChapa) vMovCamara = camChapa->transform().position() - transform().position();
  vPosUltimaValida = transform().position();
  MostrarIndicador(true);
}

// ---- the frame --------------------------------------------------------------------------------

void Ctrl_Chapa::Update() {
  if (camChapa) camChapa->transform().SetPosition(transform().position() + vMovCamara);
  if (!moviendo || !body || Velocidad() >= kVelocidadReposo) return;

  body->SetVelocity({});
  // Cleared before the road test so that the next frame does not judge the same stop again and
  // start a second explosion.
  moviendo = false;
  if (tirador) tirador->cpuTirando = false;
  // A count rather than a flag, because road areas can overlap: leaving one while still on another
  // keeps it above zero.
  if (iTocandoCarreteras <= 0) {
    StartCoroutine(EsperarRecolocar());
    return;
  }
  MostrarIndicador(true);
  engine().Log(">>distancia " + Number((transform().position() - vPosUltimaValida).Length()));
  vPosUltimaValida = transform().position();
  if (Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance) {
    game->ActualizarPosMiniMapa(iJugador);
    Play(game->sounds.audio_posibleTirar);
  }
}

// ---- aiming and shooting ------------------------------------------------------------------------

engine::Vec2 Ctrl_Chapa::PuntoLienzo(const engine::Touch& touch) const {
  const engine::Vec2 canvas = engine().ui().ScreenToCanvas(touch.position);
  return {canvas.x, -canvas.y};
}

void Ctrl_Chapa::OnTouchDown(const engine::Touch& touch) {
  if (tirando || !body || Velocidad() != 0.0f || moviendo || explotando_) return;
  engine().Log(">>OnMouseDown");
  tirando = true;
  vPosIni = PuntoLienzo(touch);
}

void Ctrl_Chapa::OnTouchActualizar(const engine::Touch& touch, bool rotado) {
  if (!tirando) return;
  if (touch.phase == engine::TouchPhase::kEnded) {
    Tirar(touch, rotado);
    return;
  }
  const engine::Vec2 p = PuntoLienzo(touch);
  const float angulo = std::atan2(p.y - vPosIni.y, p.x - vPosIni.x);
  const float d = std::min((p - vPosIni).Length(), tunables->maxDistancia);
  if (!goFlecha) return;
  goFlecha->SetActive(d > 0.0f);
  engine::Transform& flecha = goFlecha->transform();
  const float escala = d / 100.0f + 0.4f;
  flecha.localScale = {escala, escala};
  // The arrow shows the shot, opposite to the drag. As it points along +y at rotation 0, drag
  // angle + 180 - 90 leaves + 90: a drag straight down (-90 degrees) gives rotation 0, an arrow
  // pointing up.
  flecha.localRotation = angulo * 57.29578f + 90.0f + (rotado ? 180.0f : 0.0f);
}

void Ctrl_Chapa::Tirar(const engine::Touch& touch, bool rotado) {
  tirando = false;
  const engine::Vec2 p = PuntoLienzo(touch);
  const float angulo = std::atan2(p.y - vPosIni.y, p.x - vPosIni.x);
  const float d = std::min((p - vPosIni).Length(), tunables->maxDistancia);
  const float tiro = angulo + kPi + (rotado ? kPi : 0.0f);
  // A 300-pixel drag gives 900. A tap without movement gives zero force but still runs Disparar,
  // so the indicator returns only when Update next finds the cap at rest on the road.
  Disparar({d * std::cos(tiro) * kFuerzaPorPixel, d * std::sin(tiro) * kFuerzaPorPixel});
}

void Ctrl_Chapa::TiroCPU(float angulo, float fRelFuerza) {
  tirando = false;
  if (explotando_) return;
  Disparar({std::cos(angulo) * fRelFuerza, std::sin(angulo) * fRelFuerza});
}

void Ctrl_Chapa::Disparar(engine::Vec2 fuerza) {
  ultimaFuerza_ = fuerza;
  if (body) body->AddForce(fuerza, engine::ForceMode2D::kForce);
  MostrarIndicador(false);
  if (goFlecha) goFlecha->SetActive(false);
  StartCoroutine(EsperarComprobarParar());
  if (Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance) Play(game->sounds.audio_tiro);
}

void Ctrl_Chapa::CancelarTiro() {
  if (!tirando) return;
  tirando = false;
  if (goFlecha) goFlecha->SetActive(false);
}

engine::Routine Ctrl_Chapa::EsperarComprobarParar() {
  co_await engine::WaitSeconds(0.5f);
  // Watching starts late because the cap has no speed until physics applies the force; Update
  // would take that for a stop.
  moviendo = true;
}

// ---- contacts -----------------------------------------------------------------------------------

void Ctrl_Chapa::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& go = other.gameObject();
  Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance;
  if (go.tag == "camino_chapas") {
    ++iTocandoCarreteras;
  } else if (go.tag == "checkpoint") {
    if (game) game->ChapaCheckPoint(iJugador, &go);
  } else if (go.tag == "meta_chapas") {
    if (game) game->ChapaMeta(iJugador);
  }
}

void Ctrl_Chapa::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().tag == "camino_chapas") --iTocandoCarreteras;
}

void Ctrl_Chapa::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  MostrarIndicador(false);
  if (goFlecha) goFlecha->SetActive(false);
  // A resting cap that is hit must be watched as well, so that wherever it ends up is judged like
  // the end of a shot.
  moviendo = true;
  if (Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance) game->SonidoChoque();
}

// ---- explosion ----------------------------------------------------------------------------------

void Ctrl_Chapa::PosicionInvalida() {
  StartCoroutine(EsperarRecolocar());
}

engine::Routine Ctrl_Chapa::EsperarRecolocar() {
  explotando_ = true;
  CancelarTiro();
  auto* collider = GetComponent<engine::CircleCollider2D>();
  if (goCirculo) goCirculo->SetActive(false);
  if (goPartExplosion) {
    goPartExplosion->SetActive(false);
    goPartExplosion->SetActive(true);
  }
  if (collider) collider->SetEnabled(false);
  if (Ctrl_GameCapRace* game = Ctrl_GameCapRace::Instance) Play(game->sounds.audio_explosion);

  co_await engine::WaitSeconds(1.5f);

  MostrarIndicador(true);
  // Moved while the collider is still off, so the cap can touch things again only at the return
  // point and not where it exploded.
  transform().SetPosition(vPosUltimaValida);
  if (collider) collider->SetEnabled(true);
  if (goCirculo) goCirculo->SetActive(true);
  if (tirador) tirador->cpuTirando = false;
  explotando_ = false;
}
