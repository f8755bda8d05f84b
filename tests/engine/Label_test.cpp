#include "engine/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

float widest(const Label& l) {
  float w = 0;
  for (const auto& line : l.lines()) w = std::max(w, line.width);
  return w;
}

TEST(LabelLayout, WrapsAtSpacesWithinTheWidth) {
  auto l = Label::create("the quick brown fox jumps over the lazy dog", "", 20);
  const float one_line = l->text_size().width;
  ASSERT_GT(one_line, 100);
  EXPECT_EQ(l->lines().size(), 1u);
  l->set_bounds(one_line / 2.5f, 0);
  ASSERT_GE(l->lines().size(), 3u);
  for (const auto& line : l->lines()) {
    EXPECT_LE(line.width, one_line / 2.5f + 0.01f) << line.text;
    EXPECT_NE(line.text.front(), ' ');
    EXPECT_NE(line.text.back(), ' ');
  }
  EXPECT_EQ(l->content_size().width, one_line / 2.5f);
  // Lines are stacked one line height apart, from the top.
  const auto& lines = l->lines();
  EXPECT_GT(lines[0].baseline, lines[1].baseline);
  EXPECT_NEAR(lines[0].baseline - lines[1].baseline, lines[1].baseline - lines[2].baseline, 1e-3);
}

TEST(LabelLayout, BreaksInsideLongWordsAndCjk) {
  auto l = Label::create("abcdefghijklmnopqrstuvwxyz", "", 20);
  l->set_bounds(60, 0);
  EXPECT_GE(l->lines().size(), 3u);
  for (const auto& line : l->lines()) EXPECT_LE(line.width, 60.01f);

  auto cjk = Label::create("台球游戏很好玩我们一起来打球吧", "", 20);
  const float full = cjk->text_size().width;
  EXPECT_GT(full, 200) << "CJK glyphs come from the fallback font and have width";
  cjk->set_bounds(full / 3, 0);
  EXPECT_GE(cjk->lines().size(), 3u);
  EXPECT_EQ(cjk->lines()[0].text.substr(0, 3), "台");
}

// The width of `text` laid out alone at the size.
float widthOf(const std::string& text, float size) {
  return Label::create(text, "", size)->text_size().width;
}

// Every width from a third of the text to all of it: lines end only where the script allows,
// and words that fit a line are never cut.
TEST(LabelLayout, LinesEndWhereTheirScriptAllows) {
  struct Case {
    const char* text;
    std::vector<std::string> whole;    // never split across lines while they fit one
    std::vector<std::string> noStart;  // never at the start of a line but the first
    std::vector<std::string> noEnd;    // never at the end of a line but the last
  };
  const Case cases[] = {
      {"スクリーンショットを保存しました。ちょっと待ってください。",
       {"スクリーンショット"},
       {"ョ", "ー", "っ", "ょ", "。"},
       {}},
      {"「台球」游戏很好玩，我们一起来打球吧！", {}, {"」", "，", "！"}, {"「"}},
      {"공을 치려면 파워 바를 아래로 당기세요",
       {"공을", "치려면", "파워", "바를", "아래로", "당기세요"},
       {},
       {}},
      {"Nimm die Herausforderungen an und mach ein Bildschirmfoto",
       {"Herausforderungen", "Bildschirmfoto"},
       {},
       {}},
  };
  for (const Case& c : cases) {
    const float full = widthOf(c.text, 20);
    for (float w = full / 3; w <= full; w += full / 23) {
      SCOPED_TRACE(std::string(c.text) + " at width " + std::to_string(w));
      auto l = Label::create(c.text, "", 20);
      l->set_bounds(w, 0);
      const auto& lines = l->lines();
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& t = lines[i].text;
        for (const std::string& m : c.noStart) {
          if (i > 0) {
            EXPECT_NE(t.rfind(m, 0), 0u) << "line " << i << ": " << t;
          }
        }
        for (const std::string& m : c.noEnd) {
          if (i + 1 < lines.size()) {
            EXPECT_FALSE(t.size() >= m.size() && t.compare(t.size() - m.size(), m.size(), m) == 0) << t;
          }
        }
        joined += t + "|";
      }
      for (const std::string& word : c.whole) {
        if (widthOf(word, 20) <= w) {
          EXPECT_NE(joined.find(word), std::string::npos) << joined;
        }
      }
    }
  }
}

// Shrinking makes the longest word fit a line whole rather than cutting it.
TEST(LabelLayout, ShrinkKeepsWordsWhole) {
  auto l = Label::create("Herausforderungen annehmen", "", 40);
  const float word = widthOf("Herausforderungen", 40);
  l->set_bounds(word * 0.8f, 200);
  l->set_overflow(Overflow::shrink);
  EXPECT_LT(l->rendered_font_size(), 40 * 0.81f);
  ASSERT_EQ(l->lines().size(), 2u);
  EXPECT_EQ(l->lines()[0].text, "Herausforderungen");
  EXPECT_EQ(l->lines()[1].text, "annehmen");
}

TEST(LabelLayout, AlignsHorizontallyAndVertically) {
  struct Case {
    HAlign h;
    VAlign v;
    float x_fraction;    // of the free width
    float top_fraction;  // free height above the text
  };
  const Case cases[] = {{HAlign::left, VAlign::top, 0, 0},
                        {HAlign::center, VAlign::middle, 0.5f, 0.5f},
                        {HAlign::right, VAlign::bottom, 1, 1}};
  for (const Case& c : cases) {
    auto l = Label::create("Pool", "", 20);
    const Size text = l->text_size();
    l->set_bounds(200, 100);
    l->set_horizontal_alignment(c.h);
    l->set_vertical_alignment(c.v);
    ASSERT_EQ(l->lines().size(), 1u);
    const TextLine& line = l->lines()[0];
    EXPECT_NEAR(line.x, (200 - line.width) * c.x_fraction, 0.01f);
    const float top_of_text = 100 - (100 - text.height) * c.top_fraction;
    const float baseline_from_top = l->lines()[0].baseline;
    // The baseline sits one ascent below the top of the text block.
    EXPECT_LT(baseline_from_top, top_of_text);
    EXPECT_GT(baseline_from_top, top_of_text - text.height);
  }
}

TEST(LabelLayout, ShrinksToFitTheBounds) {
  auto l = Label::create("a rather long line of text that cannot fit", "", 30);
  l->set_bounds(150, 40);
  l->set_overflow(Overflow::shrink);
  EXPECT_LT(l->rendered_font_size(), 30);
  EXPECT_LE(widest(*l), 150.01f);
  EXPECT_LE(l->text_size().height, 40.01f);
  // Text that fits keeps its size.
  l->set_text("ok");
  EXPECT_EQ(l->rendered_font_size(), 30);
  // Without wrapping the width alone decides.
  l->set_word_wrap(false);
  l->set_text("a rather long line of text that cannot fit");
  EXPECT_EQ(l->lines().size(), 1u);
  EXPECT_LE(widest(*l), 150.01f);
}

TEST(LabelLayout, ContentSizeAndLines) {
  auto l = Label::create("one\r\ntwo\n", "", 20);
  EXPECT_EQ(l->lines().size(), 3u);
  EXPECT_EQ(l->lines()[0].text, "one") << "a carriage return takes no room";
  EXPECT_EQ(l->lines()[1].text, "two");
  EXPECT_EQ(l->content_size(), l->text_size());
  l->set_text("");
  EXPECT_EQ(l->lines().size(), 1u);
  EXPECT_EQ(l->text_size().width, 0);
  // Malformed UTF-8 is shown as replacement characters, not read past its end.
  l->set_text(std::string("ok\xe4\xb8", 4));
  EXPECT_EQ(l->lines()[0].text, "ok\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_FALSE(l->set_font_file("no/such/font.ttf"));
}

}  // namespace
}  // namespace engine
