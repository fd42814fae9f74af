// Tunes for SynthRecipe: note names or MIDI numbers with lengths in beats, turned into one voice
// per note. Enough for a menu loop or a jingle:
//
//   SynthRecipe tune;
//   float end = AddMelody(tune, Notes("C5:0.5 E5:0.5 G5 R:0.5 C6:1.5"), {.bpm = 140});
//   AddMelody(tune, Notes("C3:2 G2:2"), {.bpm = 140, .voice = {.waveform = Waveform::kTriangle}});
//   tune.length = end;  // loops seamlessly
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {

/// One note of a melody.
struct MelodyNote {
  int midi = -1;       // MIDI note number (60 = C4, 69 = A4); negative = a rest
  float beats = 1.0f;  // length in beats, > 0
};

/// How AddMelody plays its notes.
struct MelodySettings {
  float bpm = 120.0f;   // beats per minute
  float start = 0.0f;   // seconds into the recipe where the first note begins
  float legato = 0.9f;  // part of each note's time it sounds, 0..1; the rest is a short gap
  int transpose = 0;    // semitones added to every note
  /// Waveform, volume, envelope and vibrato of every note; its frequencies, start and duration
  /// are replaced per note.
  SynthVoice voice{
      .envelope = {.attack = 0.01f, .decay = 0.08f, .sustain = 0.6f, .release = 0.05f}};
};

/// MIDI number of a note name: a letter A–G, an optional '#' or 'b', an octave -1..9 ("C4" = 60,
/// "A4" = 69, "Bb3" = 58). Returns -1 for anything else.
int NoteNumber(std::string_view name);
/// Frequency of MIDI note `midi` in equal temperament with A4 = 440 Hz.
float NoteFrequency(int midi);

/// Parses whitespace-separated notes "NAME[:BEATS]" (NAME a note name, or R or - for a rest;
/// BEATS defaults to 1). Returns nullopt when any token is malformed, e.g. melodies read from data.
std::optional<std::vector<MelodyNote>> ParseNotes(std::string_view text);
/// As ParseNotes, for melodies written in code: a malformed token is a programmer error.
std::vector<MelodyNote> Notes(std::string_view text);

/// Appends one voice per sounding note of `notes` to `recipe`, one after the other from
/// `settings.start`. Returns the second at which the last note's time ends (rests included).
float AddMelody(SynthRecipe& recipe, std::span<const MelodyNote> notes,
                const MelodySettings& settings = {});

}  // namespace engine
