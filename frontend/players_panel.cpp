/*
 * Edits the two players' profiles in the preference store and paints them as badges and as the two
 * facing halves of the picker. A tap on a name preset, colour or animal loads the stored profile,
 * changes one field and hands it to Change, which stores it and then has RefreshAll repaint both
 * halves and the badges listed in shownElsewhere from the store. Typing is a mode held in typing_,
 * with the raw text in typed_: Update reads the keys, stores the cleaned name as it changes and
 * keeps the focus navigator off meanwhile. stoppedFrame_ marks the frame in which typing ended, so
 * that the same key press cannot start it again.
 */
#include "frontend/players_panel.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "frontend/ctrl_menu.h"
#include "frontend/menu_panel.h"
#include "frontend/panel_kit.h"
#include "localisation/text_codes.h"
#include "session/ui_style.h"

namespace {

using engine::GameObject;
using engine::RectSettings;
namespace tc = text_codes;

using panel_kit::PlayClick;
using panel_kit::Tint;

engine::Sprite Art(engine::Engine& e, const std::string& name) {
  return e.renderer().sprites().Load(name);
}

/// The character a key types into a name, or 0.
char KeyChar(engine::Key k) {
  // The subtraction below needs the letters to be consecutive in the Key enum, and the digits too.
  // Letters come out in lower case; Update decides which become capitals.
  const int v = static_cast<int>(k);
  if (v >= static_cast<int>(engine::Key::kA) && v <= static_cast<int>(engine::Key::kZ))
    return static_cast<char>('a' + (v - static_cast<int>(engine::Key::kA)));
  if (v >= static_cast<int>(engine::Key::k0) && v <= static_cast<int>(engine::Key::k9))
    return static_cast<char>('0' + (v - static_cast<int>(engine::Key::k0)));
  if (k == engine::Key::kSpace) return ' ';
  return 0;
}

/// Removes the last character (a whole UTF-8 sequence).
void EraseLast(std::string& s) {
  // Bytes of the form 10xxxxxx continue a character, so the loop goes on until it has removed a
  // byte that starts one. For "é" (C3 A9) it drops A9, goes on, drops C3 and stops; an ASCII
  // letter takes one pass and an empty string none.
  while (!s.empty()) {
    const auto c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

// ---- badge ------------------------------------------------------------------------------------

void PlayerBadge::Refresh() {
  // Reads the store again on each call, so a caller that changes player, cpu, chosenNameOnly or
  // maxChars must call Refresh for it to show. The disc, picture and name may each be null and are
  // then skipped.
  const players::Profile p = players::Load(engine().prefs(), player);
  if (disc) disc->color = cpu ? style::kPlayer2 : players::ColorOf(p);
  if (look) look->sprite = Art(engine(), cpu ? "face_medium" : players::ArtOf(p, player));
  if (!name) return;
  std::string shown = chosenNameOnly && !cpu ? p.name : players::DisplayName(p, player, cpu);
  if (maxChars > 0) {
    // Count characters, not bytes, so a name in any script is cut between letters.
    size_t chars = 0, at = 0;
    // Stops at the first byte of character number maxChars + 1. With maxChars 3, "Zoë1" stops at
    // byte 4, the "1", because ë takes bytes 2 and 3, and becomes "Zoë…". A name of exactly three
    // characters runs to the end and gets no ellipsis.
    for (; at < shown.size(); ++at) {
      if ((static_cast<unsigned char>(shown[at]) & 0xC0) == 0x80) continue;
      if (chars++ == maxChars) break;
    }
    if (at < shown.size()) shown = shown.substr(0, at) + "\u2026";
  }
  name->text = shown;
}

// The disc, rim and picture share one centre, half a disc below the top edge, and scale with
// discSize. None of them is a raycast target, so a badge laid over a button does not take its
// taps.
PlayerBadge* BuildPlayerBadge(engine::Engine& e, GameObject& parent, const std::string& name,
                              const RectSettings& rect, int player, float discSize,
                              float nameSize) {
  GameObject* go = engine::CreateUIObject(e, name, parent, rect);
  auto* badge = go->AddComponent<PlayerBadge>();
  badge->player = player;
  badge->disc = engine::CreateImage(
      e, "Disc", *go,
      {.rect = style::Centered({0.5f, 0.0f}, {0.0f, discSize * 0.5f}, {discSize, discSize}),
       .color = style::kPlayer1,
       .cornerRadius = discSize * 0.5f,
       .raycastTarget = false});
  engine::CreateImage(e, "Rim", *go,
                      {.rect = style::Centered({0.5f, 0.0f}, {0.0f, discSize * 0.5f},
                                               {discSize * 0.8f, discSize * 0.8f}),
                       .color = engine::colors::kWhite.WithAlpha(0.35f),
                       .cornerRadius = discSize * 0.4f,
                       .raycastTarget = false});
  badge->look = engine::CreateImage(e, "Look", *go,
                                    {.rect = style::Centered({0.5f, 0.0f}, {0.0f, discSize * 0.5f},
                                                             {discSize * 0.84f, discSize * 0.84f}),
                                     .sprite = Art(e, "runner_blue"),
                                     .preserveAspect = true,
                                     .aspectRatio = 1.0f,
                                     .raycastTarget = false});
  // With a nameSize of 0 the name pointer stays null and Refresh leaves out the text. The smallest
  // size is capped by nameSize itself: 40 may shrink to 28, while 20 stays at 20.
  if (nameSize > 0.0f) {
    badge->name = engine::CreateLabel(
        e, "Nombre", *go,
        {.rect = RectSettings::At({0.5f, 1.0f}, {}, {rect.sizeDelta.x, nameSize * 1.3f}),
         .style = {.size = nameSize,
                   .color = style::kInk,
                   .bold = true,
                   .wrap = false,
                   .minSize = std::min(nameSize, 28.0f)}});
  }
  badge->Refresh();
  return badge;
}

// ---- picker -----------------------------------------------------------------------------------

void Ctrl_Players::Mostrar() {
  ShowMenuPanel(&gameObject());
  PlayClick();
}

// Hiding the panel in the middle of a name must also give the menu its focus back; relying on
// Update alone could leave the navigator switched off. No repaint is needed, since OnEnable does
// one.
void Ctrl_Players::OnDisable() {
  typing_ = 0;
  if (auto* nav = engine().FindObjectOfType<engine::FocusNavigator>()) nav->SetEnabled(true);
}

void Ctrl_Players::ClickCerrar() {
  StopTyping();
  HideMenuPanel(&gameObject());
  PlayClick();
}

// Always opens with no name being typed. The old typed_ may stay, because ClickNombre reloads it
// when typing starts from 0.
void Ctrl_Players::OnEnable() {
  typing_ = 0;
  RefreshAll();
}

void Ctrl_Players::ClickNombre(int player) {
  if (engine().time().frameCount() == stoppedFrame_) return;  // Enter that ended typing
  // Compared before typing_ changes: a second tap on the same name keeps typed_ with its trailing
  // space, while moving to the other player loads that player's stored name. The name left behind
  // is not lost, as Update stores it while it is typed.
  if (typing_ != player) typed_ = players::Load(engine().prefs(), player).name;
  typing_ = player;
  PlayClick();
  RefreshAll();
}

// 3 - player gives the other player (1 to 2, 2 to 1), so the players must be numbered 1 and 2.
void Ctrl_Players::ClickSiguienteNombre(int player) {
  players::Profile p = players::Load(engine().prefs(), player);
  const players::Profile other = players::Load(engine().prefs(), 3 - player);
  // Cycle through the presets the other player does not use, then no name.
  const auto& names = players::kNamePresets;
  auto at = std::find(names.begin(), names.end(), p.name);
  // A typed or empty name is not among the presets and starts at the first one. From preset 2 the
  // search moves to 3, or to 4 if the other player has 3; past the end the name becomes empty, and
  // the next tap starts again at 0.
  size_t next = at == names.end() ? 0 : static_cast<size_t>(at - names.begin()) + 1;
  while (next < names.size() && names[next] == other.name) ++next;
  p.name = next < names.size() ? names[next] : "";
  // Typing has to end before the preset is stored: typed_ still holds the old text, and the next
  // Update would write it back over the preset.
  StopTyping();
  Change(player, p);
  PlayClick();
}

// The index is stored as given. What keeps the two colours apart is RefreshAll, which disables the
// swatch of the colour the other player wears.
void Ctrl_Players::ClickColor(int player, int color) {
  players::Profile p = players::Load(engine().prefs(), player);
  p.color = color;
  Change(player, p);
  PlayClick();
}

// Unlike a colour, an animal may be picked by both players. Typing also continues through this
// tap, because the profile is loaded afresh and keeps the letters stored so far.
void Ctrl_Players::ClickAnimal(int player, int animal) {
  players::Profile p = players::Load(engine().prefs(), player);
  p.animal = animal;
  Change(player, p);
  PlayClick();
}

// The store comes first, since RefreshAll and the badges read the profiles from there and would
// otherwise paint the old one.
void Ctrl_Players::Change(int player, const players::Profile& p) {
  players::Store(engine().prefs(), player, p);
  RefreshAll();
}

// Does nothing when no name is being typed, so closing the panel or picking a preset does not set
// stoppedFrame_ and block a tap on the name in that frame.
void Ctrl_Players::StopTyping() {
  if (typing_ == 0) return;
  typing_ = 0;
  stoppedFrame_ = engine().time().frameCount();
  RefreshAll();
}

void Ctrl_Players::Update() {
  // While a name is typed its keys are letters, Space and Enter, not menu moves and presses;
  // the focus comes back a frame after typing stops, so the Enter that ends it presses nothing.
  if (auto* nav = engine().FindObjectOfType<engine::FocusNavigator>()) {
    const bool typingNow = typing_ != 0 || engine().time().frameCount() == stoppedFrame_;
    // The two values are equal exactly when the navigator is in the wrong state, so it is switched
    // on a change and not on each frame.
    if (nav->enabled() == typingNow) nav->SetEnabled(!typingNow);
  }
  if (typing_ == 0) return;
  const engine::Input& input = engine().input();
  // Enter and back both keep the name, as its letters are already stored. The return skips any
  // letter pressed in the same frame.
  if (input.GetKeyDown(engine::Key::kEnter) || input.backPressed()) {
    StopTyping();
    return;
  }
  players::Profile p = players::Load(engine().prefs(), typing_);
  std::string name = typed_;
  if (input.GetKeyDown(engine::Key::kBackspace)) EraseLast(name);
  // The range must span space, letters and digits in the Key enum; other keys in it give 0 and are
  // skipped. Several keys pressed in one frame are added in enum order.
  for (int k = static_cast<int>(engine::Key::kSpace); k <= static_cast<int>(engine::Key::k9); ++k) {
    const auto key = static_cast<engine::Key>(k);
    const char c = KeyChar(key);
    if (c == 0 || !input.GetKeyDown(key)) continue;
    // The first letter of a word becomes a capital: "ana maria" is stored as "Ana Maria". A digit
    // counts as the start, so "2b" keeps its small b.
    const bool wordStart = name.empty() || name.back() == ' ';
    name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // The text as typed keeps one trailing space (the next word follows); the stored name is clean.
  const bool trailingSpace = !name.empty() && name.back() == ' ';
  std::string cleaned = players::CleanName(name);
  typed_ = cleaned;
  // After "Ana" and a space, cleaning gives "Ana" and the space is put back, so the next letter
  // starts a new word. It is left out for an empty name and at the maximum length, which is
  // counted in bytes.
  if (trailingSpace && !cleaned.empty() && cleaned.size() < players::kMaxNameLength) typed_ += ' ';
  // This is reached on frames without a key press too, so an unchanged name is repainted but not
  // written to the store again.
  if (cleaned == p.name) {
    RefreshAll();
    return;
  }
  p.name = cleaned;
  Change(typing_, p);
}

// Both halves are repainted whichever player changed, because each one's swatches depend on the
// other's colour.
void Ctrl_Players::RefreshAll() {
  for (int i = 0; i < 2; ++i) {
    Half& h = halves[static_cast<size_t>(i)];
    const int player = i + 1;
    const players::Profile p = players::Load(engine().prefs(), player);
    const players::Profile other = players::Load(engine().prefs(), 3 - player);
    if (h.badge) h.badge->Refresh();
    if (h.nameText) {
      std::string shown =
          p.name.empty() && typing_ != player ? players::DisplayName(p, player, false) : p.name;
      // An unnamed player shows a faint default name; once typing starts it gives way to a lone
      // "_". The text comes from the stored name, so a trailing space in typed_ is not seen: "Ana
      // " shows as "Ana_".
      if (typing_ == player) shown += "_";
      h.nameText->text = shown;
      h.nameText->style.color =
          p.name.empty() && typing_ != player ? style::kInk.WithAlpha(0.45f) : style::kInk;
    }
    if (h.nameButton) Tint(h.nameButton, typing_ == player ? style::kGold : engine::colors::kWhite);
    for (size_t c = 0; c < h.colors.size(); ++c) {
      if (!h.colors[c]) continue;
      // A colour the other player wears is theirs: the two always look apart.
      h.colors[c]->interactable = static_cast<int>(c) != other.color;
      // Found by the name BuildHalf gives it; renaming one without the other would leave the
      // selection mark stuck.
      if (auto* ring = h.colors[c]->gameObject().transform().Find("Ring"))
        ring->gameObject().SetActive(static_cast<int>(c) == p.color);
    }
    for (size_t a = 0; a < h.animals.size(); ++a) {
      if (!h.animals[a]) continue;
      Tint(h.animals[a],
           static_cast<int>(a) == p.animal ? players::ColorOf(p) : style::kInk.WithAlpha(0.08f));
    }
  }
  for (PlayerBadge* b : shownElsewhere)
    if (b) b->Refresh();
}

namespace {

// Both halves use the same layout in their own coordinates; turning the whole object by 180
// degrees makes player 2's readable from the far side. The click handlers copy the panel pointer
// and the indexes, so the panel must live as long as the buttons.
void BuildHalf(engine::Engine& e, GameObject& card, Ctrl_Players& panel, int player) {
  const bool far = player == 2;
  GameObject* half = engine::CreateUIObject(
      e, far ? "P2" : "P1", card,
      style::Centered({0.5f, far ? 0.25f : 0.75f}, {0.0f, far ? 10.0f : -10.0f}, {960.0f, 760.0f}));
  if (far) half->transform().localRotation = 180.0f;
  Ctrl_Players::Half& h = panel.halves[static_cast<size_t>(player - 1)];
  const std::string id = "players.p" + std::to_string(player) + ".";
  Ctrl_Players* owner = &panel;

  style::CodeLabel(
      e, *half, "Titulo", RectSettings::At({0.5f, 0.0f}, {0.0f, 10.0f}, {900.0f, 80.0f}),
      player == 1 ? tc::kMenuPlayer1 : tc::kMenuPlayer2, 54.0f, style::kInk.WithAlpha(0.7f));
  // The name size of 0 leaves out the badge's own label, because the name button beside it shows
  // the name.
  h.badge = BuildPlayerBadge(e, *half, "Badge",
                             RectSettings::At({0.0f, 0.0f}, {40.0f, 100.0f}, {210.0f, 210.0f}),
                             player, 210.0f, 0.0f);
  h.nameButton = engine::CreateButton(
      e, id + "name", *half,
      {.id = id + "name",
       .rect = RectSettings::At({0.0f, 0.0f}, {290.0f, 105.0f}, {620.0f, 120.0f}),
       .color = engine::colors::kWhite,
       .cornerRadius = 36.0f,
       .onClick = [owner, player] { owner->ClickNombre(player); }});
  h.nameText =
      style::Label(e, h.nameButton->gameObject(), "Texto", RectSettings::Stretch(24.0f), "", 64.0f);
  h.nameText->style.minSize = 32.0f;
  h.nameText->style.wrap = false;
  engine::Button* next = style::CodeButton(
      e, *half, id + "name_next", RectSettings::At({0.0f, 0.0f}, {290.0f, 240.0f}, {620.0f, 90.0f}),
      tc::kPartyNextName, style::kPurple, [owner, player] { owner->ClickSiguienteNombre(player); });
  if (auto* label = next->gameObject().GetComponentInChildren<engine::Text>(true)) {
    label->style.size = 44.0f;
    label->style.minSize = 28.0f;
  }

  for (size_t c = 0; c < players::kColors.size(); ++c) {
    const float x = 105.0f + 150.0f * static_cast<float>(c);
    // Ids count from 1 while the handler passes the index from 0: "players.p1.color.1" picks
    // colour 0. Centres are 150 apart, at 105, 255, 405 and so on.
    engine::Button* swatch = engine::CreateButton(
        e, id + "color." + std::to_string(c + 1), *half,
        {.id = id + "color." + std::to_string(c + 1),
         .rect = style::Centered({0.0f, 0.0f}, {x, 420.0f}, {120.0f, 120.0f}),
         .color = players::kColors[c],
         .cornerRadius = 60.0f,
         .onClick = [owner, player, c] { owner->ClickColor(player, static_cast<int>(c)); }});
    // An inset of 30 on the 120 wide swatch leaves 60, so the dot's radius of 30 makes it a full
    // circle. RefreshAll switches this object to mark the chosen colour.
    GameObject* ring =
        engine::CreateUIObject(e, "Ring", swatch->gameObject(), RectSettings::Stretch(30.0f));
    engine::CreateImage(
        e, "Dot", *ring,
        {.color = engine::colors::kWhite, .cornerRadius = 30.0f, .raycastTarget = false});
    h.colors[c] = swatch;
  }
  for (size_t a = 0; a < players::kAnimals.size(); ++a) {
    const float x = 105.0f + 150.0f * static_cast<float>(a);
    const std::string aid = id + "animal." + std::to_string(a + 1);
    engine::Button* pick = engine::CreateButton(
        e, aid, *half,
        {.id = aid,
         .rect = style::Centered({0.0f, 0.0f}, {x, 600.0f}, {136.0f, 136.0f}),
         .color = style::kInk.WithAlpha(0.08f),
         .cornerRadius = 40.0f,
         .onClick = [owner, player, a] { owner->ClickAnimal(player, static_cast<int>(a)); }});
    engine::CreateImage(e, "Art", pick->gameObject(),
                        {.rect = RectSettings::Stretch(10.0f),
                         .sprite = Art(e, std::string("animal_") + players::kAnimals[a]),
                         .preserveAspect = true,
                         .aspectRatio = 1.0f,
                         .raycastTarget = false});
    h.animals[a] = pick;
  }
}

}  // namespace

Ctrl_Players* BuildPlayersPanel(engine::Engine& e, GameObject& root) {
  GameObject* go = engine::CreateUIObject(e, "Players", root, RectSettings::Stretch());
  // Inactive while it is being built, so the panel stays hidden until Mostrar.
  go->SetActive(false);
  go->SetPanelId("players");
  style::Backdrop(e, *go);
  MenuPanel::Attach(*go, MenuPanel::Look::kPop);
  auto* panel = go->AddComponent<Ctrl_Players>();
  GameObject* card =
      engine::CreateUIObject(e, "Card", *go, style::Centered({0.5f, 0.5f}, {}, {1000.0f, 1800.0f}));
  style::Card(e, *card, "Back", RectSettings::Stretch(), style::kPaper, 64.0f);
  BuildHalf(e, *card, *panel, 2);
  BuildHalf(e, *card, *panel, 1);
  // Fits the gap between the halves: on the 1800 high card player 2's half ends at 840 and player
  // 1's begins at 960, which leaves the button's 120.
  style::CodeButton(e, *card, "players.close", style::Centered({0.5f, 0.5f}, {}, {420.0f, 120.0f}),
                    tc::kMenuOk, style::kGreen, [panel] { panel->ClickCerrar(); });
  return panel;
}
