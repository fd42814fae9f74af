// Rich-text markup, word layout and link taps. Layout expectations are built from the painter's
// own measurements, so they hold for any font.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/painter.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/rich_text_markup.h"
#include "ui_test_fixture.h"

namespace engine::uitest {
namespace {

// Spans written compactly: [text] with flags b (bold), #RRGGBB, L<n> (link n); "/" a break.
std::string Describe(const RichMarkup& m) {
  std::ostringstream out;
  for (const RichSpan& s : m.spans) {
    // A break span prints only its slash; its text and style are skipped.
    if (s.lineBreak) {
      out << "/";
      continue;
    }
    out << "[" << s.text;
    if (s.bold) out << "|b";
    if (s.hasColor) {
      // Seven characters for # and three two-digit channels, plus the terminating null, fill the
      // buffer exactly.
      char hex[8];
      std::snprintf(hex, sizeof hex, "#%02X%02X%02X", s.color.R8(), s.color.G8(), s.color.B8());
      out << "|" << hex;
    }
    if (s.link >= 0) out << "|L" << s.link;
    out << "]";
  }
  // Ids follow in index order, so the first one listed is the target of L0.
  for (const std::string& id : m.links) out << " link:" << id;
  return out.str();
}

struct MarkupCase {
  const char* markup;
  // Expected result in the notation written by Describe, so a change to that format means updating
  // the whole table.
  const char* spans;
  const char* plain;
};

void PrintTo(const MarkupCase& c, std::ostream* os) {
  *os << c.markup;
}

class RichTextMarkup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(RichTextMarkup, ParsesIntoStyledSpans) {
  RichMarkup m = ParseRichText(GetParam().markup);
  EXPECT_EQ(Describe(m), GetParam().spans);
  EXPECT_EQ(m.plainText, GetParam().plain);
}

// Styles nest and closing a tag returns to the enclosing one: in the nested link case 2 belongs to
// link 1, and 3 goes back to link 0. A rejected tag stays in the text whole and joins its
// neighbours in one span, as with foo. In the double bracket case only the first bracket is text,
// and the tag after it still works. Plain text turns each break into a newline.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextMarkup,
    ::testing::Values(
        MarkupCase{"plain words", "[plain words]", "plain words"},
        MarkupCase{"a <b>bold</b> c", "[a ][bold|b][ c]", "a bold c"},
        MarkupCase{"<color=#FF8000>hot</color>", "[hot|#FF8000]", "hot"},
        MarkupCase{"<color=\"blue\">sky</color>", "[sky|#0000FF]", "sky"},
        MarkupCase{"<COLOR=Red>x</color>", "[x|#FF0000]", "x"},
        MarkupCase{"<b><color=#00FF00>g</color>b</b>", "[g|b|#00FF00][b|b]", "gb"},
        MarkupCase{"one<br>two<br/>three\nfour", "[one]/[two]/[three]/[four]",
                   "one\ntwo\nthree\nfour"},
        MarkupCase{"<br><br>", "//", "\n\n"},
        MarkupCase{"accept our <link=\"https://example.com/privacy\"><color=\"blue\">Data "
                   "Policy.</color></link>",
                   "[accept our ][Data Policy.|#0000FF|L0] link:https://example.com/privacy",
                   "accept our Data Policy."},
        MarkupCase{"<link=a>1<link=b>2</link>3</link>", "[1|L0][2|L1][3|L0] link:a link:b", "123"},
        MarkupCase{"<b>never closed", "[never closed|b]", "never closed"},
        // Malformed tags are text.
        MarkupCase{"a < b", "[a < b]", "a < b"}, MarkupCase{"x <b", "[x <b]", "x <b"},
        MarkupCase{"<<b>x</b>", "[<][x|b]", "<x"},
        MarkupCase{"<foo>x</foo>", "[<foo>x</foo>]", "<foo>x</foo>"},
        MarkupCase{"</b>x", "[</b>x]", "</b>x"},
        MarkupCase{"<color=#GG0000>x</color>", "[<color=#GG0000>x</color>]",
                   "<color=#GG0000>x</color>"},
        MarkupCase{"<color=#FFF>x", "[<color=#FFF>x]", "<color=#FFF>x"},
        MarkupCase{"<link=>x</link>", "[<link=>x</link>]", "<link=>x</link>"},
        MarkupCase{"<b=1>x", "[<b=1>x]", "<b=1>x"}, MarkupCase{"", "", ""}));

class RichTextLayout : public UITest {
 protected:
  RichTextLayout() {
    label = CreateRichLabel(e, "Body", root(),
                            {.rect = RectSettings::At({0.5f, 0.5f}, {0, 0}, {800, 600})});
  }
  // Measures the natural width of a string on one line: wrapping is off and the limit is huge. It
  // works on a copy of the label's style, so the label under test is not changed.
  float Width(std::string_view s, bool bold = false) {
    TextStyle st = label->style;
    st.bold = bold;
    st.wrap = false;
    return e.ui().measurer().MeasureText(s, 1e9f, st).x;
  }
  // Lays out in a box of the given width, whatever the label's own 800-unit rect. Run boxes are
  // relative to that box's top-left corner.
  const std::vector<RichRun>& Layout(float boxWidth) {
    return label->Layout(e.ui().measurer(), {boxWidth, 600});
  }
  RichText* label = nullptr;
};

TEST_F(RichTextLayout, WrapsWordByWordAndKeepsGluedSpansTogether) {
  label->style.align = TextAlign::kLeft;
  label->style.valign = TextVAlign::kTop;
  label->text = "aaaa bbbb <b>cc</b>dd";
  // Exactly the first two words plus one unit of slack for rounding, so the next word cannot fit
  // on the line.
  float fits = Width("aaaa") + Width(" ") + Width("bbbb") + 1;
  const auto& runs = Layout(fits);
  ASSERT_EQ(runs.size(), 3u);
  // The space where the line wraps belongs to no run.
  EXPECT_EQ(runs[0].text, "aaaa bbbb");
  EXPECT_EQ(runs[1].text, "cc");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[2].text, "dd");
  EXPECT_FLOAT_EQ(runs[0].box.y, 0);
  EXPECT_GT(runs[1].box.y, 0);  // "ccdd" is one word: it moved down whole
  EXPECT_FLOAT_EQ(runs[1].box.y, runs[2].box.y);
  EXPECT_FLOAT_EQ(runs[1].box.x, 0);
  // The second half starts where the bold half ends, so the width must be measured in bold.
  EXPECT_FLOAT_EQ(runs[2].box.x, Width("cc", true));
}

TEST_F(RichTextLayout, BreaksStartNewLinesAndAlignmentCentresEachLine) {
  label->style.align = TextAlign::kCenter;
  label->style.valign = TextVAlign::kTop;
  label->text = "wide line<br><br>x";
  const auto& runs = Layout(800);
  // The empty middle line yields no run but still takes up height, which puts the last line at
  // twice the line height.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(runs[0].box.x, (800 - runs[0].box.w) / 2, 0.01f);
  EXPECT_NEAR(runs[1].box.x, (800 - Width("x")) / 2, 0.01f);
  EXPECT_NEAR(runs[1].box.y, 2 * runs[0].box.h, 0.01f);  // an empty line between them
}

TEST_F(RichTextLayout, ChangingTheTextReparsesIt) {
  label->text = "<b>a</b>";
  EXPECT_EQ(label->markup().plainText, "a");
  // The field is assigned directly with no call to announce it, so markup() itself has to notice
  // that the text differs from what it last parsed.
  label->text = "b<br>c";
  EXPECT_EQ(label->markup().plainText, "b\nc");
}

// A body text with a link, inside a button: a tap on the link reports the link's id; a tap on
// the plain words goes to the button.
class RichTextLinks : public UITest {
 protected:
  RichTextLinks() {
    button = AddButton("consent.body", RectSettings::At({0.5f, 0.5f}, {0, 0}, {900, 400}));
    label = CreateRichLabel(
        e, "Body", button->gameObject(),
        {.text = "Please accept our "
                 "<link=\"https://example.com/p\"><color=\"blue\">policy</color></link>",
         .style = {.align = TextAlign::kLeft, .valign = TextVAlign::kTop}});
    // Without padding the link's tap area does not reach into the plain words beside it, so the
    // two kinds of tap stay distinct.
    label->linkPadding = 0;
    label->onLink = [this](const std::string& id) { links.push_back(id); };
  }
  // Canvas point at the centre of the first run with `link` (-1: a plain run).
  Vec2 RunCentre(int link) {
    // Layout gets the resolved node's size, so the runs wrap as they do on screen. A run's box is
    // relative to the rect's corner, so that corner is added before toCanvas applies the parents'
    // rotation and scale.
    UINode node;
    EXPECT_TRUE(e.ui().Resolve(label->gameObject(), node));
    for (const RichRun& run : label->Layout(e.ui().measurer(), {node.rect.w, node.rect.h})) {
      if (run.link == link) return node.toCanvas.Apply(node.rect.Min() + run.box.Center());
    }
    // ASSERT macros return void and cannot be used in a function that returns a value, so the
    // failure is recorded and the origin returned.
    ADD_FAILURE() << "no run with link " << link;
    return {};
  }
  Button* button = nullptr;
  RichText* label = nullptr;
  std::vector<std::string> links;
};

TEST_F(RichTextLinks, TapOnALinkReportsItsIdAndNotTheButton) {
  // The link lies on top of the button and takes the tap alone; the count of 1 after the second
  // tap shows that plain words do not report a link.
  Tap(RunCentre(0));
  EXPECT_EQ(links, std::vector<std::string>{"https://example.com/p"});
  EXPECT_TRUE(handled.empty());
  Tap(RunCentre(-1));
  EXPECT_EQ(links.size(), 1u);
  EXPECT_EQ(handled, std::vector<std::string>{"consent.body"});
}

TEST_F(RichTextLinks, LinkFollowsItsTurnedParentAndNeedsTheReleaseOnTheSameLink) {
  // A half turn about the canvas centre sends x to 1080 - x, so a point at 700 moves to 380.
  button->transform().localRotation = 180;
  Vec2 link = RunCentre(0);
  EXPECT_LT(link.x, 540);  // the link, at the end of the line, is now on the left
  Frame({Down(link)});
  // The release is still over the same label but on a plain run, so staying within the widget is
  // not enough.
  Frame({Up(RunCentre(-1))});
  EXPECT_TRUE(links.empty());
  Tap(link);
  EXPECT_EQ(links.size(), 1u);
}

TEST_F(RichTextLinks, NonInteractableGroupDisablesLinks) {
  // The group sits on the button, the label's parent, so the link is disabled through an ancestor
  // and not by a flag of its own.
  button->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap(RunCentre(0));
  EXPECT_TRUE(links.empty());
}

}  // namespace
}  // namespace engine::uitest
