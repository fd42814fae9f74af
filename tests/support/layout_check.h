// Looking at a screen's layout from tests: walks every visible canvas in drawing order and lays
// each label out as the painter would at the reference canvas size (1080 × 1920 units, one unit a
// pixel), then reports what a player would see as broken:
//   - a label whose text does not fit its own rect even at its smallest allowed size;
//   - a label shrunk below a readable size;
//   - a label whose laid-out text runs outside the box it is drawn on (its nearest ancestor with a
//     drawn rect: a button, a badge, a card, a full-screen panel; else the canvas), or keeps less
//     than a small side margin inside it (a button label touching the button's rounded ends);
//   - a button, a label or a labelled badge that partly covers something solid drawn before it on
//     the same canvas (another button, a label, a card or a picture), unless an opaque shape drawn
//     in between already hides that part. Sitting wholly on a card is fine; faint decorations
//     (glows, shadows) and full-screen backdrops, the modal layer, count as nothing here.
// Each problem is one line naming the object's path and its text, so a failure says what to fix.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace testing_support {

struct LayoutRules {
  /// Smallest size a label may be drawn at, canvas units (about 2 mm on a phone).
  float minTextSize = 24.0f;
  /// Room a label keeps at the left and right edges of the box it is drawn on: this share of the
  /// size it is drawn at, and never less than minSideMargin canvas units.
  float sideMargin = 0.25f;
  float minSideMargin = 8.0f;
  /// Overlaps up to this many canvas units on a side are ignored (anti-aliased edges that touch).
  float overlapTolerance = 2.0f;
};

/// Everything on screen now that a player would see as a broken layout (see above); empty when
/// the screen is sound.
std::vector<std::string> LayoutProblems(engine::Engine& e, const LayoutRules& rules = {});

/// For EXPECT_* messages: the problems one a line.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace testing_support
