/*
 * Follows a tune from text to sound: note names become MIDI numbers, numbers become frequencies,
 * and parsed notes become timed voices in a synth recipe. Rests travel through the same note list
 * with a midi value of -1 and take up time without adding a voice. Successive melodies can be
 * added to one recipe, which is then rendered as a single clip.
 */
#include "engine/audio/melody.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Melody, NoteNamesMapToMidiNumbers) {
  struct Case {
    const char* name;
    int midi;
  };
  // A number is 12 * (octave + 1) plus the semitone within the octave, so C4 is 60. The accidental
  // is applied last and may cross an octave: B#3 is 59 + 1 = 60. Results outside 0..127 give -1,
  // as for G#9, which would be 128.
  const Case cases[] = {
      {"C4", 60},
      {"A4", 69},
      {"c4", 60},
      {"C#4", 61},
      {"Db4", 61},
      {"Bb3", 58},
      {"B#3", 60},
      {"Cb4", 59},
      {"C-1", 0},
      {"G9", 127},
      {"E2", 40},
      // malformed or out of range
      {"", -1},
      {"C", -1},
      {"H4", -1},
      {"C#", -1},
      {"C10", -1},
      {"G#9", -1},
      {"Cb-1", -1},
      {"C4x", -1},
      {"C 4", -1},
      {"#4", -1},
      {"C-2", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(NoteNumber(c.name), c.midi) << c.name;
}

TEST(Melody, EqualTemperamentFromA440) {
  // Twelve numbers are one octave, so 81 doubles the 440 Hz of 69 and 57 halves it.
  EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
  EXPECT_FLOAT_EQ(NoteFrequency(81), 880.0f);
  EXPECT_FLOAT_EQ(NoteFrequency(57), 220.0f);
  EXPECT_NEAR(NoteFrequency(60), 261.626f, 0.001f);
}

TEST(Melody, ParsesNotesAndRestsAndRejectsMalformedTokens) {
  auto notes = ParseNotes("  C4 E4:0.5\tR:1.5 -:2 G#5:0.25\n");
  ASSERT_TRUE(notes);
  ASSERT_EQ(notes->size(), 5u);
  // A token without a length lasts one beat; both R and - are rests.
  const MelodyNote expected[] = {{60, 1.0f}, {64, 0.5f}, {-1, 1.5f}, {-1, 2.0f}, {80, 0.25f}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ((*notes)[i].midi, expected[i].midi) << i;
    EXPECT_FLOAT_EQ((*notes)[i].beats, expected[i].beats) << i;
  }
  EXPECT_TRUE(ParseNotes("")->empty());
  // A length must be a positive number, and one bad token rejects the whole text, as "C4 Q" shows.
  for (const char* bad : {"C4:", "C4:0", "C4:-1", "C4:x", "C4:1:2", "X4", "C4 Q", "C4:nan"}) {
    EXPECT_FALSE(ParseNotes(bad)) << bad;
  }
}

TEST(Melody, NotesFollowEachOtherAtTheTempoAndRestsLeaveGaps) {
  SynthRecipe recipe;
  std::vector<MelodyNote> notes = Notes("C4 R:0.5 E4:2 G4:0.5");
  float end = AddMelody(recipe, notes,
                        {.bpm = 120.0f,
                         .start = 1.0f,
                         .legato = 0.5f,
                         .transpose = 12,
                         .voice = {.waveform = Waveform::kSquare, .volume = 0.3f}});
  // Four beats at 120 bpm take 2 s from the start at 1 s. Legato shortens the sound of a note but
  // not its slot, so the end is 3.0.
  EXPECT_FLOAT_EQ(end, 1.0f + 4.0f * 0.5f);
  ASSERT_EQ(recipe.voices.size(), 3u);
  // A beat lasts 0.5 s: the first note fills 1.0 to 1.5, the half-beat rest runs to 1.75 and the
  // two-beat note to 2.75. Legato of 0.5 halves each sounding time, and the rest leaves only three
  // voices.
  const float starts[] = {1.0f, 1.75f, 2.75f};
  const float durations[] = {0.25f, 0.5f, 0.125f};
  const int midi[] = {72, 76, 79};
  for (size_t i = 0; i < 3; ++i) {
    const SynthVoice& v = recipe.voices[i];
    EXPECT_FLOAT_EQ(v.start, starts[i]) << i;
    EXPECT_FLOAT_EQ(v.duration, durations[i]) << i;
    EXPECT_FLOAT_EQ(v.startHz, NoteFrequency(midi[i])) << i;
    EXPECT_EQ(v.endHz, 0.0f);
    EXPECT_EQ(v.waveform, Waveform::kSquare);
    EXPECT_FLOAT_EQ(v.volume, 0.3f);
  }
}

TEST(Melody, MidiNumbersWorkWithoutNamesAndLayerIntoOneClip) {
  SynthRecipe recipe;
  const MelodyNote lead[] = {{72, 1}, {76, 1}, {79, 2}};
  const MelodyNote bass[] = {{48, 4}};
  float end = AddMelody(recipe, lead, {.bpm = 240.0f});
  // The second melody also starts at zero and lasts four beats, so both end together after 1 s at
  // 240 bpm.
  EXPECT_FLOAT_EQ(AddMelody(recipe, bass, {.bpm = 240.0f}), end);
  // Fixes the clip at the full four beats; otherwise it would end with the last note's sounding
  // part.
  recipe.length = end;
  AudioClipPtr clip = Synthesize("tune", recipe);
  EXPECT_EQ(clip->frames(), static_cast<size_t>(AudioClip::kSampleRate));
  EXPECT_EQ(recipe.voices.size(), 4u);
}

}  // namespace
}  // namespace engine
