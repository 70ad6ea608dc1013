// The storm kit of the demo world: the trigger that hands it over on the
// Hills gives three weapons, three wands and two potions and calls the
// Storm witch; their moves together start every effect type, counting only
// the lines that play on a plain hit (the kit's blows and the witch's storm
// land as hits; a potion plays every line), and each move passes the
// builder's action check (the animations they ask for are checked with the
// whole demo's fights in combat_data_test).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "combat/combat_action.h"
#include "tests/data/archive_fixture.h"
#include "tools/data_builder/action_check.h"
#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/fighter_plays.h"
#include "tools/data_builder/story_compiler.h"

namespace {

using datatest::TextData;
using datatest::TextValue;

constexpr uint16_t kGiveItem = 257, kSpawnMonster = 1285;
constexpr int32_t kWeapon = 1, kWand = 2, kMagicItem = 3;
constexpr int kEffectTypes = 19;

TextData::Symbols FileSymbols() {
  TextData::Symbols out;
  for (const IniSymbolTable table : {kActionSymbols, kEffectSymbols})
    for (const IniSymbolEntry* s = table; s->name != nullptr; ++s) out[s->name] = s->value;
  return out;
}

class StormKit : public datatest::ArchiveFixture {
 protected:
  void SetUp() override {
    ArchiveFixture::SetUp();
    std::vector<databuild::Member> members;
    for (const datatest::ZipMember& z : archive_.members()) {
      databuild::Member m;
      m.name = m.source = z.name;
      m.bytes = archive_.ReadOrEmpty(z.name);
      names_.insert(databuild::FoldedName(z.name));
      members.push_back(std::move(m));
    }
    story_ = databuild::CompileStory(std::filesystem::path(VARNOLT_SOURCE_DIR) / "data", databuild::ViewOf(members));
  }

  const story::Item* FindItem(uint32_t uid) const {
    for (const story::ItemGroup& g : story_.itemGroups)
      for (const story::Item& i : g.items)
        if (i.uid == uid) return &i;
    return nullptr;
  }
  const story::Monster* FindMonster(uint32_t uid) const {
    for (const story::Monster& m : story_.monsters)
      if (m.uid == uid) return &m;
    return nullptr;
  }
  // The trigger's given items, and the monster it calls.
  std::vector<const story::Item*> Kit(const story::Monster** monster) const {
    for (const story::Trigger& t : story_.triggers) {
      std::vector<const story::Item*> kit;
      *monster = nullptr;
      for (const story::KeyedAction& k : t.actions) {
        if (k.action.code == kGiveItem) kit.push_back(FindItem(k.action.a));
        if (k.action.code == kSpawnMonster) *monster = FindMonster(k.action.a);
      }
      if (*monster != nullptr && (*monster)->name == "Storm witch") return kit;
    }
    *monster = nullptr;
    return {};
  }

  // The types the action's Effect lines start on this result (0 plays all).
  void AddTypes(const std::string& action, int32_t result, std::set<int32_t>* types) {
    const std::string where = "actions/" + action + ".txt";
    const std::string text = Text(where);
    ASSERT_FALSE(text.empty()) << where;
    EXPECT_NO_THROW(databuild::CheckActionFile(text, where, action, names_)) << where;
    TextData t(symbols_);
    t.Parse(text);
    for (size_t n = 0; n < t.Occurrences("Effect", action); ++n) {
      const std::vector<TextValue>& v = *t.Find("Effect", action, n);
      ASSERT_EQ(v.size(), 5u) << where;
      const int32_t mask = v[4].number;
      if (result != 0 && mask != PLAY_ALWAYS && (mask & result) != result) continue;
      TextData effect(symbols_);
      effect.Parse(Text("effects/" + v[3].text + ".txt"));
      const std::vector<TextValue>* type = effect.Find("Type", v[3].text);
      types->insert(type != nullptr && !type->empty() ? (*type)[0].number : int32_t(EffectType::PIXELWAVE));
    }
  }

  const TextData::Symbols symbols_ = FileSymbols();  // TextData keeps a reference
  std::set<std::string> names_;
  story::Story story_;
};

TEST_F(StormKit, TheTriggerGivesThreeWeaponsThreeWandsAndTwoPotions) {
  const story::Monster* witch = nullptr;
  const std::vector<const story::Item*> kit = Kit(&witch);
  ASSERT_NE(witch, nullptr);
  int counts[4] = {};
  for (const story::Item* item : kit) {
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->kind >= kWeapon && item->kind <= kMagicItem) << *item->name;
    ++counts[item->kind];
  }
  EXPECT_EQ(counts[kWeapon], 3);
  EXPECT_EQ(counts[kWand], 3);
  EXPECT_EQ(counts[kMagicItem], 2);
  // One weapon of each kind: sword, spear, mace.
  std::set<int32_t> kinds;
  for (const story::Item* item : kit)
    if (item->kind == kWeapon) kinds.insert(item->subtype);
  EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2}));
  // A single item: the witch always makes the same move.
  EXPECT_EQ(witch->items.size(), 1u);
}

TEST_F(StormKit, TheKitAndTheWitchStartEveryEffectType) {
  const story::Monster* witch = nullptr;
  const std::vector<const story::Item*> kit = Kit(&witch);
  ASSERT_NE(witch, nullptr);
  std::set<int32_t> types;
  for (const story::Item* item : kit) {
    ASSERT_TRUE(item != nullptr && databuild::NamesAction(item->text9));
    AddTypes(*item->text9, item->kind == kMagicItem ? 0 : PLAY_SMALLDAMAGE, &types);
  }
  for (uint32_t uid : witch->items) {
    const story::Item* item = FindItem(uid);
    ASSERT_TRUE(item != nullptr && databuild::NamesAction(item->text9));
    AddTypes(*item->text9, PLAY_SMALLDAMAGE, &types);
  }
  for (int32_t type = 0; type < kEffectTypes; ++type) EXPECT_EQ(types.count(type), 1u) << "type " << type;
  EXPECT_EQ(types.size(), size_t(kEffectTypes));
}

}  // namespace
