// The walking HUD's three form files in the built archive: the pages the
// game selects, the two texts it fills on each, the commands the walking
// state answers on the pages the player can tap, and no page picture (the
// map shows through).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <set>
#include <string>

#include "tests/data/archive_fixture.h"

namespace {

using datatest::ArchiveFixture;

class WalkForms : public ArchiveFixture {};

TEST_F(WalkForms, EachViewHasTheHudPagesTextsAndCommands) {
  const std::set<std::string> commands = {"*MENU", "*INV", "*ZOOM", "*RUN", "*SLEEP", "*ACTION", "*SAVE"};
  for (const char* name : {"menus/walk/walk.def", "menus/walk/walk_480.def", "menus/walk/walk_q.def"}) {
    SCOPED_TRACE(name);
    const std::string text = Text(name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("IMG="), std::string::npos);
    std::string page;
    std::map<std::string, std::set<std::string>> found;  // page -> OBJNAMEs and commands
    const std::regex pageTag("<PAGE NAME=\"([A-Z0-9]+)\""), value("(OBJNAME|PAGE)=\"([^\"]+)\"");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, pageTag)) {
        page = m[1];
        found[page];
        continue;
      }
      for (std::sregex_iterator it(line.begin(), line.end(), value), end; it != end; ++it) found[page].insert((*it)[2]);
    }
    for (const char* p : {"MAIN", "MAIN2", "MAIN3"}) {
      EXPECT_TRUE(found[p].count("place") && found[p].count("stats")) << p;
    }
    for (const char* p : {"MAIN", "MAIN2"})
      for (const std::string& c : commands) EXPECT_TRUE(found[p].count(c)) << p << " " << c;
    for (const std::string& c : commands) EXPECT_FALSE(found["MAIN3"].count(c)) << "a cut-scene has nothing to tap";
  }
}

}  // namespace
