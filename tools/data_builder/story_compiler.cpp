/*
 * Compiles the maps and .story files of a data folder into one Story, checks it as a whole and
 * wraps the written result as archive members. Compiler::Run sets the order: the legend and maps,
 * the names of the records, the map links, the records themselves, then the checks that need the
 * finished story. Names enter a shared context before the first record is compiled, so a block can
 * refer to one further down or in another file. Compiling scripts also fills uses_, which the
 * closing checks read. StoryMembers drives it all and adds story.txt, checked against the compiled
 * story but copied unchanged.
 */
#include "tools/data_builder/story_compiler.h"

#include <algorithm>
#include <deque>
#include <map>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/block_fields.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/cell_facts.h"
#include "tools/data_builder/map_compiler.h"
#include "tools/data_builder/record_compiler.h"
#include "tools/data_builder/source_context.h"

namespace databuild {
namespace fs = std::filesystem;
namespace {

constexpr const char* kLegendFile = "maps/legend.txt";
constexpr size_t kMaxHeroName = 99;

struct KindWord {
  const char* word;
  SymbolKind kind;
};
// The record blocks that declare a name; topics and items ride on the
// block above them.
constexpr KindWord kDeclared[] = {
    {"region", SymbolKind::kRegion}, {"flag", SymbolKind::kFlag},       {"quest", SymbolKind::kQuest},
    {"group", SymbolKind::kGroup},   {"item", SymbolKind::kItem},       {"npc", SymbolKind::kNpc},
    {"monster", SymbolKind::kMonster}, {"trigger", SymbolKind::kTrigger},
};

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The files of a data sub-folder with an extension, by name.
std::vector<std::string> SourcesIn(const fs::path& dataDir, const std::string& folder, const std::string& ext) {
  std::vector<std::string> out;
  if (!fs::is_directory(dataDir / folder)) return out;
  for (const fs::directory_entry& e : fs::directory_iterator(dataDir / folder))
    if (e.is_regular_file() && EndsWith(e.path().filename().string(), ext))
      out.push_back(folder + "/" + e.path().filename().string());
  // Directory order is unspecified, and file order carries meaning: the records follow it, and
  // with them the first region and so the start level. Sorting keeps the result the same from one
  // machine to the next.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<SourceBlock> ReadBlocks(const fs::path& dataDir, const std::string& source) {
  return ReadSourceBlocks(ReadWholeFile(dataDir / source), source);
}

// A record block with the blocks that ride on it (a group's items, a
// person's topics).
struct RecordBlock {
  const SourceBlock* head;
  std::vector<const SourceBlock*> riders;
};

const char* RiderOf(const std::string& kind) {
  if (kind == "group") return "item";
  if (kind == "npc") return "topic";
  return nullptr;
}

// A rider joins the last head block, so several items can follow one group. Another head in
// between ends the run: in [group], [item], [flag], [item] the second item is refused. The result
// points into `files`, which must outlive it.
std::vector<RecordBlock> GroupBlocks(const std::deque<std::vector<SourceBlock>>& files) {
  std::vector<RecordBlock> out;
  for (const std::vector<SourceBlock>& blocks : files)
    for (const SourceBlock& b : blocks) {
      const bool rides = b.kind == "item" || b.kind == "topic";
      if (!rides) {
        out.push_back({&b, {}});
        continue;
      }
      const char* want = out.empty() ? nullptr : RiderOf(out.back().head->kind);
      if (want == nullptr || b.kind != want || out.back().head->place.file != b.place.file)
        FailAt(b.place, "[" + b.kind + "] follows its " + (b.kind == "item" ? "[group]" : "[npc]") + " in the same file");
      out.back().riders.push_back(&b);
    }
  return out;
}

void Declare(const SourceBlock& b, StoryNames* names) {
  for (const KindWord& k : kDeclared) {
    if (b.kind != k.word) continue;
    BlockFields f(b);
    // A block without a name is filed under its place, such as #Story/people.story:12, so two
    // unnamed blocks do not collide.
    names->Add(k.kind, b.named ? b.name : "#" + b.place.Text(), f.Uid(), b.place);
    return;
  }
  // An unknown kind stops here, ahead of Compile, whose chain of kinds has no closing else.
  FailAt(b.place, "no record is of the kind [" + b.kind + "]");
}

// The one compile: the context, the maps, the blocks.
class Compiler {
 public:
  Compiler(const fs::path& dataDir, const ArchiveView& archive) : dataDir_(dataDir) { context_.archive = archive; }

  // Can be called only once, as the story is moved out at the end. PlaceMaps must follow Compile,
  // which gathers the region blocks, and must follow LinkMap too, because it copies the drafts'
  // maps and later changes to a draft would not reach the story.
  story::Story Run() {
    ReadMaps();
    for (const std::string& source : SourcesIn(dataDir_, kStoryFolder, ".story")) files_.push_back(ReadBlocks(dataDir_, source));
    const std::vector<RecordBlock> records = GroupBlocks(files_);
    for (const RecordBlock& r : records) {
      Declare(*r.head, &context_.names);
      for (const SourceBlock* rider : r.riders)
        if (rider->kind == "item") Declare(*rider, &context_.names);
    }
    for (MapDraft& d : drafts_) LinkMap(&d, context_);
    for (const RecordBlock& r : records) Compile(r);
    PlaceMaps();
    CheckPortals();
    CheckGoldIcon();
    // Compile appends a trigger and its block together, so index i means the same trigger in both
    // lists.
    for (size_t i = 0; i < story_.triggers.size(); ++i) CheckStairs(story_.triggers[i], *triggerBlocks_[i]);
    return std::move(story_);
  }

 private:
  void ReadMaps() {
    const std::vector<SourceBlock> legendBlocks = ReadBlocks(dataDir_, kLegendFile);
    if (legendBlocks.size() != 1 || legendBlocks[0].kind != "legend")
      FailAt({kLegendFile, 1}, "the legend file holds one [legend] block");
    legend_ = Legend::Read(legendBlocks[0], context_.archive);
    for (const std::string& source : SourcesIn(dataDir_, "maps", ".map")) {
      mapFiles_.push_back(ReadBlocks(dataDir_, source));
      drafts_.push_back(ReadMap(mapFiles_.back(), legend_, &context_));
      // The context points at levels inside the stored draft, so that vector of levels must not
      // grow or shrink afterwards.
      for (const story::MapLevel& level : drafts_.back().map.levels) context_.levels[level.uid] = &level;
    }
  }

  // A region is only remembered here; PlaceMaps builds it once the other records are done.
  void Compile(const RecordBlock& r) {
    const SourceBlock& b = *r.head;
    const RecordCompiler records{context_, scripts_};
    if (b.kind == "region") regionBlocks_.push_back(&b);
    else if (b.kind == "flag") story_.flags.push_back(records.Flag(b));
    else if (b.kind == "quest") story_.quests.push_back(records.Quest(b));
    else if (b.kind == "group") story_.itemGroups.push_back(records.Group(b, r.riders));
    else if (b.kind == "npc") story_.npcs.push_back(records.Npc(b, r.riders));
    else if (b.kind == "monster") story_.monsters.push_back(records.Monster(b));
    else if (b.kind == "trigger") {
      story_.triggers.push_back(records.Trigger(b));
      triggerBlocks_.push_back(&b);
    }
  }

  // Each map in exactly one region, in the region's order.
  void PlaceMaps() {
    std::map<uint32_t, const SourcePlace*> placed;
    for (const SourceBlock* b : regionBlocks_) {
      BlockFields f(*b);
      story::MapRegion region;
      region.name = b->name;
      region.uid = f.Uid();
      const KeyLine* maps = f.Line("maps");
      if (maps == nullptr || maps->values.empty()) FailAt(b->place, "a region lists its maps: maps = map:Name, ...");
      for (const Value& v : maps->values) {
        const uint32_t uid = context_.names.Resolve(v, SymbolKind::kMap, maps->place, "the region's map");
        // emplace reports a key that is already there, so a map listed twice in the same region is
        // refused as well.
        if (!placed.emplace(uid, &maps->place).second) FailAt(maps->place, "map:" + v.text + " is in two regions");
        region.maps.push_back(DraftOf(uid).map);
      }
      f.Done();
      story_.regions.push_back(std::move(region));
    }
    // The reverse test: a draft that no region lists would otherwise drop out of the story without
    // a word.
    for (const MapDraft& d : drafts_)
      if (!placed.count(d.map.uid)) FailAt(d.levelBlocks[0]->place, "map \"" + d.map.name + "\" is in no region");
    if (story_.regions.empty()) FailAt({std::string(kStoryFolder) + "/", 0}, "the story needs a [region] with a map");
    // The first region and its first map exist because of the checks above: an empty list of
    // regions is refused, and so is a region without maps.
    story_.startLevel = story_.regions[0].maps[0].levels[0].uid;
  }

  const MapDraft& DraftOf(uint32_t mapUid) const {
    for (const MapDraft& d : drafts_)
      if (d.map.uid == mapUid) return d;
    throw BuildError("a map without its draft");
  }

  // A level UID and a walkable cell on it, as action 1027 travels.
  void CheckTravel(uint32_t level, uint32_t cell, const SourcePlace& at, const std::string& what) const {
    const Symbol* s = context_.names.FindUid(level);
    if (s == nullptr || s->kind != SymbolKind::kLevel) FailAt(at, what + " holds no level, and a portal reads it as one");
    const story::MapLevel& l = context_.Level(level);
    // A cell packs x into the low 16 bits and y into the high 16: 458756 is 7 * 65536 + 4, so x is
    // 4 and y is 7. The bounds are tested before CellAt is asked for the cell.
    const int32_t x = int32_t(cell & 0xFFFF), y = int32_t(cell >> 16);
    if (x >= l.width || y >= l.height || !CellWalkable(context_.CellAt(level, x, y)))
      FailAt(at, what + " is no cell the hero can stand on in " + l.name);
  }

  // Money given or taken shows the item notice with the gold icon.
  void CheckGoldIcon() const {
    // One test covers all the notices, since they share the file; the first one lends its place to
    // the message.
    if (!uses_.moneyNotices.empty())
      NeedMember(context_.archive, "tiles/item_86.bmp", uses_.moneyNotices.front(), "the gold icon of the notice");
  }

  // A portal takes its destination from a flag: the level from the first value, the cell from the
  // second. So the flag's start value is checked, and so is what each set_flag puts into it, in
  // whichever script that stands. Flags that no portal reads are left alone.
  void CheckPortals() const {
    for (const auto& portal : uses_.portals) {
      const Symbol* flag = context_.names.FindUid(portal.first);
      for (const story::Flag& f : story_.flags)
        if (f.uid == portal.first) CheckTravel(f.nValue, f.nHiValue, flag->place, "the portal flag's start value");
      for (const ScriptUses::FlagStore& store : uses_.flagStores)
        if (store.flag == portal.first) CheckTravel(store.b, store.c, store.place, "what set_flag stores for a portal");
    }
  }

  // The level before or after `level` in its map, 0 when there is none.
  uint32_t NeighbourLevel(uint32_t level, bool previous) const {
    // With levels 11, 12 and 13 in a map, 12 has 11 before it and 13 after it, while 11 has
    // nothing before it and gives 0.
    for (const MapDraft& d : drafts_)
      for (size_t i = 0; i < d.map.levels.size(); ++i) {
        if (d.map.levels[i].uid != level) continue;
        if (previous) return i > 0 ? d.map.levels[i - 1].uid : 0;
        return i + 1 < d.map.levels.size() ? d.map.levels[i + 1].uid : 0;
      }
    return 0;
  }

  // Stairs fired from a cell the trigger's condition names land the hero
  // one cell aside on the next or previous level of the map: that level
  // must exist and the hero must be able to stand there.
  void CheckStairs(const story::Trigger& t, const SourceBlock& block) const {
    constexpr uint16_t kStairs = 1025;
    constexpr uint8_t kCellEvent = 6;
    for (const story::KeyedAction& k : t.actions) {
      if (k.action.code != kStairs) continue;
      for (const story::Condition& c : t.condition.conditions) {
        // Entering a cell and acting on it share kind 6, so both count. A condition about another
        // level does not tell where these stairs stand and is passed over.
        if (c.kind != kCellEvent || c.a != t.level) continue;
        const int32_t x = int32_t(c.b & 0xFFFF), y = int32_t(c.b >> 16);
        const LevelCell& from = context_.CellAt(t.level, x, y);
        if (from.walls != 0) continue;  // a stair wall decides its own side
        // On tile 32 or 64 the next level is entered one cell to the right and the previous one a
        // cell to the left; other tiles mirror this. From x 5 on tile 32, next lands on 6 and
        // previous on 4.
        const int32_t side = from.tile == 32 || from.tile == 64 ? 1 : -1;
        const bool previous = k.action.a != 0;
        const uint32_t to = NeighbourLevel(t.level, previous);
        if (to == 0) FailAt(block.place, std::string("the stairs lead to no ") + (previous ? "previous" : "next") + " level");
        CheckTravel(to, uint32_t(x + (previous ? -side : side)) | uint32_t(y) << 16, block.place,
                    "the stairs' landing");
      }
    }
  }

  fs::path dataDir_;
  StoryContext context_;
  ScriptUses uses_;
  // Holds a reference to context_ and the address of uses_, so a copied or moved Compiler would
  // still work on the members of the old one.
  ScriptCompiler scripts_{context_, &uses_};
  Legend legend_;
  // The record blocks point into files_ and the context into drafts_; push_back on a deque leaves
  // existing elements where they are.
  std::deque<std::vector<SourceBlock>> mapFiles_, files_;
  std::deque<MapDraft> drafts_;
  std::vector<const SourceBlock*> regionBlocks_, triggerBlocks_;
  story::Story story_;
};

// ---- story.txt ----

const KeyLine* StartKey(BlockFields& f, const std::string& key) {
  const KeyLine* line = f.Line(key);
  if (line == nullptr) FailAt(f.Place(), "[Start] needs " + key);
  BlockFields::ExpectCount(*line, 1, 1);
  return line;
}

// Names are compared folded, and the first match in region order wins. 0 means no match.
uint32_t FindLevel(const story::Story& s, const std::string& region, const std::string& map, const std::string& level) {
  for (const story::MapRegion& r : s.regions)
    for (const story::Map& m : r.maps)
      for (const story::MapLevel& l : m.levels)
        if (FoldedName(r.name) == FoldedName(region) && FoldedName(m.name) == FoldedName(map) &&
            FoldedName(l.name) == FoldedName(level))
          return l.uid;
  return 0;
}

const story::MapLevel& LevelOf(const story::Story& s, uint32_t uid) {
  for (const story::MapRegion& r : s.regions)
    for (const story::Map& m : r.maps)
      for (const story::MapLevel& l : m.levels)
        if (l.uid == uid) return l;
  throw BuildError("no level " + std::to_string(uid));
}

// Action 527 with 0: the cut-scene mode a new game starts in ends.
bool EndsCutscene(const story::Trigger& trigger) {
  return std::any_of(trigger.actions.begin(), trigger.actions.end(),
                     [](const story::KeyedAction& k) { return k.action.code == 527 && k.action.a == 0; });
}

// The section names its level in words, but that must turn out to be the startLevel PlaceMaps has
// set: it can confirm the start, not choose another.
void CheckStart(BlockFields& f, const story::Story& s) {
  const KeyLine* region = StartKey(f, "region");
  const std::string where[3] = {TextOf(region->values[0], region->place, "Region"),
                                TextOf(StartKey(f, "map")->values[0], region->place, "Map"),
                                TextOf(StartKey(f, "level")->values[0], region->place, "Level")};
  const uint32_t uid = FindLevel(s, where[0], where[1], where[2]);
  if (uid == 0) FailAt(region->place, "no level " + where[0] + "/" + where[1] + "/" + where[2]);
  if (uid != s.startLevel)
    FailAt(region->place, "the start must be the first region's first level (the package's start level), not " + where[2]);
  if (std::none_of(s.triggers.begin(), s.triggers.end(), [&](const story::Trigger& t) { return t.level == uid && EndsCutscene(t); }))
    FailAt(region->place, "a new game starts in cut-scene mode: a trigger of the start level must end it (do cutscene 0)");
  const story::MapLevel& level = LevelOf(s, uid);
  const int64_t x = NumberIn(StartKey(f, "posx")->values[0], f.Line("posx")->place, "PosX", 0, level.width - 1);
  const int64_t y = NumberIn(StartKey(f, "posy")->values[0], f.Line("posy")->place, "PosY", 0, level.height - 1);
  // Cells lie row by row: on a level 20 wide, x 3 and y 2 is index 2 * 20 + 3 = 43. NumberIn has
  // already held both to the level's size.
  if (!CellWalkable(level.cells[size_t(y) * size_t(level.width) + size_t(x)]))
    FailAt(f.Line("posx")->place, "the hero cannot stand on the start cell");
  f.Done();
}

// The values are read for their checks and then dropped, since the game's copy is the text of the
// file itself.
void CheckHero(BlockFields& f) {
  for (const char* key : {"money", "level", "experience", "health", "dexterity", "strength", "defence", "knowledge", "resistance"})
    f.Int(key, 0, 0, 0x7FFFFFFF);
  if (std::optional<std::string> name = f.Text("name"))
    if (name->size() > kMaxHeroName) FailAt(f.Line("name")->place, "the hero's name holds 99 characters");
  f.Done();
}

bool NameIn(const std::string& name, const std::vector<std::string>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Serves both [QUESTS] and [ITEMS]. Names must match exactly, case included, unlike the folded
// ones in [Start]. The word All is accepted in place of an item's name.
void CheckLists(BlockFields& f, const story::Story& s) {
  std::vector<std::string> quests, items;
  for (const story::Quest& q : s.quests) quests.push_back(q.name.value_or(""));
  for (const story::ItemGroup& g : s.itemGroups)
    for (const story::Item& i : g.items) items.push_back(i.name.value_or(""));
  for (const KeyLine* line : f.Lines("quest")) {
    BlockFields::ExpectCount(*line, 2, 2);
    if (!NameIn(TextOf(line->values[0], line->place, "QUEST"), quests)) FailAt(line->place, "no quest is named so");
    NumberIn(line->values[1], line->place, "the quest's done flag", 0, 1);
  }
  for (const KeyLine* line : f.Lines("item")) {
    BlockFields::ExpectCount(*line, 1, 1);
    const std::string& name = TextOf(line->values[0], line->place, "ITEM");
    if (name != "All" && !NameIn(name, items)) FailAt(line->place, "no item is named so");
  }
  f.Done();
}

void CheckStartFile(const std::string& text, const story::Story& s) {
  LintTextData(text, kStartFile);
  bool sawStart = false;
  for (const SourceBlock& b : ReadSourceBlocks(text, kStartFile)) {
    BlockFields f(b);
    // ReadSourceBlocks lower-cases the kind, so [Start] and [QUESTS] arrive as start and quests.
    if (b.kind == "start") CheckStart(f, s), sawStart = true;
    else if (b.kind == "hero") CheckHero(f);
    else if (b.kind == "quests" || b.kind == "items") CheckLists(f, s);
    else FailAt(b.place, "story.txt's sections are [Start], [Hero], [QUESTS] and [ITEMS]");
  }
  if (!sawStart) FailAt({kStartFile, 1}, "story.txt needs its [Start]");
}

// The quoted names of one gfx.ini list line.
std::vector<std::string> GfxListOf(const std::vector<Member>& members, const std::string& key) {
  std::vector<std::string> out;
  for (const Member& m : members) {
    if (FoldedName(m.name) != "gfx.ini") continue;
    const std::string text(m.bytes.begin(), m.bytes.end());
    // The newline in the search ties the key to the start of a line, so the same word further
    // along a line is not taken for it.
    const size_t at = text.find("\n" + key);
    if (at == std::string::npos) return out;
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    for (size_t q = line.find('"'); q != std::string::npos; q = line.find('"', line.find('"', q + 1) + 1))
      out.push_back(line.substr(q + 1, line.find('"', q + 1) - q - 1));
  }
  return out;
}

}  // namespace

// Under maps/ each file counts, the legend included; under Story/ only those that end in .story.
bool IsStorySource(const std::string& source) {
  return source.rfind("maps/", 0) == 0 || (source.rfind("Story/", 0) == 0 && EndsWith(source, ".story"));
}

ArchiveView ViewOf(const std::vector<Member>& members) {
  ArchiveView view;
  for (const Member& m : members) view.names.insert(FoldedName(m.name));
  view.premades = GfxListOf(members, "npcpremade");
  view.backdrops = GfxListOf(members, "combatbg");
  return view;
}

story::Story CompileStory(const fs::path& dataDir, const ArchiveView& archive) {
  // Without a .story file neither the maps nor the legend are read, and the story returned has no
  // regions.
  if (SourcesIn(dataDir, kStoryFolder, ".story").empty()) return {};
  return Compiler(dataDir, archive).Run();
}

std::vector<Member> StoryMembers(const fs::path& dataDir, const ArchiveView& archive, const story::StoryLayout& layout,
                                 story::Story* compiled) {
  story::Story s = CompileStory(dataDir, archive);
  if (compiled != nullptr) *compiled = s;
  // A real compile refuses a story without regions, so this is the folder without .story files.
  // story.txt is then neither checked nor added.
  if (s.regions.empty()) return {};
  std::vector<story::StoryFile> files;
  // The result is an error text; an empty one means success.
  const std::string problem = story::WriteStory(s, layout, kStoryFolder, &files);
  if (!problem.empty()) throw BuildError(std::string(kStoryFolder) + ": " + problem);
  std::vector<Member> out;
  for (const story::StoryFile& f : files) {
    Member m;
    m.name = f.path;
    m.source = kStoryFolder;
    m.bytes.assign(f.bytes.begin(), f.bytes.end());
    CheckMemberName(m.name);
    out.push_back(std::move(m));
  }
  if (fs::exists(dataDir / kStartFile)) {
    const std::string text = ReadWholeFile(dataDir / kStartFile);
    CheckStartFile(text, s);
    Member m;
    m.name = m.source = kStartFile;
    m.bytes.assign(text.begin(), text.end());
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace databuild
