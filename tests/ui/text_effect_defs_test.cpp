// The definition files: the flag names as the effects file's symbols, the
// mode-aware flag test, effect sections read with their defaults, "none",
// and animation sections.
#include "ui/text_effect_defs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/ini_file.h"
#include "tests/ui/text_effect_fixture.h"
#include "ui/text_effect_flags.h"

namespace tf = TextEffectFlag;

namespace {

// Parses small ini texts and checks what the readers make of them: flag words, effect parameters
// and animation phases. Where a text names flags, the symbol table is set before Parse. Most tests
// own their IniFile and delete it at the end; the test of "none" borrows the layer's effects file
// and leaves it alone. Tests that need a live effect get it from Started, which takes the body of
// its section and the text to show.
class TextEffectDefsTest : public TextEffectTest {};

TEST_F(TextEffectDefsTest, EveryFlagNameReadsItsValueAndNamesOr) {
  const struct { const char* name; uint32_t value; } flags[] = {
      {"LETTER_ROTATE", 0x1},          {"LETTER_ZOOM", 0x4},          {"LETTER_MOVE_SINUS", 0x10},
      {"LETTER_MOVE_WALK", 0x20},      {"LETTER_MOVE_FLY", 0x40},     {"LETTER_MOVE_PARABOLIC", 0x200},
      {"LETTER_ALPHA_FADEINOUT", 0x1000}, {"LETTER_DRAW_TYPEWRITER", 0x2000},
      {"LETTER_MOVE_COLLECT", 0x80},   {"LETTER_MOVE_THROW", 0x100},  {"LETTER_SHRINK", 0x4000},
      {"LETTER_PIXEL_DISORT", 0x400},  {"LETTER_PIXEL_SINUS", 0x800}, {"LETTER_OUT_SHRINK", 0x2},
      {"TEXT_ROTATE", 0x8001},         {"TEXT_ZOOM", 0x8002},         {"TEXT_MOVE_SINUS", 0x8004},
      {"TEXT_MOVE_WALK", 0x8008},      {"TEXT_MOVE_FLY", 0x8010},     {"TEXT_MOVE_PARABOLIC", 0x8020},
      {"TEXT_ALPHA_FADEINOUT", 0x8040}, {"TEXT_SHRINK", 0x8080},      {"WAIT", 0x8008},
  };
  // Ties the table to the declared number of flags, so a flag added without a row here stops the
  // test.
  ASSERT_EQ(sizeof flags / sizeof flags[0], size_t(kTextEffectFlagCount));
  std::string text;
  // Each flag gets a section of its own name, such as [LETTER_ZOOM] with effect = LETTER_ZOOM, so
  // one name serves as both section and value below.
  for (const auto& f : flags) text += std::string("[") + f.name + "]\neffect = " + f.name + "\n";
  text += "[both]\neffect = LETTER_ROTATE|LETTER_ZOOM | LETTER_MOVE_FLY\n";
  IniFile* ini = new IniFile;
  ini->SetSymbolTable(TextEffectFlagSymbols);
  ini->Parse(text.c_str());
  for (const auto& f : flags) EXPECT_EQ(ReadEffectFlags(*ini, f.name), f.value) << f.name;
  // 0x1, 0x4 and 0x40 combined; the blanks around the second '|' make no difference.
  EXPECT_EQ(ReadEffectFlags(*ini, "both"), 0x45u);
  delete ini;
}

TEST_F(TextEffectDefsTest, AFlagCountsOnlyWithAllItsBitsInItsOwnMode) {
  // Both halves of the rule are needed. 0x8002 contains 0x2, yet LETTER_OUT_SHRINK is off because
  // the value has the TEXT_ bit 0x8000. 0x8001 and 0x8002 share that bit, yet TEXT_ZOOM is off
  // because 0x2 is missing. WAIT and TEXT_MOVE_WALK are the same number, 0x8008, so each answers
  // for the other.
  const struct { uint32_t value, flag; bool enabled; } cases[] = {
      {tf::LETTER_ROTATE | tf::LETTER_ZOOM, tf::LETTER_ZOOM, true},
      {tf::LETTER_ROTATE, tf::LETTER_ZOOM, false},
      // TEXT_ values hold letter bits: TEXT_ZOOM is 0x8002, LETTER_OUT_SHRINK 0x2.
      {tf::TEXT_ZOOM, tf::LETTER_OUT_SHRINK, false},
      {tf::TEXT_ROTATE, tf::LETTER_ROTATE, false},
      {tf::TEXT_ZOOM, tf::TEXT_ZOOM, true},
      {tf::TEXT_ROTATE, tf::TEXT_ZOOM, false},
      {tf::LETTER_OUT_SHRINK, tf::TEXT_ZOOM, false},
      {tf::TEXT_MOVE_WALK, tf::WAIT, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FlagEnabled(c.value, c.flag), c.enabled) << std::hex << c.value << " " << c.flag;
  }
  EXPECT_TRUE(IsIdleEffect(0));
  // WAIT makes the whole value idle even with another flag beside it: 0x8008 and 0x8001 give
  // 0x8009.
  EXPECT_TRUE(IsIdleEffect(tf::WAIT | tf::TEXT_ROTATE));
  EXPECT_FALSE(IsIdleEffect(tf::TEXT_MOVE_FLY));
  EXPECT_FALSE(IsIdleEffect(tf::LETTER_MOVE_WALK));
}

TEST_F(TextEffectDefsTest, HasFlagsWantsEveryBitOfTheMask) {
  TextEffect* e = Started("effect = TEXT_ZOOM\n", "x");
  EXPECT_EQ(e->HasFlags(tf::TEXT_ZOOM), 1);
  // FlagEnabled says false for this same pair; HasFlags is a plain mask test, and 0x8002 & 0x2 is
  // 0x2.
  EXPECT_EQ(e->HasFlags(tf::LETTER_OUT_SHRINK), 1);  // all bits, whatever the mode
  // 0x8002 and 0x8080 share only 0x8000, so a test for any common bit would wrongly pass.
  EXPECT_EQ(e->HasFlags(tf::TEXT_SHRINK), 0);
}

TEST_F(TextEffectDefsTest, AMissingKeyReadsItsDefaultAndAMissingEffectWaits) {
  IniFile* ini = new IniFile;
  ini->SetSymbolTable(TextEffectFlagSymbols);
  ini->Parse("[some]\nZOOM_MAX = 4000\nFLY_DIR = 3\n[set]\neffect = -1\n");
  TextEffectParams p;
  p.Read(*ini, "some");
  EXPECT_EQ(p.zoomMax, 4000);
  EXPECT_EQ(p.flyDir, 3);
  const TextEffectParams defaults;
  // From here on the keys are not in [some], so Read has to supply their defaults.
  EXPECT_EQ(p.zoomMin, 1024);
  EXPECT_EQ(p.alphaSpeed, 2);
  EXPECT_EQ(p.rotationWait, 50);
  EXPECT_EQ(p.parabolicFall, 1);
  EXPECT_EQ(p.parabolicRadiusMax, 300);
  EXPECT_EQ(p.moveFollowup, 5);
  EXPECT_EQ(p.pixWaveSpeed, 30);
  // This object is never read from a file: its default comes from construction alone.
  EXPECT_EQ(defaults.echoDecAlpha, 8);
  // -1, the default of `effect`, would set every TEXT_ bit; it waits.
  EXPECT_EQ(ReadEffectFlags(*ini, "some"), tf::WAIT);
  EXPECT_EQ(ReadEffectFlags(*ini, "absent"), tf::WAIT);
  // An explicit -1 is treated just like a missing key.
  EXPECT_EQ(ReadEffectFlags(*ini, "set"), tf::WAIT);
  delete ini;
}

TEST_F(TextEffectDefsTest, EchoCountsStayWithinZeroToThirtyTwo) {
  IniFile* ini = new IniFile;
  ini->Parse("[neg]\nECHO_NUMBER = -3\n[big]\nECHO_NUMBER = 1000\n[fine]\nECHO_NUMBER = 7\n");
  // Values outside the range are clamped, not rejected: -3 becomes 0 and 1000 becomes 32, while 7
  // passes unchanged.
  const struct { const char* section; int32_t echoes; } cases[] = {{"neg", 0}, {"big", 32}, {"fine", 7}};
  for (const auto& c : cases) {
    TextEffectParams p;
    p.Read(*ini, c.section);
    EXPECT_EQ(p.echoNumber, c.echoes) << c.section;
  }
  delete ini;
}

TEST_F(TextEffectDefsTest, NoneReadsNothingAndAnyOtherNameEverything) {
  TextEffect* e = Started("effect = LETTER_ZOOM\nZOOM_MAX = 2000\n", "ab");
  EXPECT_STREQ(e->EffectName(), "e");
  IniFile* ini = layer_->EffectsFile();
  // A real [none] section is added so that a lookup by that name would succeed and show itself as
  // LETTER_ROTATE and a zoomMax of 5.
  ini->Parse("[none]\neffect = LETTER_ROTATE\nZOOM_MAX = 5\n");
  // Returns 0 and clears the flags, but the parameters and the effect name stay those of the last
  // section read.
  EXPECT_EQ(e->ReadEffect(ini, "none"), 0);
  EXPECT_EQ(e->Flags(), 0u);
  EXPECT_EQ(e->Params().zoomMax, 2000);
  EXPECT_STREQ(e->EffectName(), "e");
  // Only the exact name means no effect.
  EXPECT_EQ(e->ReadEffect(ini, "None"), 1);
  EXPECT_EQ(e->Flags(), tf::LETTER_ROTATE);  // sections compare without case
  EXPECT_EQ(e->Params().zoomMax, 5);
  EXPECT_STREQ(e->EffectName(), "None");
}

TEST_F(TextEffectDefsTest, AnimationsReadTheirKeysOrDefaults) {
  IniFile* ini = new IniFile;
  // Far longer than an ordinary section name, so that a fixed-size buffer in the reader would show
  // up as a shortened string.
  const std::string longName(300, 'q');
  ini->Parse(("[full]\nfont = \"keyed\"\nExtraCharDist = -2\ntime1 = 10\ntime2 = -1\ntime3 = 4\n"
              "effect1 = \"a\"\neffect2 = \"" + longName + "\"\neffect3 = \"c\"\n")
                 .c_str());
  TextAnimation full;
  full.Read(*ini, "full");
  EXPECT_STREQ(full.font, "keyed");
  EXPECT_EQ(full.extraCharDist, -2);
  EXPECT_EQ(full.phases[0].time, 10);
  // A negative time is kept as written, neither clamped nor replaced by the default of 0.
  EXPECT_EQ(full.phases[1].time, -1);
  EXPECT_EQ(full.phases[2].time, 4);
  EXPECT_STREQ(full.phases[0].effect, "a");
  EXPECT_EQ(full.phases[1].effect, longName);  // never cut to a prefix naming another section
  EXPECT_STREQ(full.phases[2].effect, "c");
  TextAnimation missing;
  // No such section exists, so every field must come from the defaults, and each phase gets time 0
  // and the effect "none".
  missing.Read(*ini, "nowhere");
  EXPECT_STREQ(missing.font, "gemfont");
  EXPECT_EQ(missing.extraCharDist, 0);
  for (const TextAnimation::Phase& p : missing.phases) {
    EXPECT_EQ(p.time, 0);
    EXPECT_STREQ(p.effect, "none");
  }
  delete ini;
}

}  // namespace
