/*
 * Turns text such as "C4 F#5:0.5 R:1" into notes and lays them end to end as voices of a
 * SynthRecipe. ParseNotes cuts the text into tokens, with NoteNumber reading the pitch and
 * ParseBeats the length; one malformed token rejects the whole tune. AddMelody then walks the
 * notes with a running time. Nothing is kept between calls, so several melodies can be layered in
 * one recipe.
 */
#include "engine/audio/melody.h"

#include "engine/core/parse_number.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

bool ParseBeats(std::string_view text, float* beats) {
  return ParseFloat(text, beats) && std::isfinite(*beats) && *beats > 0.0f;
}

}  // namespace

int NoteNumber(std::string_view name) {
  // Counted from C because octave numbers change at C: A and B lie 9 and 11 semitones above the C
  // of their own octave.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) return -1;
  char letter = static_cast<char>(name[0] & ~0x20);  // upper case
  if (letter < 'A' || letter > 'G') return -1;
  int semitone = kSemitone[letter - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++semitone;
    ++i;
  } else if (name[i] == 'b') {
    // Cb goes to -1 here and B# to 12, which the sum below carries into the neighbouring octave:
    // Cb4 = 60 - 1 = 59, the same as B3.
    --semitone;
    ++i;
  }
  std::string_view octaveText = name.substr(i);
  int octave = 0;
  auto [end, ec] =
      std::from_chars(octaveText.data(), octaveText.data() + octaveText.size(), octave);
  // Comparing `end` with the end of the text rejects trailing characters, as in "C4x".
  if (octaveText.empty() || ec != std::errc() || end != octaveText.data() + octaveText.size()) {
    return -1;
  }
  if (octave < -1 || octave > 9) return -1;
  // Octave -1 starts at 0, so C4 is 5 * 12 + 0 = 60. G9 is 127, the highest note; G#9 would be 128
  // and is refused.
  int midi = (octave + 1) * 12 + semitone;
  return midi >= 0 && midi <= 127 ? midi : -1;
}

float NoteFrequency(int midi) {
  return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::optional<std::vector<MelodyNote>> ParseNotes(std::string_view text) {
  std::vector<MelodyNote> notes;
  size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    std::string_view token = text.substr(i, end - i);
    i = end;

    MelodyNote note;
    std::string_view pitch = token;
    if (size_t colon = token.find(':'); colon != std::string_view::npos) {
      pitch = token.substr(0, colon);
      if (!ParseBeats(token.substr(colon + 1), &note.beats)) return std::nullopt;
    }
    if (pitch != "R" && pitch != "r" && pitch != "-") {
      note.midi = NoteNumber(pitch);
      // A rest keeps the default -1 and never gets here, so a negative number can only mean a bad
      // name.
      if (note.midi < 0) return std::nullopt;
    }
    notes.push_back(note);
  }
  return notes;
}

std::vector<MelodyNote> Notes(std::string_view text) {
  std::optional<std::vector<MelodyNote>> notes = ParseNotes(text);
  assert(notes && "Notes() needs tokens like C4, F#5:0.5, Bb3:2 or R:1 (a rest), split by spaces.");
  // With asserts compiled out, a malformed tune becomes an empty one instead of reading an empty
  // optional.
  return notes ? std::move(*notes) : std::vector<MelodyNote>{};
}

float AddMelody(SynthRecipe& recipe, std::span<const MelodyNote> notes,
                const MelodySettings& settings) {
  assert(settings.bpm > 0.0f && "AddMelody needs a tempo above 0 beats per minute.");
  double beat = 60.0 / settings.bpm;
  double at = settings.start;
  float legato = std::clamp(settings.legato, 0.05f, 1.0f);
  for (const MelodyNote& note : notes) {
    double seconds = std::max(0.0f, note.beats) * beat;
    if (note.midi >= 0) {
      SynthVoice voice = settings.voice;
      voice.startHz = NoteFrequency(note.midi + settings.transpose);
      // Turns the sweep off; a fixed end pitch would bend every note towards the same frequency.
      voice.endHz = 0.0f;
      voice.start = static_cast<float>(at);
      voice.duration = static_cast<float>(seconds * legato);
      recipe.voices.push_back(voice);
    }
    // Rests advance the time too, and by the full length without legato: at 120 bpm and legato 0.9
    // a one-beat note sounds for 0.45 s and the next begins after 0.5 s.
    at += seconds;
  }
  return static_cast<float>(at);
}

}  // namespace engine
