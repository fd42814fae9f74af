/*
 * Runs one runner of the tag match: steering, mud, boot, cap and the camera that follows. Trigger
 * callbacks keep the mud count and the pick-ups, and Update turns that state into a speed each
 * frame. The cap changes heads in Robar, reached from a new bump or from Update while two runners
 * stay in contact; it stuns the loser and protects the taker, and a coroutine ends each of these
 * states.
 */
#include "games/tag/ctrl_corredor_tag.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/trail_renderer.h"
#include "engine/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders_2d.h"
#include "engine/render/camera.h"
#include "games/joystick/ctrl_joystick.h"
#include "games/tag/ctrl_game_tag.h"
#include "games/tag/tag_tunables.h"

namespace {

// Accepts null and calls SetActive only on a change, so Update can ask for the same state every
// frame without toggling the object.
void ShowObject(engine::GameObject* go, bool visible) {
  if (go && go->activeSelf() != visible) go->SetActive(visible);
}

// Two bodies this close past touching still touch: the physics leaves resting bodies overlapping
// or apart by up to its slop (half a centimetre).
constexpr float kHolguraToque = 0.005f;

float RadioDe(const Ctrl_CorredorTag& runner) {
  const auto* circle = runner.GetComponent<engine::CircleCollider2D>();
  return circle ? circle->radius : 0.0f;
}

}  // namespace

void Ctrl_CorredorTag::Start() {
  if (!body) body = GetComponent<engine::Rigidbody2D>();
  if (!cameraPlayer) return;
  const engine::Transform& cam = cameraPlayer->transform();
  // The camera's placement in the scene sets the follow offset: a camera at (0, 3) over a runner
  // at (0, 1) stays 2 units above it.
  const engine::Vec2 delta = cam.position() - transform().position();
  vMovCamara = {delta.x, delta.y, cam.localZ - transform().localZ};
}

void Ctrl_CorredorTag::Update() {
  Ctrl_GameTag* game = Ctrl_GameTag::Instance;
  engine::Engine& e = engine();
  // Game time stands still on the countdown, the pause and the result: no point and no mud
  // sound may come out of a frozen match.
  const bool running = e.time().timeScale() > 0.0f;

  // Rebuilt from 1 each frame, or the factors would pile up. Mud and boot multiply: with
  // multiplicadorZapato at 1.5, a booted runner in mud gets 0.5 × 1.5 = 0.75.
  fMultiplicadorVelocidad = 1.0f;
  if (numBarrosTocando >= 1) {
    fMultiplicadorVelocidad = 0.5f;
    if (game && running) game->AudioBarro();
  }
  if (conZapato) {
    fMultiplicadorVelocidad *= tunables->multiplicadorZapato;
    tZapatoRestante -= e.time().deltaTime();
    if (tZapatoRestante <= 0.0f) {
      tZapatoRestante = 0.0f;
      conZapato = false;
      if (trailBota) ShowObject(&trailBota->gameObject(), false);
    }
  }
  SeguirCamara();

  // A stun overrides mud and boot. Zeroing the velocity each frame also stops a runner that was
  // pushed in the meantime.
  if (stunned) {
    fMultiplicadorVelocidad = 0.0f;
    if (body) body->SetVelocity({});
    SetVelocidadAnim(0.0f);
  } else {
    engine::Vec2 d;
    if (joystick && joystick->isActiveAndEnabled()) d = {joystick->movX(), joystick->movY()};
    // Only the stick's direction counts: (0.3, 0.4) becomes (0.6, 0.8), so a slight tilt already
    // gives full speed. The test keeps a zero vector from being normalized.
    if (d.SqrLength() > 0.0f) d = d.Normalized();
    if (body) body->SetVelocity(d * (tunables->velocidadBase * fMultiplicadorVelocidad));
    // The length of d is 1 or 0 here, so a moving runner passes on the multiplier itself, such as
    // 0.5 in mud without a boot.
    SetVelocidadAnim(d.Length() * fMultiplicadorVelocidad);
    // Moving up gives 90 - 90 = 0 degrees, moving right 0 - 90 = -90. Without input the runner
    // keeps its last facing.
    if (d.SqrLength() > 0.0f && goCharRot) {
      goCharRot->transform().localRotation = std::atan2(d.y, d.x) * engine::kRadToDeg - 90.0f;
    }
    const float now = static_cast<float>(e.time().time());
    if (conGorra && running && game && now > tIniCorona + 1.0f) {
      tIniCorona = now;
      game->AddPuntos(numJugador, 1);
    }
  }

  // A runner still touching the wearer when the wearer's protection runs out takes the cap then,
  // as a new bump would: a bump is only felt in the step the two bodies start touching.
  if (game && running && !game->terminado() && !conGorra) {
    for (Ctrl_CorredorTag* other : game->lCorredores) {
      if (other && other != this && other->conGorra && !other->invencible && Tocando(*other)) {
        engine().Log(">>colision con GORRA");
        Robar(*other);
        // This runner wears the cap now, so the search has to end.
        break;
      }
    }
  }

  // The velocity read here is the one set above, so a runner that stands or is stunned in mud
  // shows no splashes. Against the CPU the trigger callbacks alone switch the effect.
  if (game && !game->vsCPU) {
    MostrarLodo(numBarrosTocando >= 1 && body && body->velocity().SqrLength() > 0.0f);
  }
}

void Ctrl_CorredorTag::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& go = other.gameObject();
  Ctrl_GameTag* game = Ctrl_GameTag::Instance;
  if (go.tag == "barro_tag") {
    // A count and not a flag, as patches may overlap: entering two gives 2, and leaving one gives
    // 1, still slowed.
    ++numBarrosTocando;
    MostrarLodo(true);
  } else if (go.tag == "gorra_tag") {
    // Two runners reaching the cap in one step: the first one takes it off the ground.
    if (!go.activeInHierarchy() || conGorra) return;
    PonerCorona();
    go.SetActive(false);
    Destello();
    if (game) Play(game->sounds.audio_item);
  } else if (go.tag == "bota_tag") {
    // A boot already taken (by the other runner in the same step) is gone.
    if (!game || !game->QuitarBota(&go)) return;
    conZapato = true;
    if (trailBota) ShowObject(&trailBota->gameObject(), true);
    // A second boot refills the time to the full tZapatoMax; it does not add to what is left.
    tZapatoRestante = tunables->tZapatoMax;
    Destello();
    Play(game->sounds.audio_item);
  }
}

void Ctrl_CorredorTag::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "barro_tag") return;
  numBarrosTocando = std::max(0, numBarrosTocando - 1);
  if (numBarrosTocando <= 0) MostrarLodo(false);
}

void Ctrl_CorredorTag::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->tag != "jugador_tag") return;
  engine().Log(">>colision jugadoress");
  Ctrl_CorredorTag* other = collision.gameObject->GetComponent<Ctrl_CorredorTag>();
  // The runner without the cap does the taking. In the wearer's own callback the other one has no
  // cap, so it ends here.
  if (!other || other == this || !other->conGorra || other->invencible) return;
  engine().Log(">>colision con GORRA");
  Robar(*other);
}

// Moves the cap and protects the taker within one call. If the loser's callback for the same bump
// comes afterwards, it finds the new wearer invencible and cannot take the cap straight back.
bool Ctrl_CorredorTag::Robar(Ctrl_CorredorTag& other) {
  if (&other == this || !other.conGorra || other.invencible) return false;
  other.QuitarCorona();
  PonerCorona();
  invencible = true;
  // A wait left over from earlier protection would clear invencible too soon.
  if (rutinaInvencible_) StopCoroutine(rutinaInvencible_);
  rutinaInvencible_ = StartCoroutine(EsperarQuitarInvencible());
  if (Ctrl_GameTag* game = Ctrl_GameTag::Instance) Play(game->sounds.audio_choque);
  return true;
}

float Ctrl_CorredorTag::DistanciaToque(const Ctrl_CorredorTag& other) const {
  return RadioDe(*this) + RadioDe(other);
}

// Compares the distance between the objects' positions with the sum of the radii plus the slack:
// two radii of 0.4 touch up to 0.805. A missing or disabled circle on either side counts as not
// touching.
bool Ctrl_CorredorTag::Tocando(const Ctrl_CorredorTag& other) const {
  const auto* mine = GetComponent<engine::CircleCollider2D>();
  const auto* theirs = other.GetComponent<engine::CircleCollider2D>();
  if (!mine || !theirs || !mine->isActiveAndEnabled() || !theirs->isActiveAndEnabled())
    return false;
  return engine::Vec2::Distance(transform().position(), other.transform().position()) <=
         DistanciaToque(other) + kHolguraToque;
}

void Ctrl_CorredorTag::PonerCorona() {
  conGorra = true;
  ShowObject(goGorraOro, true);
}

void Ctrl_CorredorTag::QuitarCorona() {
  conGorra = false;
  ShowObject(goGorraOro, false);
  stunned = true;
  ShowObject(goPartStunned, true);
  // The stun restarts at full length. With tStunned at 3, a wait begun 2 seconds ago would
  // otherwise end the new stun after 1 second.
  if (rutinaStunned_) StopCoroutine(rutinaStunned_);
  rutinaStunned_ = StartCoroutine(EsperarQuitarStunned());
  if (Ctrl_GameTag* game = Ctrl_GameTag::Instance) Play(game->sounds.audio_mareado);
}

engine::Routine Ctrl_CorredorTag::EsperarQuitarInvencible() {
  co_await engine::WaitSeconds(tunables->tInvencible);
  invencible = false;
  // Clearing the handle tells Robar that no wait is left to stop.
  rutinaInvencible_ = {};
}

engine::Routine Ctrl_CorredorTag::EsperarQuitarStunned() {
  co_await engine::WaitSeconds(tunables->tStunned);
  stunned = false;
  ShowObject(goPartStunned, false);
  rutinaStunned_ = {};
}

void Ctrl_CorredorTag::SetVelocidadAnim(float value) {
  if (!goChar) return;
  if (auto* animator = goChar->GetComponent<engine::Animator>())
    animator->SetFloat("velocidad", value);
}

void Ctrl_CorredorTag::MostrarLodo(bool visible) {
  ShowObject(goPartLodo, visible);
}

void Ctrl_CorredorTag::SeguirCamara() {
  if (!cameraPlayer) return;
  engine::Transform& cam = cameraPlayer->transform();
  const engine::Vec2 follow = transform().position() + engine::Vec2{vMovCamara.x, vMovCamara.y};
  // When the bounds cross, the camera takes their middle: lo 3 and hi 1 give 2. std::clamp must
  // not be called with lo above hi.
  auto limit = [](float v, float lo, float hi) {
    return lo <= hi ? std::clamp(v, lo, hi) : 0.5f * (lo + hi);
  };
  cam.SetPosition(
      {limit(follow.x, camaraMin.x, camaraMax.x), limit(follow.y, camaraMin.y, camaraMax.y)});
  // Depth keeps its starting distance from the runner and is not limited.
  cam.localZ = transform().localZ + vMovCamara.z;
}

void Ctrl_CorredorTag::Play(const engine::AudioClipPtr& clip) {
  if (AudioManager::Instance) AudioManager::Instance->PlaySound(clip, 1.0f, true);
}

void Ctrl_CorredorTag::Destello() {
  if (!goPartItem) return;
  // Showing an object that is already active would change nothing; hiding it first lets a second
  // pick-up soon after the first start the effect again.
  goPartItem->SetActive(false);
  goPartItem->SetActive(true);
}
