// Tobin's shop through the module's entry: the scripts talk to the keeper,
// whose topics open the real buy and sell screens over build/data.zip, and
// trade there by keys and taps (tests/e2e/scripts/shop_*.txt); what each
// frame starts with is noted by the runner's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/message_box.h"
#include "screens/shop_state.h"
#include "screens/story_state.h"
#include "tests/e2e/demo_walk_run.h"

namespace {

constexpr uint32_t kLeatherArmour = 0x1607;

// One frame's look at the trade.
struct ShopSeen {
  std::string state, story;
  int32_t money = 0, items = 0, wearing = 0;
  // The values at -1 are read only while the shop is the current state. message rests at 0
  // instead, so a 0 means a dismissed message only together with the state "Shop".
  int32_t buying = -1, tab = -1, selection = -1, entries = -1, message = 0;
};

class TobinShop : public DemoWalkRun {
 protected:
  // Plays the script in the shop below Tobin; `setup` gives the hero what
  // the trade needs.
  host::RunResult Trade(const char* script, std::function<void()> setup, const Screen& screen = kSquare,
                        const std::vector<uint32_t>& hashes = {}) {
    // Clearing seen_ here lets one test trade several times, with seen_[n] being frame n of the
    // latest run. The walk keeps a pointer to the screen, so the screen must outlive Play.
    Walk walk{script};
    walk.x = 15, walk.y = 3, walk.facing = 10, walk.screen = &screen;
    seen_.clear();
    return Play(walk, setup, [&](uint32_t) { seen_.push_back(Look()); }, hashes);
  }
  // The casts are unchecked, so each one depends on the state's name having been compared first.
  // Outside the shop the function returns early and leaves the shop's values at their defaults.
  ShopSeen Look() {
    ShopSeen s;
    s.state = Current();
    s.money = HeroOf()->nMoney;
    s.items = HeroOf()->items.Count();
    s.wearing = HeroOf()->Armor != nullptr ? 1 : 0;
    if (s.state == "Story") s.story = static_cast<const StoryState*>(game_->CurrentState())->Text();
    if (s.state != "Shop") return s;
    const ShopState* shop = static_cast<const ShopState*>(game_->CurrentState());
    s.buying = shop->Buying() ? 1 : 0;
    s.tab = shop->Tab(), s.selection = shop->Selection(), s.entries = shop->EntryCount();
    s.message = shop->Message().Shown() ? 1 : 0;
    return s;
  }
  // Takes the last item of the list as the one just given, so nothing may be added between the two
  // lines. Armor then points at the carried item itself, which lets a sale of that item also take
  // it off.
  void WearLeather() {
    world_->GiveItem(kLeatherArmour);
    HeroOf()->Armor = HeroOf()->items.At(HeroOf()->items.Count() - 1);
  }
  // The first frame from `from` on with that state, else the frame count.
  size_t FirstIn(const std::string& state, size_t from = 0) const {
    // When no frame matches, the result is seen_.size(), which is no valid index. Callers
    // therefore assert that it is smaller before they use it.
    for (size_t i = from; i < seen_.size(); ++i) {
      if (seen_[i].state == state) return i;
    }
    return seen_.size();
  }

  std::vector<ShopSeen> seen_;
};

// Hashes at the screen faded in and with the message, on each screen.
struct BuyGolden {
  const Screen* screen;
  std::vector<std::pair<uint32_t, uint32_t>> hashes;
};
const BuyGolden kBuyGolden[] = {
    {&kSquare, {{145, 0x176C9E5B}, {185, 0x06400183}}},
    {&kWide, {{145, 0x91C0C987}, {185, 0x5C92E15F}}},
    {&kTall, {{145, 0x9D5B86CD}, {185, 0xBEB94447}}},
};

TEST_F(TobinShop, BuyingTheShortSwordOnEveryScreen) {
  for (const BuyGolden& g : kBuyGolden) {
    SCOPED_TRACE(g.screen->mode);
    std::vector<uint32_t> frames;
    for (const auto& h : g.hashes) frames.push_back(h.first);
    const host::RunResult r = Trade("shop_buy", [&] { HeroOf()->nMoney = 1000; }, *g.screen, frames);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(seen_.size(), 260u);
    const size_t open = FirstIn("Shop");
    ASSERT_LT(open, 150u) << "Trade, then Buy";
    EXPECT_EQ(seen_[open].buying, 1);
    EXPECT_EQ(seen_[open].entries, 4) << "his blades up to tier 3";
    EXPECT_EQ(seen_[165].selection, 2) << "right twice";
    EXPECT_EQ(seen_[185].message, 1);
    // The price is worked out from the money left, not written down here. The later check against
    // 1000 - price then shows that dismissing the message and leaving cost nothing more.
    const int32_t price = 1000 - seen_[185].money;
    EXPECT_GT(price, 0);
    EXPECT_EQ(seen_[185].items, 2) << "the short sword beside the start's";
    EXPECT_EQ(seen_[205].message, 0) << "dismissed";
    EXPECT_EQ(seen_[205].state, "Shop");
    EXPECT_EQ(seen_.back().state, "Walking") << "the menu key left after the fade";
    EXPECT_EQ(seen_.back().money, 1000 - price);
    EXPECT_EQ(seen_.back().items, 2);
    // The same trade once more, to compare its pictures with those of the first. It refills seen_,
    // so the checks on the first run have to stand above it.
    const host::RunResult again = Trade("shop_buy", [&] { HeroOf()->nMoney = 1000; }, *g.screen, frames);
    EXPECT_EQ(again.hashes, r.hashes) << "not repeatable";
    ExpectGolden(Walk{"shop_buy", kVillageUid, 15, 3, 10, g.screen}, r, g.hashes);
  }
}

TEST_F(TobinShop, TooPoorForTheLongSwordChangesNothing) {
  // Only names the run for ExpectGolden. Trade builds its own walk, which is the one that places
  // the hero by the keeper.
  const Walk walk{"shop_too_poor"};
  // Without a setup the hero keeps the 20 gold he starts with, too little for a price of 100.
  const host::RunResult r = Trade("shop_too_poor", {}, kSquare, {170});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 260u);
  EXPECT_EQ(seen_[145].state, "Shop");
  EXPECT_EQ(seen_[145].selection, 0) << "the long sword, 100 gold";
  EXPECT_EQ(seen_[170].message, 1) << "Sorry. You can't afford it.";
  EXPECT_EQ(seen_[170].money, 20);
  EXPECT_EQ(seen_[170].items, 1);
  EXPECT_EQ(seen_[205].state, "Shop") << "the first key only dismissed the message";
  EXPECT_EQ(seen_.back().state, "Walking");
  EXPECT_EQ(seen_.back().money, 20);
  EXPECT_EQ(seen_.back().items, 1);
  ExpectGolden(walk, r, {{170, 0xAF9F4C3B}});
}

TEST_F(TobinShop, SellingTheWornArmourThenTheOtherTabs) {
  const host::RunResult r = Trade("shop_sell", [&] { WearLeather(); });
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 220u);
  EXPECT_EQ(seen_[150].state, "Shop");
  EXPECT_EQ(seen_[150].buying, 0);
  EXPECT_EQ(seen_[150].tab, 1) << "armour";
  EXPECT_EQ(seen_[150].entries, 1);
  EXPECT_EQ(seen_[150].wearing, 1);
  EXPECT_EQ(seen_[150].money, 20);
  // A worth of 80 gives 80 * 6 / 10 = 48, and with the 20 he had the hero ends at 68.
  EXPECT_EQ(seen_[185].money, 20 + 48) << "6/10 of its worth, as the screen showed";
  EXPECT_EQ(seen_[185].wearing, 0) << "the worn armour sold";
  EXPECT_EQ(seen_[185].items, 1) << "the short sword stays";
  EXPECT_EQ(seen_[185].tab, 1);
  EXPECT_EQ(seen_[195].tab, 2) << "Tab";
  EXPECT_EQ(seen_[205].tab, 3) << "Tab again";
  EXPECT_EQ(seen_.back().state, "Shop");
}

TEST_F(TobinShop, SellingTheOnlyArmourEndsInTheStory) {
  const host::RunResult r = Trade("shop_sell", [&] {
    // The armour is put on first and so stands last in the list. Removing from the front until one
    // item is left then takes away the others and keeps the armour.
    WearLeather();
    while (HeroOf()->items.Count() > 1) HeroOf()->RemoveCarriedItem(HeroOf()->items.At(0));
  });
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 220u);
  EXPECT_EQ(seen_[150].items, 1) << "the armour alone";
  const size_t story = FirstIn("Story");
  ASSERT_LT(story, seen_.size());
  // FirstIn searches from frame 0, so a story shown before the sale would be found first and fail
  // here.
  EXPECT_GT(story, 175u) << "after the sale";
  EXPECT_EQ(seen_[story].story, "You have no armor to sell.");
  EXPECT_EQ(seen_[story].items, 0);
  EXPECT_EQ(seen_[story].money, 20 + 48);
}

}  // namespace
