// Cutting wrapped texts into pages by their line breaks.
#include "screens/text_pages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The nth break is overwritten by the terminator and 1 is returned; with fewer breaks, or n of 0,
// the text stays whole. The length counts the terminator: "a\nb" gives 4.
TEST(CutAtLine, CutsAtTheNthBreakCountingCrAndLfEach) {
  struct Case {
    const char* text;
    int n;
    int cut;
    std::string kept;
    int32_t length;
  } cases[] = {
      {"a\nb\nc", 2, 1, "a\nb", 4},
      {"a\nb\nc", 3, 0, "a\nb\nc", 6},
      {"a\r\nb", 2, 1, "a\r", 3},  // CR LF is two breaks
      {"a\rb\rc\r", 3, 1, "a\rb\rc", 6},
      {"", 1, 0, "", 1},
      {"\n", 1, 1, "", 1},
      {"abc", 1, 0, "abc", 4},
      {"a\nb", 0, 0, "a\nb", 4},
  };
  for (const Case& c : cases) {
    // The cut writes into the text, so it works on a copy, not on the literal.
    std::string text = c.text;
    int32_t length = -1;
    EXPECT_EQ(CutAtLine(&text[0], c.n, &length), c.cut) << c.text;
    EXPECT_EQ(std::string(text.c_str()), c.kept) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

}  // namespace
