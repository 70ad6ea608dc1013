// The builder's rules for the shop's data: a layout's [shop] holds every key
// with all its values and a cursor in the archive, and the shop's forms
// hold the paging buttons the screen looks up by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/form_check.h"
#include "tools/data_builder/gfx_config.h"

namespace {

databuild::Member Member(const std::string& name, const std::string& text) {
  databuild::Member m;
  m.name = name;
  m.source = "data/" + name;
  m.bytes.assign(text.begin(), text.end());
  return m;
}

template <typename Check>
std::string Refusal(Check check) {
  try {
    check();
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

const std::string kShop = "[shop]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 40\nlayer = 0, 0, 320, 320\n"
                          "sel = \"menus/inv/sel.spr\", 0, 0\n";

TEST(ShopDataRules, ALayoutsShopHoldsEveryKeyAndItsCursor) {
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
    const std::vector<databuild::Member> members = {Member("layout_q.ini", c.layout),
                                                    Member("menus/inv/sel.spr", "bmp = \"s.bmp\"\n")};
    const std::string error = Refusal([&] { databuild::CheckLayouts(members); });
    if (c.message.empty()) EXPECT_EQ(error, "") << c.layout;
    else EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
}

TEST(ShopDataRules, TheShopsFormsHoldBothPagingButtons) {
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
  EXPECT_NE(check("Menus/Inv/Shop_Buy.def", left), "");
}

TEST(ShopDataRules, TheLevelPanelHoldsEveryStatisticItShows) {
  std::string text = "<PAGE NAME=\"MAIN\">\n";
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
