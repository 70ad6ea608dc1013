// The data builder's form checker: each refusal with a small form, and a
// form that uses every rule rightly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/form_check.h"

namespace {

// Feeds short form texts and lists of file names to the builder's checks and compares the text of
// the BuildError they throw. Refusal turns a throw into a string, so the table of broken forms,
// the reduced name sets and the long valid form all take the same path through CheckFormFile.
// kNames plays the archive's list of members, and a test that needs a sprite missing erases it
// from a copy. The last two tests go beyond a single form: one passes bare file names, the other
// writes a real folder and collects it.
const std::set<std::string> kNames = {"ui/ui_check.spr", "ui/ui_radio.spr", "fonts/font1.fnt", "a.bmp",
                                      "a.spr", "ruler.zbm", "f.spr"};

// The message, or "" when the form is accepted.
std::string Refusal(const std::string& text, const std::set<std::string>& names = kNames) {
  // Only a BuildError counts as a refusal; another exception passes through and fails the test
  // instead of being compared as a message.
  try {
    databuild::CheckFormFile(text, "m.def", names);
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

TEST(FormCheck, RefusesEachBrokenLine) {
  const struct {
    std::string text;
    std::string message;  // what the refusal starts with after "m.def:"
  } cases[] = {
      {"<PAGE>\n<WIDGET X=1>", "2: unknown tag <WIDGET>"},
      {"<PAGE>\n<TEXT COLOR=1>", "2: <TEXT> has no attribute COLOR"},
      {"<PAGE X=3>", "1: <PAGE> has no attribute X"},
      {"<PAGE>\n<TEXT NOHEIGHT>", "2: NOHEIGHT without '='"},
      {"<PAGE>\n<TEXT =4>", "2: an attribute without a name"},
      {"<PAGE",  "1: the tag name runs to the end of the line"},
      {"<TEXT TITLE=a>\n<PAGE>", "1: <TEXT> before the first PAGE"},
      {"<KEYFOCUS>\n<PAGE>", "1: <KEYFOCUS> before the first PAGE"},
      {"<PAGE>\n<OPTION TITLE=a>", "2: OPTION without a SELECTION"},
      {"<PAGE>\n<SELECTION>\n<OPTION>\n<PAGE NAME=b>\n<OPTION>", "5: OPTION on a page without a SELECTION"},
      {"<PAGE>\n<SELECTION TITLE=s>\n<TEXT>", "2: SELECTION without OPTION"},
      {"<PAGE>\n<SELECTION TITLE=s>\n<SELECTION>\n<OPTION>", "2: SELECTION without OPTION"},
      {"<PAGE>\n<TEXT TITLE=\"open>", "2: the quoted value of TITLE is not closed"},
      {"<PAGE>\n<TEXT TITLE=\"" + std::string(2040, 'x') + "\">", "2: a line of 2055 characters"},
      {"<PAGE IMG=none.bmp>", "1: 'none.bmp' (IMG) is not in the archive"},
      {"<PAGE FONT=big>\n<TEXT>", "2: 'fonts/big.fnt' (its font) is not in the archive"},
      {"<PAGE>\n<BUTTON FONT=tiny PAGE=*A>", "2: 'fonts/tiny.fnt'"},
      {"<PAGE>\n<CHECK FOCUS=g.spr>", "2: 'g.spr' (FOCUS)"},
      {"<PAGE>\n<SELECTLINE IMG=\"ui\\none.spr\">", "2: 'ui\\none.spr' (IMG)"},
      {"<PAGE>\n<BITMAP SPR=b.spr>", "2: 'b.spr' (SPR)"},
      {"<PAGE>\n<SELECTION>\n<OPTION IMG=b.bmp>", "3: 'b.bmp' (IMG)"},
      {"<PAGE>\n<BUTTON PAGE=elsewhere>", "2: PAGE=\"elsewhere\" names no page"},
      {"<PAGE>\n<CHECK PAGE=\"\">", "2: PAGE=\"\" names no page"},
      {"<PAGE>\n<BUTTON TITLE=b>", "2: BUTTON without PAGE"},
      {"<PAGE>\n<BITMAP PAGE=*B IMG=\"\">", "2: BITMAP without IMG and SPR"},
      {"<PAGE>\n<SLIDER PAGE=*S>", "2: SLIDER without SPR"},
      {"<PAGE>\n<EMPTY PAGE=*X WIDTH=10 HEIGHT=10>", "2: EMPTY with a command needs X >= 0"},
      {"<PAGE WIDTH=30>\n<EMPTY PAGE=*X X=0 HEIGHT=0>", "2: EMPTY with a command"},
      {"<PAGE>\n<SELECTION>\n<OPTION IMG=a.bmp NextBmp=1>", "3: NextBmp, but no control follows"},
      {"<PAGE>\n<SELECTION>\n<OPTION IMG=a.bmp NextBmp=1>\n<PAGE NAME=two>\n<TEXT>", "3: NextBmp"},
      {"<PAGE>\n<TEXT OBJNAME=a>\n<BUTTON PAGE=*B OBJNAME=A>", "3: OBJNAME \"A\" is used twice"},
      {"<PAGE>\n<BUTTON PAGE=*A HOTKEY=1>\n<BUTTON PAGE=*B HOTKEY=3>", "3: HOTKEY bit 1 is used twice"},
  };
  for (const auto& c : cases) {
    // rfind from position 0 can match only at the start, so a result of 0 means the refusal begins
    // with the expected text; what follows it is left open.
    EXPECT_EQ(Refusal(c.text).rfind("m.def:" + c.message, 0), 0u) << c.text << "\n -> " << Refusal(c.text);
  }
}

TEST(FormCheck, NeedsTheSpritesEveryFormLoadsAndTheRuler) {
  std::set<std::string> names = kNames;
  names.erase("ui/ui_radio.spr");
  // The page holds no control at all, yet the radio sprite is demanded. The search is for the name
  // anywhere, so the test does not fix which line is blamed.
  EXPECT_NE(Refusal("<PAGE>", names).find("'ui/ui_radio.spr'"), std::string::npos);
  // A fresh copy brings the radio sprite back; without it the next refusal could be about that
  // sprite and not the ruler.
  names = kNames;
  names.erase("ruler.zbm");
  EXPECT_EQ(Refusal("<PAGE>\n<RULER>", names).rfind("m.def:2: 'ruler.zbm'", 0), 0u);
}

TEST(FormCheck, AcceptsAFormThatFollowsEveryRule) {
  const std::string form = R"(; comments and blank lines are free

<CONST a=1 b="text" bare>
<PAGE NAME=Main IMG=a.bmp FONT=font1 WIDTH=20>
<TEXT TITLE="x" OBJNAME=t ALIGN=CENTER X=-4 Y=-20 Z=3 NOHEIGHT=1 HOTKEY=0 KEYFOCUS=0>
<SELECTION TITLE=s VAR=v>
<OPTION TITLE=one VALUE=1 IMG="a.bmp" NextBmp=1>
<OPTION TITLE=two VALUE=2>
<BITMAP IMG=a.bmp OBJNAME=pic PAGE=second PHASE=v>
<BITMAP SPR="a.spr" PAGE="*GO" HOTKEY=1>
<EMPTY HEIGHT=4 KEYFOCUS=0>
<EMPTY X=0 HEIGHT=4 PAGE=MAIN>
<CHECK TITLE=c VAR=v VALUE=1 STATENUM=2 IMG="ui\ui_radio.spr" FOCUS=f.spr PAGE=*C OBJNAME=c>
<SELECTLINE TITLE=l VAR=v VALUE=0>
<SLIDER SPR=a.spr VAR=v PAGE=*S FOCUS=f.spr HOTKEY=2>
<RULER>
<KEYFOCUS>
<PAGE NAME="Second">
<TEXT OBJNAME=t>
<BUTTON TITLE=back PAGE=main HOTKEY=3>
)";
  EXPECT_EQ(Refusal(form), "");
}

TEST(FormCheck, RefusesAVariantWithoutItsSiblings) {
  // A form may have no variants, like lone.def, or both _480 and _q beside the plain name.
  EXPECT_NO_THROW(databuild::CheckFormVariants({"m.def", "m_480.def", "m_q.def", "lone.def"}));
  try {
    databuild::CheckFormVariants({"menus/m.def", "menus/m_480.def"});
    ADD_FAILURE() << "accepted";
  } catch (const databuild::BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("'menus/m_q.def' is missing"), std::string::npos) << e.what();
  }
  EXPECT_THROW(databuild::CheckFormVariants({"x_q.def"}), databuild::BuildError);
}

// The builder runs the checker over every .def of the data folder, and a
// picture source may name its member ("ruler.zbm.pix" is "ruler.zbm").
TEST(FormCheck, TheBuilderChecksTheDataFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("varnolt_forms_" + std::to_string(getpid()));
  fs::remove_all(dir);
  const auto write = [&](const std::string& name, const std::string& text) {
    fs::create_directories((dir / name).parent_path());
    // The stream is a temporary, so the file is flushed and closed when this statement ends,
    // before CollectMembers reads it.
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  write("ruler.zbm.pix", "depth = 8\ncolour = '.', #000000\npixels:\n..\n");
  write("ui/ui_check.spr", "bmp = \"ruler.zbm\"\n");
  write("ui/ui_radio.spr", "bmp = \"ruler.zbm\"\n");
  // The RULER tag needs ruler.zbm, which exists here only as ruler.zbm.pix, so this form passes
  // only if the check sees member names and not the names on disk.
  write("menus/box.def", "<PAGE>\n<RULER>\n");
  std::vector<std::string> names;
  for (const databuild::Member& m : databuild::CollectMembers(dir)) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"menus/box.def", "ruler.zbm", "ui/ui_check.spr", "ui/ui_radio.spr"}));

  // With box.def already there, the _q variant leaves just the _480 one missing, and the refusal
  // must name it.
  write("menus/box_q.def", "<PAGE>\n");
  try {
    databuild::CollectMembers(dir);
    ADD_FAILURE() << "a lone variant was accepted";
  } catch (const databuild::BuildError& e) {
    EXPECT_NE(std::string(e.what()).find("menus/box_480.def"), std::string::npos) << e.what();
  }
  fs::remove_all(dir);
}

}  // namespace
