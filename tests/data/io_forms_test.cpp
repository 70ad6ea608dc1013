// The save and load screens' six form files in the built archive: the slot
// buttons with the commands the screen answers (the save forms offer no
// autosave slot), the save form's region text, "*CANCEL", no page picture
// (the darkened map shows around the panel) and each panel in the archive.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/data/archive_fixture.h"

namespace {

using datatest::ArchiveFixture;

class IoForms : public ArchiveFixture {};

// Every quoted value of the attribute, as NAME="value".
std::set<std::string> Values(const std::string& text, const char* attribute) {
  std::set<std::string> found;
  const std::string key = std::string(" ") + attribute + "=\"";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const size_t start = at + key.size(), end = text.find('"', start);
    if (end != std::string::npos) found.insert(text.substr(start, end - start));
  }
  return found;
}

TEST_F(IoForms, EachViewHasItsSlotsCommandsAndPanel) {
  const struct {
    const char* name;
    int slots;
    const char* panel;
  } forms[] = {
      {"menus/io/load.def", 4, "menus/io/slots4.bmp"}, {"menus/io/load_480.def", 4, "menus/io/slots4.bmp"},
      {"menus/io/load_q.def", 4, "menus/io/slots4.bmp"}, {"menus/io/save.def", 3, "menus/io/slots3.bmp"},
      {"menus/io/save_480.def", 3, "menus/io/slots3.bmp"}, {"menus/io/save_q.def", 3, "menus/io/slots3.bmp"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.name);
    const std::string text = Text(f.name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("<PAGE NAME=\"MAIN\" IMG"), std::string::npos);
    const std::set<std::string> names = Values(text, "OBJNAME"), commands = Values(text, "PAGE");
    for (int n = 1; n <= 4; ++n) {
      const std::string slot = "SLOT" + std::to_string(n);
      EXPECT_EQ(names.count(slot), n <= f.slots ? 1u : 0u) << slot;
      EXPECT_EQ(commands.count("*" + slot), n <= f.slots ? 1u : 0u) << slot;
    }
    EXPECT_EQ(names.count("SUMMARY"), f.slots == 3 ? 1u : 0u);
    EXPECT_EQ(commands.count("*CANCEL"), 1u);
    EXPECT_EQ(Values(text, "IMG").count(f.panel), 1u);
    EXPECT_FALSE(Text(f.panel).empty());
  }
}

}  // namespace
