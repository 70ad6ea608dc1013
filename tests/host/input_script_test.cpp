/*
 * Feeds short texts to the input script parser and compares everything it gives back. Each event
 * line becomes a frame number, an event word and a pen point; a script with a start line also
 * carries clock values for its start, its events, its frames and its end. Errors come back as text
 * in the result, empty on success, and a failed parse must hand out no events. The parser's second
 * argument is the name put before the line number in messages, and an optional third gives the
 * display that decides what the direction names mean.
 */
#include "host/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/launcher_abi.h"

namespace {

using Values = std::vector<uint32_t>;

// Comments and blank lines give nothing, so eight lines make six events. A word joins the event
// kind with the key code or pen subtype, and a press adds one more flag. The point holds x in the
// low 16 bits and y above: 10,20 is 10 + 20 * 65536 = 1310730, and 65535,0 shows that the largest
// x does not spill into y.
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
  // Fatal, because the loop runs over the parsed events and would read past the expected ones if
  // there were more.
  ASSERT_EQ(r.events.size(), std::size(expected));
  for (size_t i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i].frame, expected[i].frame) << i;
    EXPECT_EQ(r.events[i].eventWord, expected[i].word) << i;
    EXPECT_EQ(r.events[i].point, expected[i].point) << i;
  }
}

// Lines count from 1, and the first bad one is reported. The number cases lie past a limit: 40000
// is above the largest key code 32767, and 70000 does not fit a 16-bit coordinate.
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
  // Faults of the file itself are told without a line number, as no line was read.
  EXPECT_EQ(host::LoadInputScript("/nonexistent/x").error,
            "input script /nonexistent/x does not exist");
  EXPECT_EQ(host::LoadInputScript("/").error, "input script / is a directory");
}

TEST(InputScript, KeyNamesAreTheCodesOfTheRunsDisplay) {
  struct Case {
    host::KeyLayout keys;
    uint32_t up, down, left, right;
  };
  // Mode, screen height and rotation together pick the direction codes. Mode H has the plain codes
  // at height 320 but the sideways ones at 480, while mode Q keeps the plain ones at 480.
  const Case cases[] = {
      {{'P', 320, false}, 1, 2, 3, 4},
      {{'Q', 480, false}, 1, 2, 3, 4},
      {{'H', 320, false}, 1, 2, 3, 4},
      {{'L', 320, false}, 4, 3, 1, 2},  // held sideways
      {{'H', 480, false}, 4, 3, 1, 2},
      {{'L', 320, true}, 3, 4, 2, 1},  // the other way
  };
  // The word after "down" or "up" is the key's name, so "key down up" presses the up key. Right
  // and menu are released, to cover names on both kinds of line.
  const char text[] =
      "at 0 key down up\nat 0 key down down\nat 0 key down left\nat 0 key up right\n"
      "at 1 key down select\nat 1 key down action\nat 1 key down inventory\n"
      "at 1 key down map\nat 1 key up menu\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.mode << " " << c.keys.screenHeight << " " << c.keys.rotated);
    const host::ScriptResult r = host::ParseInputScript(text, "s", c.keys);
    ASSERT_EQ(r.error, "");
    const uint32_t down = kEventKey | kEventKeyPressed, up = kEventKey;
    // Only the four directions follow the layout; select, action, inventory, map and menu keep
    // their codes 5, 7, 8, 9 and 10 in each case.
    const Values expected = {down | c.up, down | c.down, down | c.left, up | c.right,
                             down | 5,    down | 7,      down | 8,      down | 9, up | 10};
    Values words;
    for (const host::ScriptEvent& e : r.events) words.push_back(e.eventWord);
    EXPECT_EQ(words, expected);
    for (uint32_t code = 0; code <= 12; ++code) {  // every name reads back as itself
      const char* name = host::KeyNameForCode(code, c.keys);
      // The range takes in codes without a name, such as 6, which give null and are passed over.
      if (name != nullptr) {
        EXPECT_EQ(host::KeyCodeForName(name, c.keys), code) << name;
      }
    }
  }
  EXPECT_EQ(host::KeyNameForCode(6, host::KeyLayout()), nullptr) << "code 6 has no key";
}

// The tick reads of a line belong to its command; frames and commands keep
// their clocks; the end says where the run stops.
TEST(InputScript, AClockedScriptGivesEveryCommandItsClock) {
  // A ticks line belongs to the line before it: after start it fills startReads, after a frame's
  // clock line that frame's reads, and after the end the end's own.
  const host::ScriptResult r = host::ParseInputScript(
      "# a recording\n"
      "start 5000\n"
      "ticks 5010 5020\n"
      "at 0 key down up clock 5050\n"
      "at 0 clock 5066 5066 5067\n"
      "ticks 5070\n"
      "ticks 5080\n"
      "at 2 pen down 7,8 clock 5100\n"
      "at 2 redraw\n"
      "at 2 clock 5116\n"
      "at 3 end clock 5200\n"
      "ticks 5210 5220\n",
      "r");
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.clocked);
  EXPECT_EQ(r.startMs, 5000u);
  EXPECT_EQ(r.startReads, (Values{5010, 5020}));
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_TRUE(r.events[0].clocked);
  EXPECT_EQ(r.events[0].clockMs, 5050u);
  EXPECT_TRUE(r.events[0].reads.empty());
  // 7 + 8 * 65536 = 524295; the clock at the end of the line leaves the point alone.
  EXPECT_EQ(r.events[1].point, 7u | 8u << 16);
  EXPECT_EQ(r.events[1].clockMs, 5100u);
  EXPECT_FALSE(r.events[2].clocked) << "an event without a clock keeps the clock where it is";
  // Only frames 0 and 2 have a clock line of their own. Frame 1 gets no empty entry, and the clock
  // on the end line is kept with the end.
  ASSERT_EQ(r.frameClocks.size(), 2u);
  EXPECT_EQ(r.frameClocks[0].frame, 0u);
  // Equal values in a row are kept, one for each step.
  EXPECT_EQ(r.frameClocks[0].stepsMs, (Values{5066, 5066, 5067}));
  EXPECT_EQ(r.frameClocks[0].reads, (Values{5070, 5080})) << "two tick lines, one command";
  EXPECT_EQ(r.frameClocks[1].frame, 2u);
  EXPECT_TRUE(r.ends);
  EXPECT_EQ(r.end.frame, 3u);
  EXPECT_EQ(r.end.clockMs, 5200u);
  EXPECT_EQ(r.end.reads, (Values{5210, 5220}));
}

// Clock values need a start line ahead of every other command and may stand still but not go back.
// The case with eight fives fails for their number, not for being equal. 4294967296 is 2^32, one
// more than 32 bits hold, and comment lines count in the line numbers.
TEST(InputScript, BadClockLinesNameTheLine) {
  struct Case { const char* text; const char* error; };
  const Case cases[] = {
      {"at 0 clock 5\n", "c:1: clock values need a 'start' line at the top"},
      {"at 0 redraw clock 5\n", "c:1: clock values need a 'start' line at the top"},
      {"ticks 5\n", "c:1: clock values need a 'start' line at the top"},
      {"at 0 redraw\nstart 5\n", "c:2: 'start' must be the first line"},
      {"start 5\nstart 6\n", "c:2: 'start' must be the first line"},
      {"start\n", "c:1: expected a clock in ms after 'start'"},
      {"start 5\nat 0 end\nat 0 redraw\n", "c:3: nothing but its ticks may follow 'end'"},
      {"start 5\nat 0 clock 9\nticks 8\n", "c:3: the clock must not go backwards (it stood at 9 ms)"},
      {"start 5\nat 0 clock 9 8\n", "c:2: the clock must not go backwards (it stood at 9 ms)"},
      {"start 50\nat 0 redraw clock 40\n", "c:2: the clock must not go backwards (it stood at 50 ms)"},
      {"start 5\nat 0 clock 6\nat 1 end clock 5\n", "c:3: the clock must not go backwards (it stood at 6 ms)"},
      {"start 5\nat 0 clock 5 5 5 5 5 5 5 5\n", "c:2: a frame has 7 steps: at most 7 clock values"},
      {"start 5\nat 0 clock\n", "c:2: expected the clock of the frame's steps after 'clock'"},
      {"start 5\nat 0 clock 6\nat 0 clock 7\n", "c:3: frame 0 has a second clock line"},
      {"start 5\nat 0 clock 6\nat 0 key up 1\n", "c:3: an event of frame 0 after its clock line"},
      {"start 5\nat 0 clock 6x\n", "c:2: expected a clock in ms"},
      {"start 5\nat 0 clock 4294967296\n", "c:2: expected a clock in ms"},
      {"start 5\nticks\n", "c:2: expected a clock in ms"},
      {"start 5\n# a comment between\nticks 6\nat 1 redraw\nticks 7 x\n", "c:5: expected a clock in ms"},
      {"start 5\nat 3 end\nat 2 end\n", "c:3: frames must not go backwards"},
      {"at 0 key down jump\n", "c:1: expected a key code 0..32767 or a key name"},
  };
  for (const Case& c : cases) {
    const host::ScriptResult r = host::ParseInputScript(c.text, "c");
    EXPECT_EQ(r.error, c.error) << c.text;
    // The clocked flag must be clear as well, even where a good start line had already been read.
    EXPECT_TRUE(r.events.empty() && r.frameClocks.empty() && !r.ends && !r.clocked) << c.text;
  }
  // Ticks follow the line of a command; a frame's lie between its steps, so
  // they may come before its later steps' clock, never before its first.
  EXPECT_EQ(host::ParseInputScript("start 5\nat 0 redraw\nticks 6\n", "c").error, "");
  // The ticks 20 and 30 are below the last step, 900, but not below the first, 10, which is what
  // they are held to. The next frame is held to 900, so 901 passes.
  EXPECT_EQ(host::ParseInputScript("start 5\nat 0 clock 10 900\nticks 20 30\nat 1 clock 901\n", "c").error, "");
  EXPECT_EQ(host::ParseInputScript("start 5\nat 0 clock 10 900\nticks 9\n", "c").error,
            "c:3: the clock must not go backwards (it stood at 10 ms)");
  // The tick at 20 does not pull the clock back: the next frame is still measured against the last
  // step, so 899 is too early.
  EXPECT_EQ(host::ParseInputScript("start 5\nat 0 clock 10 900\nticks 20\nat 1 clock 899\n", "c").error,
            "c:4: the clock must not go backwards (it stood at 900 ms)");
  // Here the tick went past the frame's only step, so 950 is the new lower limit and 940 fails.
  // The limit is the later of the last step and the last tick.
  EXPECT_EQ(host::ParseInputScript("start 5\nat 0 clock 10\nticks 950\nat 1 clock 940\n", "c").error,
            "c:4: the clock must not go backwards (it stood at 950 ms)");
  // A script's lines stay short.
  EXPECT_EQ(host::ParseInputScript("at 0 redraw " + std::string(1100, ' ') + "\n", "c").error,
            "c:1: a line is at most 1024 characters");
}

// Scripts written before the clock lines read as they always did: the
// README's example, pen points written "x , y", and every script kept under
// tests/ (tests/*/scripts/*.txt, run end to end by the suites that own them).
TEST(InputScript, OldScriptsReadAsBefore) {
  const host::ScriptResult r = host::ParseInputScript(
      "at 12 key down 4        # launcher key code 4 pressed at frame 12\n"
      "at 14 key up 4\n"
      "at 20 pen down 100 , 120\n"
      "at 21 pen move 110, 121\n"
      "at 22 pen up 110 ,121\n"
      "at 30 redraw\n",
      "old");
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.clocked);
  EXPECT_FALSE(r.ends);
  // Keys and the redraw have point 0. The last two pen lines put the blank on different sides of
  // the comma and must give the same value.
  const Values points = {0, 0, 100 | 120u << 16, 110 | 121u << 16, 110 | 121u << 16, 0};
  ASSERT_EQ(r.events.size(), points.size());
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(r.events[i].point, points[i]) << i;
  size_t scripts = 0;
  for (const auto& folder : std::filesystem::directory_iterator(VARNOLT_SOURCE_DIR "/tests")) {
    const std::filesystem::path dir = folder.path() / "scripts";
    // Also skips plain files lying directly in tests/, since nothing can exist below them.
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
      if (file.path().extension() != ".txt") continue;
      ++scripts;
      EXPECT_EQ(host::LoadInputScript(file.path().string()).error, "") << file.path();
    }
  }
  // Without this the test would pass when the search finds no script at all.
  EXPECT_GE(scripts, 1u) << "tests/host/scripts/ holds one at least";
}

}  // namespace
