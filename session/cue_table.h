// A game's sound cues as one table: each row names a clip field of the game's sounds struct once,
// with the member that holds it and the recipe it is synthesised from. The table builds the
// struct (every clip named after its field, what `sound` events report) and lists the cues.
//
//   const CueTable<TugWarSounds>& Table() {
//     static const auto table = CueTable<TugWarSounds>()
//         .Clip("audio_choque", &TugWarSounds::audio_choque, ClackRecipe)
//         .List("lAudios_cuerda", &TugWarSounds::lAudios_cuerda, 3, RopeRecipe);  // [0] to [2]
//     return table;
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "session/match_kit.h"

template <class S>
class CueTable {
 public:
  /// One clip, held in `member`, named `field`.
  CueTable& Clip(std::string field, engine::AudioClipPtr S::*member,
                 std::function<engine::SynthRecipe()> recipe) {
    rows_.push_back({std::move(field), member, nullptr, 1,
                     [recipe = std::move(recipe)](int) { return recipe(); }});
    return *this;
  }
  /// `count` clips held in the list `member`, entry i named `field[i]` and made by recipe(i).
  CueTable& List(std::string field, std::vector<engine::AudioClipPtr> S::*member, int count,
                 std::function<engine::SynthRecipe(int)> recipe) {
    rows_.push_back({std::move(field), nullptr, member, count, std::move(recipe)});
    return *this;
  }

  /// The sounds struct with every clip synthesised, in table order.
  S Build() const {
    S sounds{};
    for (const Row& row : rows_) {
      for (int i = 0; i < row.count; ++i) {
        engine::AudioClipPtr clip = engine::Synthesize(Name(row, i), row.recipe(i));
        if (row.clip)
          sounds.*row.clip = std::move(clip);
        else
          (sounds.*row.list).push_back(std::move(clip));
      }
    }
    return sounds;
  }

  /// Every cue of `sounds` (made by Build), named by its field, in table order.
  match_kit::CueList Cues(const S& sounds) const {
    match_kit::CueList cues;
    for (const Row& row : rows_) {
      for (int i = 0; i < row.count; ++i) {
        const engine::AudioClipPtr& clip =
            row.clip ? sounds.*row.clip : (sounds.*row.list)[static_cast<size_t>(i)];
        cues.push_back({Name(row, i), clip});
      }
    }
    return cues;
  }

 private:
  struct Row {
    std::string field;
    engine::AudioClipPtr S::*clip;
    std::vector<engine::AudioClipPtr> S::*list;
    int count;
    std::function<engine::SynthRecipe(int)> recipe;
  };

  static std::string Name(const Row& row, int i) {
    return row.clip ? row.field : row.field + "[" + std::to_string(i) + "]";
  }

  std::vector<Row> rows_;
};
