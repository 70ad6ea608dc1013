// .tune sources: what the compiler makes of a small tune (header, recipes,
// rows), that the module's loader reads the result, and the mistakes the
// builder refuses with the file and line.
#include "tools/data_builder/tune_recipe.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/data/build_refusal.h"

namespace {

// Compiles tune sources held in strings and compares the resulting module field by field, or the
// refusal's text for bad ones. This sample sets most values away from one another, so that a
// swapped or ignored key shows. The song keys come first, then the instrument, then the patterns,
// whose rows use that instrument. No files are read: the path given to the compiler serves to show
// up in messages.
const char kTune[] =
    "; a tune\n"
    "title = Small\n"
    "channels = 2\n"
    "speed = 4\n"
    "bpm = 140\n"
    "frequencies = amiga\n"
    "orders = 0, 1, 0\n"
    "restart = 1\n"
    "[instrument 1 lead]\n"
    "wave = square\n"
    "period = 16\n"
    "cycles = 3\n"
    "bits = 8\n"
    "loop = pingpong\n"
    "envelope = 0, 64, 10, 20\n"
    "sustain = 1\n"
    "fadeout = 99\n"
    "vibrato = 1, 2, 3, 4\n"
    "[pattern 0]\n"
    "C-4 01 v20 A0F | ===\n"
    "... | D#5 01 M4 B01\n"
    "[pattern 1]\n"
    "B-7\n";

// Both tests go through here, so the expected messages all begin with this path.
xm::Module Compile(const std::string& text) { return databuild::CompileTune(text, "music/t.tune"); }

TEST(TuneRecipes, TheSongTheInstrumentsAndTheRows) {
  const xm::Module m = Compile(kTune);
  EXPECT_EQ(m.name, "Small");
  EXPECT_EQ(m.channels, 2);
  EXPECT_EQ(m.speed, 4);
  EXPECT_EQ(m.bpm, 140);
  EXPECT_FALSE(m.linear);
  EXPECT_EQ(m.orders, (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(m.restart, 1);
  ASSERT_EQ(m.instruments.size(), 1u);
  const xm::Instrument& in = m.instruments[0];
  EXPECT_EQ(in.name, "lead");
  ASSERT_EQ(in.samples.size(), 1u);
  // 3 cycles of 16 frames each.
  EXPECT_EQ(in.samples[0].frames.size(), 48u);
  EXPECT_FALSE(in.samples[0].sixteenBit);
  EXPECT_EQ(in.samples[0].loop, xm::kPingPongLoop);
  EXPECT_EQ(in.volume.points.size(), 2u);
  // In the XM format bit 0 switches the envelope on and bit 1 its sustain point: 1 + 2.
  EXPECT_EQ(in.volume.type, 3);
  EXPECT_EQ(in.fadeout, 99);
  EXPECT_EQ((std::vector<int>{in.vibratoType, in.vibratoSweep, in.vibratoDepth, in.vibratoRate}), (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(m.patterns.size(), 2u);
  EXPECT_EQ(m.patterns[0].rows, 2);
  const xm::Cell& c = m.patterns[0].cells[0];
  // A note is octave * 12 + semitone + 1, so C-4 is 49. Volume digits are hexadecimal on top of
  // 0x10: v20 is 0x30. A0F is effect 10 with 0x0F.
  EXPECT_EQ((std::vector<int>{c.note, c.instrument, c.volume, c.effect, c.param}), (std::vector<int>{49, 1, 0x30, 10, 0x0F}));
  EXPECT_EQ(m.patterns[0].cells[1].note, xm::kKeyOff);
  // Cells run row by row: row 1, channel 1 of 2 channels is index 3. D#5 is 5 * 12 + 3 + 1 = 64.
  const xm::Cell& d = m.patterns[0].cells[3];
  EXPECT_EQ((std::vector<int>{d.note, d.instrument, d.volume, d.effect, d.param}), (std::vector<int>{64, 1, 0xF4, 11, 0x01}));
  // The highest note, 7 * 12 + 11 + 1. The row fills one of its two channels, which is allowed.
  EXPECT_EQ(m.patterns[1].cells[0].note, 96);
}

TEST(TuneRecipes, MistakesNameTheFileAndLine) {
  const std::string head = "channels = 2\n[instrument 1 a]\n[pattern 0]\n";
  struct Case { std::string text; const char* message; };
  // C-8 would be note 97, one past the top, and v41 is 65 in hexadecimal, over 64. Faults found
  // after reading everything, like an order without its pattern, carry the last line's number.
  // Once a pattern has begun, a song key is read as a row, so "speed" is a bad note.
  const Case cases[] = {
      {head + "H-4\n", "music/t.tune:4: bad note \"H-4\""},
      {head + "C-8\n", "music/t.tune:4: bad note \"C-8\""},
      {head + "C-4 01 ... Z00\n", "music/t.tune:4: bad effect \"Z00\""},
      {head + "C-4 01 ... A0\n", "music/t.tune:4: bad effect \"A0\""},
      {head + "C-4 02\n", "music/t.tune:4: instrument 2 is not defined above"},
      {head + "C-4 01 v41\n", "music/t.tune:4: bad volume \"v41\""},
      {head + "C-4 01 q1\n", "music/t.tune:4: bad volume column \"q1\""},
      {head + "C-4 | ... | ...\n", "music/t.tune:4: row has 3 channels, the song 2"},
      {"channels = 2\n[instrument 1 a name longer than 22 chars]\n", "music/t.tune:2: an instrument's name is 1 to 22"},
      {"channels = 2\n[instrument 2 a]\n", "music/t.tune:2: instruments are numbered 1, 2, ... in order"},
      {"title = a title much longer than twenty\n", "music/t.tune:1: the title is 1 to 20 characters"},
      {"tempo = 3\n", "music/t.tune:1: unknown song key \"tempo\""},
      {"bpm = 20\n", "music/t.tune:1: bpm must be 32 to 255"},
      {"[instrument 1 a]\nwave = hum\n", "music/t.tune:2: wave must be"},
      {"[instrument 1 a]\nenvelope = 5, 10, 5, 20\n", "music/t.tune:2: envelope ticks must rise"},
      {"[instrument 1 a]\nlevel = x\n", "music/t.tune:2: level: \"x\" is not a number"},
      {"[instrument 1 a]\ncolour = 3\n", "music/t.tune:2: unknown instrument key \"colour\""},
      {"orders = 0, 1\n[pattern 0]\n...\n", "music/t.tune:3: the orders name pattern 1, which is not there"},
      {"[pattern 1]\n", "music/t.tune:1: patterns are numbered 0, 1, ... in order"},
      {"speed = 3\n", "music/t.tune:1: a tune needs a [pattern 0]"},
      {"[pattern 0]\n...\nspeed = 3\n", "music/t.tune:3: bad note \"speed\""},
  };
  for (const Case& c : cases) {
    const std::string message = datatest::Refusal([&] { Compile(c.text); });
    // Compares the beginning alone, so a message may go on after the part given.
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << " gave: " << message;
  }
}

}  // namespace
