// Fixture for the story files: a small story described on the host side,
// written by WriteStory into the file pool under a folder of the test's
// choosing, and loaded into worlds of the test's own (deleted before the
// fixture checks the heap).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/game/story_dump.h"
#include "tests/game/world_fixture.h"
#include "tools/story/story_writer.h"

// A test builds a host story, puts its files in the pool with PutStory and reads them with Load.
// It can then compare storydump's text of the world's lists with HostAll's text of the host
// records, after LoadOnDemand if the layout was split.
class StoryTest : public WorldTest {
 protected:
  static constexpr uint32_t kLevelA = 0x1A2B;
  static constexpr uint32_t kLevelB = 0x2000;
  // The shift binds tighter than the or, so this is 0x00040003: 3 in the low half and 4 in the
  // high half.
  static constexpr uint32_t kCellA = 3 | 4 << 16;

  void TearDown() override {
    for (World* world : worlds_) delete world;
    worlds_.clear();
    WorldTest::TearDown();
  }

  // Every kind in its split file, no region files (the story has no cells).
  static story::StoryLayout AllSplit() { return {true, true, true, false}; }

  // WriteStory reports a problem as text, empty on success. EXPECT is used because ASSERT can only
  // return from void functions, so after a failure the caller still gets whatever files were
  // produced.
  static std::vector<story::StoryFile> Files(const story::Story& s, const story::StoryLayout& layout,
                                             const std::string& folder) {
    std::vector<story::StoryFile> files;
    const std::string problem = story::WriteStory(s, layout, folder, &files);
    EXPECT_EQ(problem, "");
    return files;
  }
  void PutStory(const story::Story& s, const story::StoryLayout& layout, const std::string& folder) {
    for (const story::StoryFile& f : Files(s, layout, folder)) PutFile(f.path.c_str(), f.bytes);
  }
  // A new world of the test's with the story of folder loaded; LoadStory's
  // result into *result.
  World* Load(const std::string& folder, int* result = nullptr) {
    World* world = new World;
    // Recorded before loading, so TearDown deletes the world even when LoadStory fails.
    worlds_.push_back(world);
    const int loaded = world->LoadStory(folder.c_str());
    // A caller that passes result judges the outcome itself, which lets a test expect a failed
    // load; otherwise anything but 1 fails the test. The world is returned in both cases.
    if (result != nullptr) *result = loaded;
    else EXPECT_EQ(loaded, 1) << folder;
    return world;
  }
  // For a world that must go before the test ends. It has to be one that Load returned and is
  // still listed; leaving the list first keeps TearDown from deleting it again.
  void Forget(World* world) {
    worlds_.erase(std::find(worlds_.begin(), worlds_.end(), world));
    delete world;
  }

  // ---- the small story ----

  static story::Action Act(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0,
                           std::optional<std::string> text = std::nullopt) {
    return story::ActionOf(code, a, b, c, std::move(text));
  }
  static story::Action Travel(uint32_t level, uint32_t cell) {
    // The action's operand carries the cell with bit 15 set, while the condition below holds the
    // plain cell: kCellA goes in as 0x00048003 and 0x00040003.
    story::Action action = Act(1282, level, cell | 0x8000);
    action.note = "lever";
    action.expression.conditions = {{0x83, 0, 0x600, 0}, {4, 0, level, cell}};
    return action;
  }

  // A person with every look byte its own, a "[main]" topic with actions
  // of equal and different keys, texts of each text code and an expression.
  static story::Npc Person(uint32_t uid, const std::string& name) {
    story::Npc n;
    n.uid = uid;
    n.name = name;
    n.description = "about " + name;
    // Cut to a byte: UID 15 gives 105, so its look bytes run from 106 to 119. UID 0xFFFFFFFF gives
    // 249, and its bytes wrap from 255 to 0. Fourteen consecutive values never repeat within one
    // person.
    const uint8_t base = uint8_t(uid * 7);
    uint8_t* look[] = {&n.moveKind, &n.walkPremade, &n.walkBody, &n.walkHead, &n.walkHair, &n.faceHair,
                       &n.faceExtra, &n.faceBrows, &n.faceNose, &n.faceMouth, &n.faceTatoo, &n.faceEyes,
                       &n.faceHead, &n.faceClothes};
    for (size_t i = 0; i < std::size(look); ++i) *look[i] = uint8_t(base + 1 + i);
    story::NpcTopic main;
    main.key = "[main]Greeting#1";
    main.answer = "Hello, I am " + name + ".";
    main.reply = "Hi.";
    main.followUp = "[talk]";
    main.note = "skipped";
    // 0x601 here and 0x602 in doneFlag are UIDs of flags that SmallStory defines.
    main.condition.conditions = {{0x83, 0, 0x601, 0}};
    main.actions = {{5, Act(257, 1, 2, 3)},
                    {3, Act(513, 4, 5, 0, "A story of " + name)},
                    {5, Act(1537, 6, 7, 0, "sfx\\bell.wav")},
                    {1, Act(1538, 8, 9, 0, "music\\calm.xm")},
                    {3, Act(528)},
                    {0, Act(1540, 10, 11, 0, "music\\" + name + ".xm")}};
    main.doneFlag = 0x602;
    story::NpcTopic shop;
    shop.key = "[main]Trade#2";
    // A missing answer beside an empty reply: they dump as null and "", so the round trip has to
    // keep them apart.
    shop.answer = std::nullopt;
    shop.reply = "";
    shop.actions = {{0, Act(514, 0x500, 1, 1)}};
    n.topics = {main, shop};
    return n;
  }

  static story::Monster Beast(uint32_t uid, const std::string& name) {
    story::Monster m;
    m.uid = uid;
    m.name = name;
    m.description = "dropped";
    m.moveKind = 2;
    m.walkPremade = 3;
    m.walkBody = 4;
    m.walkHead = 5;
    m.walkHair = 6;
    // -70000 and 900000 do not fit in 16 bits and -4 needs its sign, so a reader that takes too
    // few bytes or drops the sign changes the dump.
    m.walkValues = {-70000, 200, 3, -4, 17, 6, 7, 8, 900000};
    // Given out of key order: the reader must put the two actions of key 1 first, 528 before 513,
    // and the travel action last.
    m.actions = {{2, Travel(kLevelA, kCellA)}, {1, Act(528)}, {1, Act(513, 1, 2, 0, name + " falls.")}};
    m.dex = 11;
    m.str = 12;
    m.knw = 13;
    m.def = 14;
    m.res = 15;
    m.health = 160;
    m.level = 17;
    m.attackKind = 2;
    m.stat216 = 99999;
    m.sprite = "combat/monsters/" + name + ".spr";
    // The sword and the brass key of SmallStory.
    m.items = {0x501, 0x511};
    m.combatAction = "actions\\bite.act";
    m.combatMusic = "music\\fight.xm";
    m.musicOrder = 3;
    m.distance = 150;
    m.itemTexts = {std::string("a blade"), std::string("a key")};
    m.rewardFlag = uid % 2;
    return m;
  }

  // Value and repeatable follow from the UID: 0x700 gives 5376 and 0, 0x701 gives 5379 and 1. The
  // condition names the trigger's own level.
  static story::Trigger MapTrigger(uint32_t uid, uint32_t level, std::vector<story::KeyedAction> actions) {
    story::Trigger t;
    t.uid = uid;
    t.level = level;
    t.value = uint16_t(uid * 3);
    t.repeatable = uint8_t(uid % 2);
    t.note = "on the square";
    t.condition.conditions = {{6, 1, level, kCellA}};
    t.actions = std::move(actions);
    return t;
  }

  static story::Item Thing(uint32_t uid, const std::string& name, int32_t kind) {
    story::Item item;
    item.uid = uid;
    item.name = name;
    item.description = "a " + name;
    item.kind = kind;
    item.tier = 3;
    item.verb = "use";
    return item;
  }

  // One region of two levels, people in three buckets (15, 31, 7 and
  // 0xFFFFFFFF), monsters in three, items of two groups, recipes, flags,
  // triggers on both levels, quests.
  static story::Story SmallStory() {
    story::Story s;
    // Deliberately not in UID order: HostAll lists them as 7, 15, 31, 4294967295.
    s.npcs = {Person(15, "Mira"), Person(31, "Tom"), Person(0xFFFFFFFF, "Old Nan"), Person(7, "Ann")};
    story::RecipeCategory smithing;
    smithing.name = "Smithing";
    smithing.id = 0x77;
    // One recipe has eleven positive values, the other eleven negative ones and no second text, so
    // sign and missing text are both exercised.
    smithing.items = {{"Sword", "iron", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                      {"Axe", std::nullopt, {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11}}};
    s.recipes = {smithing};
    story::ItemGroup blades;
    blades.category = 1;
    blades.uid = 0x500;
    blades.name = "Blades";
    blades.items = {Thing(0x501, "Sword", 1), Thing(0x502, "Axe", 1)};
    story::ItemGroup keys;
    keys.category = 6;
    keys.uid = 0x510;
    keys.name = "Keys";
    keys.items = {Thing(0x511, "Brass key", 6)};
    s.itemGroups = {blades, keys};
    story::MapRegion vale;
    vale.name = "Vale";
    vale.uid = 0x300;
    story::Map village;
    village.uid = 0x310;
    village.name = "Village";
    story::MapLevel square;
    square.uid = kLevelA;
    square.name = "Square";
    square.width = square.height = 8;
    // Copied after the size is set, so the well is 8 by 8 too; any field given to square above
    // this line carries over unless replaced below.
    story::MapLevel well = square;
    well.uid = kLevelB;
    well.name = "Well";
    village.levels = {square, well};
    vale.maps = {village};
    s.regions = {vale};
    s.flags = {{"met", 0x600, 1, 2}, {"asked", 0x601, 0, 0}, {"done", 0x602, 7, 0x00050003}};
    // Two triggers belong to the first level and one to the second. The last holds two actions
    // under key 4, whose file order must survive loading.
    s.triggers = {MapTrigger(0x700, kLevelA, {{0, Act(1540, 0, 0, 0, "music\\town.xm")}, {1, Act(257, 1, 1, 1)}}),
                  MapTrigger(0x701, kLevelA, {{0, Travel(kLevelA, kCellA)}}),
                  MapTrigger(0x702, kLevelB, {{4, Act(513, 0, 1, 0, "Deep water.")}, {4, Act(1537, 0, 0, 0, "sfx\\drip.wav")}})};
    s.startLevel = kLevelA;
    s.monsters = {Beast(30, "wolf"), Beast(16, "bat"), Beast(0x900, "bear")};
    s.quests = {{0xA00, "Lost ring", "Find it.", "Found it."}, {0xA01, "Empty", std::nullopt, ""}};
    return s;
  }

  // Loads everything a split story keeps out of memory until asked.
  static void LoadOnDemand(World* world, const story::Story& s) {
    for (const story::Npc& n : s.npcs) EXPECT_NE(world->GetNpc(n.uid), nullptr) << n.uid;
    // Triggers load by level, and these are the two levels of SmallStory; a story with other
    // levels would need its own UIDs here.
    for (uint32_t level : {kLevelA, kLevelB}) world->LoadLevelTriggers(level);
  }

  // The host records sorted by UID, as storydump::DumpAll lists the module's.
  template <class T>
  static std::string HostAll(const std::vector<T>& records) {
    // Must sort just as DumpAll does, or equal stories would give different strings. It reads a
    // uid field, so recipe categories, which go by id, are not for this helper.
    std::vector<std::pair<uint32_t, std::string>> rows;
    for (const T& r : records) rows.push_back({r.uid, storydump::Dump(r)});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& row : rows) out += row.second + "\n";
    return out;
  }

  // Owns each world from Load until Forget or TearDown deletes it.
  std::vector<World*> worlds_;
};
