// The builder's rules for the shop's and the inventory's data: a layout's
// [shop] and [inv] hold every key with all its values and their cursors in
// the archive, and their forms hold the paging buttons the screens look up
// by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/form_check.h"
#include "tools/data_builder/gfx_config.h"

namespace {

// Builds archive members in memory and runs two of the builder's checks on them, with no file on
// disk. CheckLayouts gets a layout together with the sprites it may name, while CheckNamedControls
// gets one form's name, text and source. A member's name is what other data refers to, and its
// source, the name behind "data/", is what the refusals print. Refusal runs either check and hands
// back its message, so an empty string means the data was accepted.
databuild::Member Member(const std::string& name, const std::string& text) {
  databuild::Member m;
  m.name = name;
  m.source = "data/" + name;
  m.bytes.assign(text.begin(), text.end());
  return m;
}

// Takes the check as a callable, so one helper serves checks with different arguments; the lambdas
// capture what they need by reference and run before this returns.
template <typename Check>
std::string Refusal(Check check) {
  try {
    check();
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

// The order of the lines matters to the tests: sel is the sixth, and the case with x.spr below
// expects its refusal at layout_q.ini:6.
const std::string kShop = "[shop]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 40\nlayer = 0, 0, 320, 320\n"
                          "sel = \"menus/inv/sel.spr\", 0, 0\n";

TEST(ShopDataRules, ALayoutsShopHoldsEveryKeyAndItsCursor) {
  // An empty message means the layout must pass, which includes one with no [shop] section at all.
  // A missing key and a key with too few values give the same wording, and neither expectation
  // includes a line number, while a bad cursor is reported at its own line.
  const struct {
    std::string layout, message;
  } cases[] = {
      {kShop, ""},
      {"; no shop yet\n", ""},
      {"[shop]\nitemperrow = 7\nitemx = 22, 40\nlayer = 0, 0, 320, 320\nsel = \"menus/inv/sel.spr\", 0, 0\n",
       "data/layout_q.ini: [shop] needs 'itemy' with 2 value(s)"},
      {"[shop]\nitemperrow = 7\nitemx = 22\nitemy = 36, 40\nlayer = 0, 0, 320, 320\nsel = \"menus/inv/sel.spr\", 0, 0\n",
       "[shop] needs 'itemx' with 2 value(s)"},
      {"[shop]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 40\nlayer = 0, 0, 320, 320\nsel = \"x.spr\", 0, 0\n",
       "data/layout_q.ini:6: the cursor sprite \"x.spr\" is not in the archive"},
  };
  for (const auto& c : cases) {
    // The cursor sprite is there in each case, so what differs is the layout alone.
    const std::vector<databuild::Member> members = {Member("layout_q.ini", c.layout),
                                                    Member("menus/inv/sel.spr", "bmp = \"s.bmp\"\n")};
    const std::string error = Refusal([&] { databuild::CheckLayouts(members); });
    // Empty expectations need their own branch: searching for "" succeeds in any string, so a
    // wrongly refused layout would pass the find below.
    if (c.message.empty()) EXPECT_EQ(error, "") << c.layout;
    else EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

const std::string kInv = "[inv]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 40\nlayer = 0, 0, 320, 320\n"
                         "sel = \"menus/inv/sel.spr\", 0, 0\nquestlayer = 16, 60, 288, 112\nquesty = 16\n"
                         "questsel = \"menus/inv/questsel.spr\"\narmor = 232, 26\nshield = 232, 106\n";

// Cuts one whole line out. The newline before the key and the " =" after it keep "layer" from
// matching inside "questlayer". The key must be in the text below its first line: if the search
// failed, npos + 1 would wrap to 0 and the section header would be cut instead.
std::string Without(const std::string& text, const std::string& key) {
  const size_t at = text.find("\n" + key + " =") + 1;
  return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
}

TEST(ShopDataRules, ALayoutsInvHoldsEveryKeyAndItsTwoCursors) {
  const struct {
    std::string layout, message;
  } cases[] = {
      {kShop + kInv, ""},
      {Without(kInv, "questy"), "data/layout.ini: [inv] needs 'questy' with 1 value(s)"},
      {Without(kInv, "shield"), "[inv] needs 'shield' with 2 value(s)"},
      {Without(kInv, "questlayer"), "[inv] needs 'questlayer' with 4 value(s)"},
      {Without(kInv, "itemperrow"), "[inv] needs 'itemperrow'"},
      {"[inv]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 40\nlayer = 0, 0, 320, 320\nsel = \"menus/inv/sel.spr\", 0, 0\n"
       "questlayer = 16, 60, 288, 112\nquesty = 16\nquestsel = \"q.spr\"\narmor = 1, 2\nshield = 3, 4\n",
       "data/layout.ini:9: the questsel sprite \"q.spr\" is not in the archive"},
  };
  for (const auto& c : cases) {
    const std::vector<databuild::Member> members = {Member("layout.ini", c.layout),
                                                    Member("menus/inv/sel.spr", "bmp = \"s.bmp\"\n"),
                                                    Member("menus/inv/questsel.spr", "bmp = \"q.bmp\"\n")};
    const std::string error = Refusal([&] { databuild::CheckLayouts(members); });
    if (c.message.empty()) EXPECT_EQ(error, "") << c.layout;
    else EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST(ShopDataRules, TheShopsFormsHoldBothPagingButtons) {
  // The two names differ in case, and the refusal below spells the missing one "rightbutton", so
  // control names are compared without regard to case.
  const std::string both = "<PAGE NAME=\"MAIN\">\n<BITMAP SPR=\"a.spr\" PAGE=\"*LEFT\" OBJNAME=\"leftbutton\">\n"
                           "<BITMAP SPR=\"a.spr\" PAGE=\"*RIGHT\" OBJNAME=\"RightButton\">\n";
  const std::string left = "<PAGE NAME=\"MAIN\">\n<BITMAP SPR=\"a.spr\" PAGE=\"*LEFT\" OBJNAME=\"leftbutton\">\n";
  auto check = [](const std::string& name, const std::string& text) {
    return Refusal([&] { databuild::CheckNamedControls(name, text, "data/" + name); });
  };
  EXPECT_EQ(check("menus/inv/shop_buy.def", both), "");
  EXPECT_EQ(check("menus/inv/other.def", left), "") << "other forms need no such names";
  EXPECT_NE(check("menus/inv/shop_sell.def", left).find("data/menus/inv/shop_sell.def: no control named \"rightbutton\""),
            std::string::npos)
      << check("menus/inv/shop_sell.def", left);
  // The form's path is matched without regard to case too, so a differently spelled file name does
  // not escape the rule.
  EXPECT_NE(check("Menus/Inv/Shop_Buy.def", left), "");
  EXPECT_NE(check("menus/inv/inv.def", left), "") << "the inventory looks them up every tick too";
  EXPECT_EQ(check("menus/inv/inv.def", both), "");
}

TEST(ShopDataRules, TheLevelPanelHoldsEveryStatisticItShows) {
  std::string text = "<PAGE NAME=\"MAIN\">\n";
  // These eleven names are all the panel needs but one, so the first check can expect the full
  // refusal for "message", and adding that control makes the form pass.
  for (const char* name : {"HTH", "LEV", "EXP", "DEX", "STR", "KNW", "RES", "DEF", "GOLD", "ARMORIDX", "SHIELDIDX"}) {
    text += std::string("<TEXT OBJNAME=\"") + name + "\" TITLE=\" \">\n";
  }
  auto check = [](const std::string& t) {
    return Refusal([&] { databuild::CheckNamedControls("menus/level/level.def", t, "data/menus/level/level.def"); });
  };
  EXPECT_EQ(check(text), "data/menus/level/level.def: no control named \"message\": the screen needs it");
  EXPECT_EQ(check(text + "<TEXT OBJNAME=\"MESSAGE\" TITLE=\" \">\n"), "");
}

}  // namespace
