// The data builder's own rules: which names may enter the archive, the size
// limit, and the source mistakes it refuses instead of packing a broken file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/data/bmp_check.h"
#include "tests/data/scratch_data.h"
#include "tests/support/run_command.h"
#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/bmp_encode.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/font_sheet.h"
#include "tools/data_builder/text_picture.h"

namespace {

namespace fs = std::filesystem;
using databuild::BuildError;

// Tests the builder at two levels: by calling its checks and encoders directly and watching for
// BuildError, and by filling a scratch data folder. The scratch tests either collect the members
// in memory and decode them, or run the whole builder and look at its exit status, message and
// output files. Refused turns a BuildError into a bool for the table of names; it does not catch
// other exceptions, so those still fail the test.
bool Refused(void (*check)(const std::string&), const std::string& arg) {
  try {
    check(arg);
  } catch (const BuildError&) {
    return true;
  }
  return false;
}

TEST(ArchiveRules, MemberNames) {
  // The pool's names are refused in other letter cases and with a backslash too, so a changed
  // spelling does not get them in. The last two rows hold the length limit from both sides: 255
  // characters pass and 256 do not.
  const struct {
    std::string name;
    bool refused;
  } cases[] = {
      {"load/load1.spr", false},
      {"Story/story.txt", false},
      {"savegame/save0.dat", true},
      {"SaveGame/io.ini", true},
      {"Story/settings.ini", true},
      {"story/SETTINGS.INI", true},
      {"Story\\settings.ini", true},
      {"fonts/a b.fnt", true},
      {"../outside.txt", true},
      {"a//b", true},
      {"", true},
      {std::string(255, 'a'), false},
      {std::string(256, 'a'), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Refused(databuild::CheckMemberName, c.name), c.refused) << "'" << c.name << "'";
}

TEST(ArchiveRules, SizeLimitIsTwoHundredTwentyPages) {
  // 220 x 32768 = 7208960. The limit itself is allowed and one byte more is not.
  EXPECT_NO_THROW(databuild::CheckArchiveSize(7208960));
  EXPECT_THROW(databuild::CheckArchiveSize(7208961), BuildError);
}

TEST(ArchiveRules, CharsFiles) {
  EXPECT_NO_THROW(databuild::CheckCharsFile("abc", "t"));
  // A line end at the end of the file is refused, not trimmed, so a character list must be saved
  // without one.
  EXPECT_THROW(databuild::CheckCharsFile("abc\n", "t"), BuildError);
  EXPECT_THROW(databuild::CheckCharsFile("abc\r", "t"), BuildError);
  EXPECT_THROW(databuild::CheckCharsFile("aba", "t"), BuildError);
  EXPECT_THROW(databuild::CheckCharsFile("", "t"), BuildError);
}

TEST(TextPictures, RefuseWhatCannotBeDrawnOrStored) {
  const char* head = "depth = 4\ncolour = '.', key\ncolour = '#', #102030\npixels:\n";
  std::string seventeen = "depth = 4\n";
  // Gives the letters a to q the colours #000000 to #000016. The counter's decimal digits are read
  // as hex, which still makes 17 different colours, one more than 4 bits can index. The extra "0"
  // below 10 keeps the colour at six digits.
  for (int i = 0; i < 17; ++i) seventeen += "colour = '" + std::string(1, char('a' + i)) + "', #0000" + (i < 10 ? "0" : "") + std::to_string(i) + "\n";
  seventeen += "pixels:\nabcdefghijklmnopq\n";
  const struct {
    std::string text;
    bool ok;
  } cases[] = {
      {std::string(head) + "..#\n#..\n", true},
      {std::string(head) + "..#\n#.\n", false},            // ragged rows
      {std::string(head) + "..x\n", false},                // not in the legend
      {"depth = 4\ncolour = '.', key\n..\n", false},       // no pixels: line
      {"depth = 24\ncolour = '.', clear\npixels:\n..\n", false},  // transparency needs 32 bits
      {seventeen, false},                                   // 17 colours at 4 bits
  };
  for (const auto& c : cases) {
    bool ok = true;
    // Drawing and encoding share one try block because a picture may be drawn without error and
    // still not fit its depth. A refusal from either step counts.
    try {
      const databuild::Picture p = databuild::BuildTextPicture(c.text, "t.pix");
      databuild::EncodeBmp(p.image, p.depth, "t.pix", p.palette);
    } catch (const BuildError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

using datatest::ScratchData;

TEST_F(ScratchData, PoolFilesAreRefusedAndNothingIsWritten) {
  for (const char* name : {"savegame/autosave.gam", "Story/settings.ini"}) {
    // Otherwise the savegame file of the first pass would still be there and could cause the
    // second refusal by itself.
    fs::remove_all(dir_ / "data");
    Write("local.txt", "#1: \"a\"");
    Write(name, "x");
    std::string out;
    EXPECT_EQ(RunBuilder(&out), 1) << name;
    EXPECT_NE(out.find("pool"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(Out()));
  }
}

TEST_F(ScratchData, AnArchiveAboveTheLimitFailsTheBuild) {
  // Bytes deflate cannot shrink: a 32-bit LCG's high bytes.
  std::string noise(7300000, '\0');
  uint32_t s = 1;
  // The seed is fixed and uint32_t wraps by definition, so the noise is the same in each run; the
  // first value is 1015568748, whose top byte is 60. The top byte is taken because the low bits of
  // such a generator repeat after short periods. The 7300000 bytes exceed the limit by 91040.
  for (char& c : noise) c = char((s = s * 1664525u + 1013904223u) >> 24);
  Write("noise.dat", noise);
  std::string out;
  EXPECT_EQ(RunBuilder(&out), 1);
  EXPECT_NE(out.find("7208960"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(Out()));
  // The builder must not leave a partial file beside the output path either.
  EXPECT_FALSE(fs::exists(Out().string() + ".part"));
}

TEST_F(ScratchData, NamesThatDifferOnlyInCaseAreRefused) {
  // This needs a file system that tells a from A; elsewhere the second write would replace the
  // first and leave no clash to refuse.
  Write("fonts/A.txt", "1");
  Write("fonts/a.txt", "2");
  EXPECT_NE(Error().find("case"), std::string::npos);
}

TEST_F(ScratchData, MissingReferencesAreRefused) {
  Write("x.spr", "bmp = \"nothing.bmp\"\n");
  EXPECT_NE(Error().find("nothing.bmp"), std::string::npos);
}

TEST_F(ScratchData, IndentedKeysAreRefused) {
  // Provides the x.bmp that the sprite names, so the space before its key is the mistake left to
  // find.
  Write("x.pix", "depth = 8\ncolour = '.', #000000\npixels:\n..\n");
  Write("x.spr", " bmp = \"x.bmp\"\n");
  EXPECT_NE(Error().find("first column"), std::string::npos);
}

TEST_F(ScratchData, SourcesBecomeBitmapsAndGlyphArtStaysOut) {
  Write("pic/a.pix", "depth = 4\nscale = 2\ncolour = '.', key\ncolour = '#', #FFFFFF\npixels:\n.#.\n");
  // The blank column splits the art into glyphs: 'a' is one column wide and 'b' two, its lower row
  // being "#.".
  Write("fonts/art.glyphs", "height = 2\nart:\nglyphs ab\n# ##\n# #.\n");
  Write("fonts/ab.txt", "ab");
  Write("fonts/ab.sheet",
        "glyphs = \"fonts/art.glyphs\"\nchars = \"fonts/ab.txt\"\ndepth = 24\nseparator = #00FF00\n"
        "background = key\nink = #FFFFFF\n");
  const std::vector<databuild::Member> members = databuild::CollectMembers(dir_ / "data");
  std::vector<std::string> names;
  for (const databuild::Member& m : members) names.push_back(m.name);
  // The decoding below relies on this order: index 0 is the font sheet and index 2 the picture.
  // The .glyphs file feeds the sheet and does not become a member.
  EXPECT_EQ(names, (std::vector<std::string>{"fonts/ab.bmp", "fonts/ab.txt", "pic/a.bmp"}));

  datatest::DecodedBmp pic, sheet;
  std::string why;
  ASSERT_TRUE(datatest::DecodeBmp(members[2].bytes, &pic, &why)) << why;
  EXPECT_EQ(pic.width, 6);
  EXPECT_EQ(pic.height, 2);
  EXPECT_EQ(pic.depth, 4);
  EXPECT_EQ(pic.colours, 2u);
  EXPECT_EQ(pic.At(0, 0), 0xF81F);
  // At scale 2 the source's middle column covers x = 2 and 3, and its single row covers y = 0 and
  // 1.
  EXPECT_EQ(pic.At(2, 1), 0xFFFF);

  // Separator, 'a' (1 column), separator, 'b' (2 columns), separator.
  ASSERT_TRUE(datatest::DecodeBmp(members[0].bytes, &sheet, &why)) << why;
  ASSERT_EQ(sheet.width, 6);
  const uint16_t g = 0x07E0, k = 0xF81F, w = 0xFFFF;
  const uint16_t row1[] = {g, w, g, w, k, g};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(sheet.At(x, 1), row1[x]) << x;
}

TEST_F(ScratchData, AFixedPitchSheetCentresEachGlyphInItsCell) {
  Write("fonts/art.glyphs", "height = 2\nart:\nglyphs ab\n# ##\n# #.\n");
  Write("fonts/ab.txt", "ab");
  // The text stops after "pitch = " so that the same sheet can be written once with a pitch that
  // fits and once with one that does not.
  const std::string sheet = "glyphs = \"fonts/art.glyphs\"\nchars = \"fonts/ab.txt\"\ndepth = 24\n"
                            "separator = #00FF00\nbackground = key\nink = #FFFFFF\npitch = ";
  Write("fonts/ab.sheet", sheet + "3\n");
  const std::vector<databuild::Member> members = databuild::CollectMembers(dir_ / "data");
  datatest::DecodedBmp pic;
  std::string why;
  ASSERT_TRUE(datatest::DecodeBmp(members[0].bytes, &pic, &why)) << why;
  // Separator, 'a' in the middle of 3 columns, separator, 'b' (2 of 3), separator.
  ASSERT_EQ(pic.width, 9);
  const uint16_t g = 0x07E0, k = 0xF81F, w = 0xFFFF;
  // 'a' has (3 - 1) / 2 = 1 column of background on its left. 'b' has one column to spare, and (3
  // - 2) / 2 = 0 puts it on the right.
  const uint16_t row1[] = {g, k, w, k, g, w, k, k, g};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(pic.At(x, 1), row1[x]) << x;
  // A pitch of 1 still holds 'a', but 'b' needs 2 columns.
  Write("fonts/ab.sheet", sheet + "1\n");
  EXPECT_NE(Error().find("wider than the pitch"), std::string::npos) << Error();
}

TEST_F(ScratchData, ASeparatorColouredGlyphIsRefused) {
  Write("fonts/art.glyphs", "height = 1\nart:\nglyphs a\n#\n");
  Write("fonts/a.txt", "a");
  // Ink and separator are the same green here, so a drawn column could not be told from the line
  // between two glyphs.
  Write("fonts/a.sheet",
        "glyphs = \"fonts/art.glyphs\"\nchars = \"fonts/a.txt\"\ndepth = 24\nseparator = #00FF00\n"
        "background = key\nink = #00FF00\n");
  EXPECT_NE(Error().find("separator"), std::string::npos);
}

TEST_F(ScratchData, SoundSourcesBecomeWaveFiles) {
  Write("sfx/beep.sfx", "rate = 11025\nencoding = pcm8\ntone = sine, 20, 440\n");
  const std::vector<databuild::Member> members = databuild::CollectMembers(dir_ / "data");
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].name, "sfx/beep.wav");
  EXPECT_EQ(std::string(members[0].bytes.begin(), members[0].bytes.begin() + 4), "RIFF");
  // This tone has two values where the accepted one has three. beep.sfx is still in the folder, so
  // the message must begin with the path and line of the second file.
  Write("sfx/bad.sfx", "tone = sine, 20\n");
  EXPECT_EQ(Error().rfind("sfx/bad.sfx:1:", 0), 0u) << Error();
}

}  // namespace
