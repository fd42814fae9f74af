/*
 * Lays marked-up text out as positioned runs, which Paint draws and LinkAt searches. Both go
 * through Layout, which first refreshes the parsed markup and then rebuilds the runs if the text,
 * the box or a style value that affects layout has changed. Relayout splits the spans into words,
 * fills lines with them and shifts the lines into alignment at the end. The caches are filled from
 * const methods without a lock, so one label must not be used from two threads at once.
 */
#include "engine/ui/rich_text.h"

#include <string_view>

namespace engine {

namespace {

constexpr float kUnbounded = 1e9f;

struct Piece {
  // A view into a span's text, valid while markup_ is unchanged; runs therefore copy it.
  std::string_view text;
  // Index into the spans, which gives the piece its weight, colour and link.
  int span;
  float width;
};

struct Word {
  std::vector<Piece> pieces;
  // A flag, not a count: several spaces in a row become one gap.
  bool spaceBefore = false;
  bool lineBreak = false;
};

float AlignFactor(TextAlign a) {
  // The share of the free space that goes before the content.
  return a == TextAlign::kLeft ? 0.0f : a == TextAlign::kCenter ? 0.5f : 1.0f;
}

float AlignFactor(TextVAlign a) {
  return a == TextVAlign::kTop ? 0.0f : a == TextVAlign::kMiddle ? 0.5f : 1.0f;
}

// Splits the spans into words: runs of text between spaces, possibly made of several spans
// ("he<b>llo</b>" is one word), and line breaks.
std::vector<Word> SplitWords(const std::vector<RichSpan>& spans) {
  std::vector<Word> words;
  bool space = false;
  bool inWord = false;
  for (size_t k = 0; k < spans.size(); ++k) {
    const RichSpan& span = spans[k];
    if (span.lineBreak) {
      words.push_back({{}, false, true});
      // Spaces before a break are dropped, and the next text starts a new word.
      space = inWord = false;
      continue;
    }
    std::string_view text = span.text;
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == ' ') {
        space = true;
        inWord = false;
        ++i;
        continue;
      }
      size_t j = text.find(' ', i);
      if (j == std::string_view::npos) j = text.size();
      // inWord survives the end of a span, so text following without a space joins the last word
      // as another piece.
      if (!inWord) words.push_back({{}, space, false});
      words.back().pieces.push_back({text.substr(i, j - i), static_cast<int>(k), 0.0f});
      space = false;
      inWord = true;
      i = j;
    }
  }
  return words;
}

}  // namespace

const RichMarkup& RichText::markup() const {
  // parsed_ is needed for empty text, which would otherwise equal the initial parsedText_ and look
  // parsed.
  if (!parsed_ || parsedText_ != text) {
    markup_ = ParseRichText(text);
    parsedText_ = text;
    parsed_ = true;
    // The runs come from the old spans, so they must be rebuilt even if the box and style are the
    // same.
    laidOut_ = false;
  }
  return markup_;
}

// Relayout has already wrapped and aligned the text, so a run is measured and drawn from its
// top-left corner with neither applied again.
TextStyle RichText::RunStyle(bool bold) const {
  TextStyle s = style;
  s.bold = style.bold || bold;
  s.align = TextAlign::kLeft;
  s.valign = TextVAlign::kTop;
  s.wrap = false;
  s.minSize = 0.0f;
  return s;
}

const std::vector<RichRun>& RichText::Layout(const Painter& measurer, Vec2 boxSize) const {
  // Called for its effect: it may clear laidOut_, so it has to come before the test below.
  markup();
  // Colour is left out because Paint applies it when drawing; fading a label does not cause a new
  // layout.
  LayoutKey key{boxSize,      style.size, style.bold,       style.align,
                style.valign, style.wrap, style.lineSpacing};
  if (!laidOut_ || !(key == layoutKey_)) {
    layoutKey_ = key;
    Relayout(measurer, boxSize);
    laidOut_ = true;
  }
  return runs_;
}

void RichText::Relayout(const Painter& measurer, Vec2 boxSize) const {
  runs_.clear();
  const std::vector<RichSpan>& spans = markup_.spans;
  std::vector<Word> words = SplitWords(spans);
  if (words.empty()) return;

  TextStyle plain = RunStyle(false), bold = RunStyle(true);
  // One height serves the whole label, so blank lines and bold lines are as tall as plain ones.
  float lineHeight = measurer.MeasureText("Ag", kUnbounded, plain).y * style.lineSpacing;
  float spacePlain = measurer.MeasureText(" ", kUnbounded, plain).x;
  float spaceBold = measurer.MeasureText(" ", kUnbounded, bold).x;
  auto spanStyle = [&](int k) -> const TextStyle& { return spans[k].bold ? bold : plain; };

  struct Line {
    size_t firstRun;
    float width;
  };
  std::vector<Line> lines{{0, 0.0f}};
  float x = 0.0f;
  bool lineHasText = false;
  auto newLine = [&] {
    // The width must be stored before x is reset, as alignment needs it later.
    lines.back().width = x;
    lines.push_back({runs_.size(), 0.0f});
    x = 0.0f;
    lineHasText = false;
  };

  for (Word& word : words) {
    if (word.lineBreak) {
      newLine();
      continue;
    }
    float wordWidth = 0.0f;
    for (Piece& p : word.pieces) {
      p.width = measurer.MeasureText(p.text, kUnbounded, spanStyle(p.span)).x;
      wordWidth += p.width;
    }
    const RichSpan& first = spans[word.pieces.front().span];
    // No gap at the start of a line, so a wrapped line does not begin with a space.
    float gap = lineHasText && word.spaceBefore ? (first.bold ? spaceBold : spacePlain) : 0.0f;
    // In a box 100 wide, x 60 plus gap 5 plus word 40 makes 105 and wraps. A word wider than the
    // box stays whole on its own line, since lineHasText is false there; the 0.01 absorbs
    // rounding.
    if (style.wrap && lineHasText && x + gap + wordWidth > boxSize.x + 0.01f) {
      newLine();
      gap = 0.0f;
    }
    float px = x + gap;
    for (size_t i = 0; i < word.pieces.size(); ++i) {
      const Piece& p = word.pieces[i];
      const RichSpan& span = spans[p.span];
      // The size test keeps a run from growing across a line change: the last run must belong to
      // the current line.
      bool joinsPrevious = !runs_.empty() && runs_.size() > lines.back().firstRun &&
                           runs_.back().link == span.link && runs_.back().bold == span.bold &&
                           runs_.back().hasColor == span.hasColor &&
                           (!span.hasColor || runs_.back().color == span.color);
      if (joinsPrevious) {
        RichRun& run = runs_.back();
        // The space becomes text just when a run is continued; a new run has the gap in its x
        // position instead.
        if (i == 0 && gap > 0.0f) run.text.push_back(' ');
        run.text.append(p.text);
        run.box.w = px + p.width - run.box.x;
      } else {
        runs_.push_back({std::string(p.text), Rect{px, 0.0f, p.width, lineHeight}, span.bold,
                         span.hasColor, span.color, span.link});
      }
      px += p.width;
    }
    x = px;
    lineHasText = true;
  }
  lines.back().width = x;

  // Three lines of 40 in a box 200 high start at 40 when centred. Text taller than the box gives a
  // negative top unless aligned to the top.
  float top =
      (boxSize.y - lineHeight * static_cast<float>(lines.size())) * AlignFactor(style.valign);
  for (size_t li = 0; li < lines.size(); ++li) {
    // A blank line has the same firstRun as the line after it, so the inner loop does nothing for
    // it.
    size_t end = li + 1 < lines.size() ? lines[li + 1].firstRun : runs_.size();
    float left = (boxSize.x - lines[li].width) * AlignFactor(style.align);
    for (size_t r = lines[li].firstRun; r < end; ++r) {
      runs_[r].box.x += left;
      runs_[r].box.y = top + lineHeight * static_cast<float>(li);
    }
  }
}

int RichText::LinkAt(const Painter& measurer, const Rect& rect, Vec2 local) const {
  const std::vector<RichRun>& runs = Layout(measurer, {rect.w, rect.h});
  Vec2 p = local - rect.Min();
  // Exact boxes are tried before padded ones, so a tap on one link's text is not taken by the
  // padding of a neighbour.
  for (const RichRun& run : runs) {
    if (run.link >= 0 && run.box.Contains(p)) return run.link;
  }
  for (const RichRun& run : runs) {
    Rect padded{run.box.x - linkPadding, run.box.y - linkPadding, run.box.w + 2 * linkPadding,
                run.box.h + 2 * linkPadding};
    if (run.link >= 0 && padded.Contains(p)) return run.link;
  }
  return -1;
}

void RichText::Paint(Painter& painter, const Rect& rect) {
  const std::vector<RichRun>& runs = Layout(painter, {rect.w, rect.h});
  TextStyle plain = RunStyle(false), bold = RunStyle(true);
  for (const RichRun& run : runs) {
    TextStyle s = run.bold ? bold : plain;
    // The run's own alpha is multiplied by the label's, so coloured runs fade along with the rest.
    if (run.hasColor) s.color = run.color.WithAlpha(run.color.a * style.color.a);
    Rect box{rect.x + run.box.x, rect.y + run.box.y, run.box.w, run.box.h};
    painter.DrawText(run.text, box, s);
  }
}

}  // namespace engine
