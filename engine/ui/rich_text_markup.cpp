/*
 * Reads markup once from left to right and produces spans of one style, the plain text and the
 * list of link ids. Tags change the parser's state, a bold count and stacks of colours and links,
 * and Append stamps that state on the text that follows. The three are tracked apart, so tags may
 * overlap without nesting. What is not a valid tag stays in the text as written, so there is no
 * error result.
 */
#include "engine/ui/rich_text_markup.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower needs a value in unsigned char range; a plain char from UTF-8 text may be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  // Removes one matching pair; a lone quote or two different ones stay part of the value.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Parser {
 public:
  // Keeps a view, so the markup must outlive the parser.
  explicit Parser(std::string_view markup) : src_(markup) {}

  RichMarkup Run() {
    size_t i = 0;
    while (i < src_.size()) {
      char c = src_[i];
      if (c == '\n') {
        Break();
        ++i;
      } else if (c == '<' && TryTag(i)) {
        // TryTag moved i past the tag.
      } else {
        // Plain text up to the next possible tag or break (a '<' that failed as a tag is text).
        size_t next = src_.find_first_of("<\n", i + 1);
        // The search started one past i, so a rejected '<' is consumed as text and the loop still
        // advances.
        if (next == std::string_view::npos) next = src_.size();
        Append(src_.substr(i, next - i));
        i = next;
      }
    }
    // Moves the result out, so a Parser is good for one Run.
    return std::move(out_);
  }

 private:
  // Applies the tag starting at src_[i] == '<' and moves i past it; false when it is no tag.
  bool TryTag(size_t& i) {
    // Stops at either bracket: in "a < b <b>" the first '<' meets another '<' before a '>' and is
    // text, and the second one is a tag.
    size_t close = src_.find_first_of("<>", i + 1);
    if (close == std::string_view::npos || src_[close] != '>') return false;
    std::string_view body = Trim(src_.substr(i + 1, close - i - 1));
    size_t eq = body.find('=');
    // Without '=' this takes the whole body. With several, the first one splits, so a link id may
    // contain '='.
    std::string_view name = Trim(body.substr(0, eq));
    std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : Unquote(Trim(body.substr(eq + 1)));
    bool hasValue = eq != std::string_view::npos;
    // Leaves i on the '<' so that Run can append it as text.
    if (!Apply(name, value, hasValue)) return false;
    i = close + 1;
    return true;
  }

  bool Apply(std::string_view name, std::string_view value, bool hasValue) {
    // Trim does not touch inner spaces, so "br /" needs its own spelling.
    if (EqualsNoCase(name, "br") || EqualsNoCase(name, "br/") || EqualsNoCase(name, "br /")) {
      if (hasValue) return false;
      Break();
      return true;
    }
    if (EqualsNoCase(name, "b") && !hasValue) {
      // A count, not a flag: after two opening tags, one closing tag leaves the text bold.
      ++bold_;
      return true;
    }
    if (EqualsNoCase(name, "/b") && !hasValue) {
      // A closing tag with nothing open is refused and so shows up in the text.
      if (bold_ == 0) return false;
      --bold_;
      return true;
    }
    if (EqualsNoCase(name, "color") && hasValue) {
      Color color;
      if (!ParseRichColor(value, color)) return false;
      colors_.push_back(color);
      return true;
    }
    if (EqualsNoCase(name, "/color") && !hasValue) {
      if (colors_.empty()) return false;
      colors_.pop_back();
      return true;
    }
    if (EqualsNoCase(name, "link") && hasValue) {
      if (value.empty()) return false;
      // The size before the insertion is the new entry's index: 0 for the first link. Repeated ids
      // get separate entries.
      links_.push_back(static_cast<int>(out_.links.size()));
      out_.links.emplace_back(value);
      return true;
    }
    if (EqualsNoCase(name, "/link") && !hasValue) {
      if (links_.empty()) return false;
      // Falls back to the enclosing link, if there is one; the id stays in out_.links because
      // spans refer to it by index.
      links_.pop_back();
      return true;
    }
    return false;
  }

  RichSpan Current() const {
    RichSpan span;
    span.bold = bold_ > 0;
    span.hasColor = !colors_.empty();
    // The innermost open colour wins.
    if (span.hasColor) span.color = colors_.back();
    span.link = links_.empty() ? -1 : links_.back();
    return span;
  }

  void Append(std::string_view text) {
    out_.plainText.append(text);
    RichSpan style = Current();
    if (!out_.spans.empty()) {
      RichSpan& last = out_.spans.back();
      // Joins text cut up by rejected tags: "a < b" arrives as "a " and "< b" but ends as one
      // span. Colours are compared just when both have one.
      if (!last.lineBreak && last.bold == style.bold && last.hasColor == style.hasColor &&
          (!style.hasColor || last.color == style.color) && last.link == style.link) {
        last.text.append(text);
        return;
      }
    }
    style.text = std::string(text);
    out_.spans.push_back(std::move(style));
  }

  void Break() {
    out_.plainText.push_back('\n');
    RichSpan span;
    span.lineBreak = true;
    out_.spans.push_back(std::move(span));
  }

  std::string_view src_;
  RichMarkup out_;
  int bold_ = 0;
  std::vector<Color> colors_;
  std::vector<int> links_;
};

}  // namespace

// out is written on success only, so a caller's colour survives a false result.
bool ParseRichColor(std::string_view value, Color& out) {
  if (!value.empty() && value.front() == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char c : hex) {
      int d = HexDigit(c);
      if (d < 0) return false;
      // Four bits per digit: "#FF8000" gives 0xFF8000, and eight digits exactly fill the 32 bits.
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    // The flag tells Hex whether the value carries alpha digits.
    out = Color::Hex(v, hex.size() == 8);
    return true;
  }
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 8> kNames{{
      {"black", 0x000000},
      {"blue", 0x0000FF},
      {"green", 0x00FF00},
      {"orange", 0xFF8000},
      {"purple", 0xA020F0},
      {"red", 0xFF0000},
      {"white", 0xFFFFFF},
      {"yellow", 0xFFFF00},
  }};
  for (const auto& [name, rgb] : kNames) {
    if (EqualsNoCase(value, name)) {
      out = Color::Hex(rgb);
      return true;
    }
  }
  // An unknown name makes the colour tag invalid, so it is shown as text.
  return false;
}

RichMarkup ParseRichText(std::string_view markup) {
  return Parser(markup).Run();
}

}  // namespace engine
