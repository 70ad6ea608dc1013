/*
 * Tests that what the session recorder writes is read back by the input script parser as the same
 * session. The fixture gives the recorder a stream in memory; a test feeds it a start, events,
 * steps, clock reads and perhaps an end, then looks at the text or parses it. A command's line is
 * held back until the next command or a flush, so text examined earlier lacks the newest one.
 */
#include "host/session_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/launcher_abi.h"
#include "host/input_script.h"
#include "tests/support/recording_lines.h"

namespace {

using Values = std::vector<uint32_t>;

// The recorder's text, written through a stream in memory.
class RecorderTest : public ::testing::Test {
 protected:
  // open_memstream keeps the buffer's address and length in these two members but brings them up
  // to date only at a flush or a close, so Text and Close do that first.
  void SetUp() override { out_ = open_memstream(&text_, &size_); }
  void TearDown() override { free(text_); }
  std::string Text() {
    fflush(out_);
    return std::string(text_, size_);
  }
  std::string Close() {
    fclose(out_);
    return std::string(text_, size_);
  }

  char* text_ = nullptr;
  size_t size_ = 0;
  FILE* out_ = nullptr;
};

TEST(EventText, EventsReadAsTheirScriptWords) {
  const host::KeyLayout wide{'L', 320, false};
  struct Case {
    uint32_t word1, word2;
    host::KeyLayout keys;
    const char* text;
  };
  // A pen's x is in the low 16 bits of word2 and its y in the high 16: 12 | 34 << 16 reads
  // "12,34". Key 1 is "up" in the default layout and "left" in the wide one; codes without a word,
  // such as 6 and 300, print as numbers. Events that no script line can express give an empty
  // string.
  const Case cases[] = {
      {kEventKey | kEventKeyPressed | 1, 0, host::KeyLayout(), "key down up"},
      {kEventKey | 1, 0, wide, "key up left"},
      {kEventKey | kEventKeyPressed | 7, 0, wide, "key down action"},
      {kEventKey | 6, 0, host::KeyLayout(), "key up 6"},
      {kEventKey | kEventKeyPressed | 300, 0, host::KeyLayout(), "key down 300"},
      {kEventPen | kPenSubtypeDown, 12 | 34u << 16, host::KeyLayout(), "pen down 12,34"},
      {kEventPen | kPenSubtypeMove, 65535, host::KeyLayout(), "pen move 65535,0"},
      {kEventPen | kPenSubtypeUp, 1 | 2u << 16, host::KeyLayout(), "pen up 1,2"},
      {kEventRedraw, 0, host::KeyLayout(), "redraw"},
      {kEventPen | 3, 0, host::KeyLayout(), ""},  // no such subtype
      {0x80000, 0, host::KeyLayout(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::EventText(c.word1, c.word2, c.keys), c.text) << c.text;
}

// What the recorder writes is what the parser reads: the same events at
// the same clocks, each command's tick reads with it.
TEST_F(RecorderTest, ARecordingReadsBackAsTheSessionItRecorded) {
  const host::KeyLayout keys{'L', 320, false};
  host::SessionRecorder recorder(out_, keys, "--display L --screen 480x320 ");
  recorder.Start(100000);
  recorder.Read(100003);
  recorder.Event(0, kEventKey | kEventKeyPressed | 4, 0, 100020);
  recorder.Step(0, 100030);
  for (uint32_t ms = 100040; ms <= 100200; ms += 10) recorder.Read(ms);  // 17: two lines
  // The second 100201 has to stay because 100202 follows it, while the last two 100202 add nothing
  // and are dropped. These steps still join frame 0's one clock line, although seventeen reads
  // came after its first step.
  for (uint32_t ms : {100201u, 100201u, 100202u, 100202u, 100202u}) recorder.Step(0, ms);
  for (int i = 0; i < 7; ++i) recorder.Step(1, 100210);
  recorder.Event(2, kEventPen | kPenSubtypeDown, 5 | 6u << 16, 100215);
  recorder.Step(2, 100230);
  recorder.End(3, 100300);
  // A read after End belongs to the end command and comes back in r.end.reads, so the flush has to
  // wait for it.
  recorder.Read(100305);
  recorder.Flush();
  const std::string text = Close();
  EXPECT_NE(text.find("\nat 0 clock 100030 100201 100201 100202\n"), std::string::npos)
      << "repeats at the end of a frame are left out\n" << text;
  EXPECT_NE(text.find("\nat 1 clock 100210\n"), std::string::npos) << text;
  EXPECT_NE(text.find("varnolt-run --display L --screen 480x320 --script FILE"), std::string::npos);

  const host::ScriptResult r = host::ParseInputScript(text, "rec", keys);
  ASSERT_EQ(r.error, "") << text;
  EXPECT_EQ(r.startMs, 100000u);
  EXPECT_EQ(r.startReads, Values{100003});
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].eventWord, uint32_t(kEventKey | kEventKeyPressed | 4));
  EXPECT_EQ(r.events[0].clockMs, 100020u);
  EXPECT_EQ(r.events[1].frame, 2u);
  EXPECT_EQ(r.events[1].point, 5u | 6u << 16);
  ASSERT_EQ(r.frameClocks.size(), 3u);
  EXPECT_EQ(r.frameClocks[0].reads.size(), 17u);
  EXPECT_EQ(r.frameClocks[0].reads.back(), 100200u);
  EXPECT_EQ(r.frameClocks[2].stepsMs, Values{100230});
  EXPECT_TRUE(r.ends);
  EXPECT_EQ(r.end.frame, 3u);
  EXPECT_EQ(r.end.clockMs, 100300u);
  EXPECT_EQ(r.end.reads, Values{100305});
}

TEST_F(RecorderTest, ALineIsWrittenOnceItsReadsAreKnown) {
  host::SessionRecorder recorder(out_, host::KeyLayout(), "");
  recorder.Start(10);
  // The start line is still held back at this point, so this length covers the heading alone and
  // later text can be compared from here.
  const size_t heading = Text().size();
  recorder.Step(0, 20);
  EXPECT_EQ(Text().substr(heading), "start 10\n") << "the frame's steps may go on";
  recorder.Read(25);
  recorder.Flush();  // the program stops inside a command
  EXPECT_EQ(Text().substr(heading), "start 10\nat 0 clock 20\nticks 25\n");
}

// Whatever the session did, its recording is the heading, then events and
// clock lines; a path, a save file's text or any other line is not among
// them.
TEST_F(RecorderTest, ARecordingHoldsEventsAndTheClockOnly) {
  const host::KeyLayout keys{'L', 480, true};
  host::SessionRecorder recorder(out_, keys, "--display L --screen 320x480 --rotated --heap 24 ");
  // The clocks lie just below 2^32 and End uses 4294967295, the largest 32-bit value, so a signed
  // conversion on the way would show.
  recorder.Start(4294967000u);
  recorder.Read(4294967010u);
  const uint32_t events[][2] = {
      {kEventKey | kEventKeyPressed | 3, 0}, {kEventKey | 3, 0},      {kEventKey | kEventKeyPressed | 10, 0},
      {kEventKey | 300, 0},                  {kEventPen | kPenSubtypeDown, 0}, {kEventPen | kPenSubtypeMove, 0xFFFFFFFF},
      {kEventPen | kPenSubtypeUp, 7 | 9u << 16}, {kEventRedraw, 0},  {kEventPen | 3, 0},
      {0x80000, 0},
  };
  uint32_t frame = 0;
  for (const auto& e : events) {
    const uint32_t ms = 4294967100u + 3 * frame;
    recorder.Event(frame, e[0], e[1], ms);
    recorder.Step(frame, ms + 1);
    recorder.Read(ms + 2);
    ++frame;
  }
  recorder.End(frame, 4294967295u);
  recorder.Flush();
  const std::string text = Close();
  EXPECT_EQ(datatest::FirstStrangeLine(text), "") << text;
  // An event without script words leaves a # line, which the parser passes over without an error.
  EXPECT_NE(text.find("# frame 9: event 0x80000 has no script line"), std::string::npos) << text;
  EXPECT_EQ(host::ParseInputScript(text, "rec", keys).error, "");

  // The line check needs a test of its own, since one that accepted everything would let the check
  // above pass. Among these are lines with paths or saved text, a missing number or one too many.
  const char* strange[] = {
      "# from /home/player/.local/share/varnolt",
      "at 3 pen down /tmp/x clock 5",
      "at 3 key down savegame~autosave.gam clock 5",
      "[savedata]",
      "data = 40, \"Greenvale\", \"Autosave!\"",
      "ticks",
      "at 3 clock",
      "start 5 6",
      "",
      "#   varnolt-run --data /usr/share/varnolt/data.zip --script FILE      or      varnolt --replay FILE",
  };
  for (const char* line : strange) EXPECT_FALSE(datatest::IsRecordingLine(line)) << line;
}

}  // namespace
