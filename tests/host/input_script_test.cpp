#include "host/input_script.h"

#include <gtest/gtest.h>

#include "engine/launcher_abi.h"

namespace {

TEST(InputScript, EveryEventKindBecomesItsEventWord) {
  const host::ScriptResult r = host::ParseInputScript(
      "# a comment\n"
      "\n"
      "at 0 key down 4\n"
      "at 0 key up 4   # trailing comment\n"
      "at 3 pen down 10,20\n"
      "at 3 pen move 11,21\n"
      "at 5 pen up 65535,0\n"
      "at 9 redraw\n",
      "s");
  ASSERT_EQ(r.error, "");
  struct Expected { uint32_t frame, word, point; };
  const Expected expected[] = {
      {0, kEventKey | kEventKeyPressed | 4, 0},
      {0, kEventKey | 4, 0},
      {3, kEventPen | kPenSubtypeDown, 10 | 20u << 16},
      {3, kEventPen | kPenSubtypeMove, 11 | 21u << 16},
      {5, kEventPen | kPenSubtypeUp, 65535},
      {9, kEventRedraw, 0},
  };
  ASSERT_EQ(r.events.size(), std::size(expected));
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(r.events[i].eventWord, expected[i].word) << i;
    EXPECT_EQ(r.events[i].point, expected[i].point) << i;
  }
}

TEST(InputScript, MalformedLinesNameFileLineAndWhatWasExpected) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"at 1 key down 4\nkey down 4\n", "t.txt:2: expected 'at FRAME ...'"},
      {"at x key down 4\n", "t.txt:1: expected a frame number after 'at'"},
      {"at 5 redraw\nat 4 redraw\n", "t.txt:2: frames must not go backwards"},
      {"at 1 jump\n", "t.txt:1: expected 'key', 'pen', 'redraw', 'clock' or 'end'"},
      {"at 1 key sideways 3\n", "t.txt:1: expected 'down' or 'up' after 'key'"},
      {"at 1 key down 40000\n", "t.txt:1: expected a key code 0..32767 or a key name"},
      {"at 1 pen tap 1,2\n", "t.txt:1: expected 'down', 'move' or 'up' after 'pen'"},
      {"at 1 pen down 1 2\n", "t.txt:1: expected a pen point x,y"},
      {"at 1 pen down 1,70000\n", "t.txt:1: expected a pen point x,y"},
      {"at 1 redraw now\n", "t.txt:1: unexpected 'now' at the end of the line"},
  };
  for (const Case& c : cases) {
    const host::ScriptResult r = host::ParseInputScript(c.text, "t.txt");
    EXPECT_EQ(r.error, c.error) << c.text;
    EXPECT_TRUE(r.events.empty());
  }
  EXPECT_EQ(host::LoadInputScript("/nonexistent/x").error,
            "input script /nonexistent/x does not exist");
  EXPECT_EQ(host::LoadInputScript("/").error, "input script / is a directory");
}

}  // namespace
