/*
 * Turns parsed source blocks into the story records that the game's data holds. Each method opens
 * a BlockFields on its block, reads the keys with their defaults and ranges, resolves references
 * to UIDs through the context, compiles script lines where the record has them, and calls Done
 * after its last key. Group builds its items and Npc its topics from blocks passed alongside. The
 * checks across a person's topics run last, as they need the finished topics and their source
 * blocks side by side.
 */
#include "tools/data_builder/record_compiler.h"

#include <cctype>
#include <map>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/block_fields.h"

namespace databuild {
namespace {

// The upper bounds of the record fields by stored width; a value is checked against them before it
// is cast down.
constexpr int64_t kU8 = 255;
constexpr int64_t kU16 = 65535;
constexpr int64_t kI32 = 0x7FFFFFFF;
constexpr int64_t kLastWalkMode = 9;
// Both the largest count an item may state and the count every quest item receives.
constexpr int64_t kUsesUnlimited = 1000;
constexpr int64_t kMagicCategory = 3;
constexpr int64_t kQuestCategory = 6;
constexpr const char* kSpriteFolder = "combat/monsters/";
// Compared with the low seven bits of a condition's kind.
constexpr uint8_t kCellEvent = 6;

// "combat/monsters/NAME.spr" with a plain NAME: the game takes any other
// text for a bare name and builds a broken path from it.
bool IsMonsterSprite(const std::string& s) {
  const std::string folder = kSpriteFolder, ext = ".spr";
  // The length test demands at least one character for NAME. Folder and extension must match in
  // case too.
  if (s.size() <= folder.size() + ext.size() || s.rfind(folder, 0) != 0 || s.compare(s.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  // Refuses dots and slashes as well, so "combat/monsters/a/b.spr" fails while
  // "combat/monsters/rat_2.spr" passes.
  for (size_t i = folder.size(); i < s.size() - ext.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(s[i])) && s[i] != '_' && s[i] != '-') return false;
  return true;
}

// The n-th script line of that verb.
const ScriptLine& ScriptLineOf(const SourceBlock& block, const std::string& verb, size_t n) {
  // n goes down on matching lines alone, because the verb is compared first. The fallback takes
  // the first line, so the script must not be empty.
  for (const ScriptLine& line : block.script)
    if (line.verb == verb && n-- == 0) return line;
  return block.script.front();
}

// A missing key stays missing in the record, unlike in PlainText, where it becomes an empty text.
// The two also ask for different length checks.
std::optional<std::string> PooledText(BlockFields& f, const std::string& key) {
  std::optional<std::string> text = f.Text(key);
  if (text) CheckTextLength(*text, true, f.Line(key)->place, "'" + key + "'");
  return text;
}

std::string PlainText(BlockFields& f, const std::string& key) {
  std::optional<std::string> text = f.Text(key);
  if (text) CheckTextLength(*text, false, f.Line(key)->place, "'" + key + "'");
  return text.value_or("");
}

std::string Name(const SourceBlock& block) {
  // Brackets without a name are an error for the kinds that call this; triggers do not.
  if (!block.named) FailAt(block.place, "[" + block.kind + "] needs its name: [" + block.kind + " \"Name\"]");
  CheckTextLength(block.name, true, block.place, "the name");
  return block.name;
}

// A flag value: a number, a level (its UID), a mark (its cell) or a record.
uint32_t FlagValue(const KeyLine* line, const StoryContext& context) {
  // Leaving the key out is the same as writing 0.
  if (line == nullptr) return 0;
  BlockFields::ExpectCount(*line, 1, 1);
  const Value& v = line->values[0];
  // Marks and levels are told apart from plain numbers by the value's kind; whatever remains must
  // fit the full unsigned 32 bits.
  if (v.kind == Value::kMark) return context.names.MarkOf(v, line->place, "the value").Cell();
  if (v.kind == Value::kRef && v.refKind == "level")
    return context.names.Resolve(v, SymbolKind::kLevel, line->place, "the value");
  return uint32_t(NumberIn(v, line->place, "the value", 0, 0xFFFFFFFF));
}

// The uses of an item, refused where the game would replace them.
uint16_t Uses(BlockFields& f, int64_t subtype) {
  // Needs the item's subtype, so that is read before. A count of 3 is refused for subtype 0 but
  // passes for subtype 1, and the default of 1 passes both tests.
  const int64_t uses = f.Int("uses", 1, 1, kUsesUnlimited);
  const SourcePlace at = f.Line("uses") ? f.Line("uses")->place : f.Place();
  if (uses == 99) FailAt(at, "uses 99 reads as 60; write 60 or another count");
  if (uses == 3 && subtype == 0) FailAt(at, "uses 3 without a subtype reads as 5");
  return uint16_t(uses);
}

// The walking look; a premade figure counts from 1 in gfx.ini's list.
void Look(BlockFields& f, const ArchiveView& archive, uint8_t* premade, uint8_t* body, uint8_t* head, uint8_t* hair) {
  const std::vector<int64_t> look = f.Ints("look", {0, 0, 0, 0}, 0, kU8);
  // Not >= because figures count from 1: with 5 listed, 0 to 5 are accepted, and 0 picks none from
  // the list. The default is 0, so a failing value always has a look line to point at.
  if (size_t(look[0]) > archive.premades.size())
    FailAt(f.Line("look")->place, "premade figure " + std::to_string(look[0]) + ": gfx.ini lists " +
                                      std::to_string(archive.premades.size()));
  *premade = uint8_t(look[0]);
  *body = uint8_t(look[1]);
  *head = uint8_t(look[2]);
  *hair = uint8_t(look[3]);
}

// The name part of a topic key: after the last ':', without a trailing
// '*' and from '#' on.
std::string TopicName(const std::string& key) {
  // "[main]:ask:Work#2*" gives "Work": first the part after the last colon, then without the star,
  // then cut at the '#'. The star has to go first, as it stands at the very end.
  const size_t colon = key.rfind(':');
  std::string name = colon == std::string::npos ? key : key.substr(colon + 1);
  if (!name.empty() && name.back() == '*') name.pop_back();
  return name.substr(0, name.find('#'));
}

std::string TopicGroup(const std::string& key) {
  // Without a colon there is no group, so a topic named just "[main]" does not belong to the group
  // "[main]".
  const size_t colon = key.find(':');
  return colon == std::string::npos ? "" : key.substr(0, colon);
}

bool ContextKeyMatches(const std::string& contextKey, const std::vector<const SourceBlock*>& topics) {
  for (const SourceBlock* t : topics) {
    // A key starting with '[' is compared with the topics' groups, others with their names, both
    // without regard to case.
    const std::string& part = contextKey[0] == '[' ? TopicGroup(t->name) : TopicName(t->name);
    if (FoldedName(part) == FoldedName(contextKey)) return true;
  }
  return false;
}

}  // namespace

story::Flag RecordCompiler::Flag(const SourceBlock& block) const {
  BlockFields f(block);
  story::Flag flag;
  flag.name = Name(block);
  flag.uid = f.Uid();
  // The two halves are independent, and each accepts a number, a level or a mark.
  flag.nValue = FlagValue(f.Line("value"), context);
  flag.nHiValue = FlagValue(f.Line("hi"), context);
  f.Done();
  return flag;
}

story::Quest RecordCompiler::Quest(const SourceBlock& block) const {
  BlockFields f(block);
  story::Quest quest;
  quest.name = Name(block);
  quest.uid = f.Uid();
  // Title and text may both be left out and then stay absent from the record.
  quest.text1 = PooledText(f, "title");
  quest.text2 = PooledText(f, "about");
  f.Done();
  return quest;
}

story::Item RecordCompiler::Item(const SourceBlock& block, int32_t category) const {
  BlockFields f(block);
  story::Item item;
  item.name = Name(block);
  item.uid = f.Uid();
  item.kind = category;
  item.icon = int32_t(f.Int("icon", 0, 0, kI32));
  // Checked for the default too: an item without an icon line needs tiles/item_0.bmp.
  NeedMember(context.archive, "tiles/item_" + std::to_string(item.icon) + ".bmp", f.Place(), "the icon");
  item.tier = int32_t(f.Int("tier", 1, 1, 12));
  // For quest items the range shrinks to 0..0, so a power other than 0 is refused instead of
  // dropped.
  item.power = uint16_t(f.Int("power", 0, 0, category == kQuestCategory ? 0 : kU16));
  // The upper limit is 5 for category 3, 2 for categories 1 and 2, and 0 for 5 and 6. Category 4
  // takes neither: its default, least and greatest value are all 1.
  const int64_t subtypeMax = category == kMagicCategory ? 5 : (category == 1 || category == 2) ? 2 : 0;
  const int64_t subtype = f.Int("subtype", category == 4 ? 1 : 0, category == 4 ? 1 : 0, category == 4 ? 1 : subtypeMax);
  item.subtype = uint16_t(subtype);
  // The uses key is not read for quest items, which get the fixed count.
  item.uses = category == kQuestCategory ? uint16_t(kUsesUnlimited) : Uses(f, subtype);
  item.knowledge = uint16_t(f.Int("knowledge", 0, 0, 50));
  item.keep = uint16_t(f.Int("keep", 0, 0, 1));
  item.verb = PooledText(f, "verb");
  item.description = PooledText(f, "about");
  // Action is read for categories 1 to 3 and price for quest items; elsewhere these keys are left
  // unread.
  if (category <= 3) item.text9 = PooledText(f, "action");
  if (category == kQuestCategory) item.price = int32_t(f.Int("price", 0, 0, 10000));
  item.value7 = int32_t(f.Int("value7", 0, -kI32, kI32));
  item.value8 = int32_t(f.Int("value8", 0, -kI32, kI32));
  item.value13 = uint16_t(f.Int("value13", 0, 0, 100));
  item.value14 = uint16_t(f.Int("value14", 0, 0, 100));
  item.flag16 = uint16_t(f.Int("flag16", 0, 0, 1));
  item.noPrice = uint16_t(f.Int("noprice", 0, 0, 1));
  f.Done();
  return item;
}

story::ItemGroup RecordCompiler::Group(const SourceBlock& group, const std::vector<const SourceBlock*>& items) const {
  BlockFields f(group);
  story::ItemGroup g;
  g.name = Name(group);
  g.uid = f.Uid();
  // Read before the items are built, because Item chooses its ranges and keys by the category.
  g.category = int32_t(f.Int("category", 1, 1, 6));
  g.noPrice = uint16_t(f.Int("noprice", 0, 0, 1));
  f.Done();
  // Tested before building, since the record's item count has to stay within 65535.
  if (items.size() > story::kMaxCount) FailAt(group.place, "more items than a group of 65535 holds");
  for (const SourceBlock* item : items) g.items.push_back(Item(*item, g.category));
  return g;
}

story::NpcTopic RecordCompiler::Topic(const SourceBlock& block) const {
  BlockFields f(block);
  story::NpcTopic t;
  t.key = Name(block);
  t.answer = PooledText(f, "answer");
  t.reply = PooledText(f, "reply");
  t.followUp = PooledText(f, "followup");
  t.note = PlainText(f, "note");
  // Optional; when present it must name a flag, whose UID is stored.
  if (const KeyLine* done = f.Line("done")) {
    BlockFields::ExpectCount(*done, 1, 1);
    t.doneFlag = context.names.Resolve(done->values[0], SymbolKind::kFlag, done->place, "the done flag");
  }
  t.condition = scripts.Conditions(block.script);
  // A topic is tied to no level, so 0 goes where Trigger passes its own.
  t.actions = scripts.Actions(block.script, 0);
  // The records with script lines, here and in Monster and Trigger, call Done with true.
  f.Done(true);
  return t;
}

story::Npc RecordCompiler::Npc(const SourceBlock& block, const std::vector<const SourceBlock*>& topics) const {
  BlockFields f(block);
  story::Npc n;
  n.name = Name(block);
  n.uid = f.Uid();
  n.moveKind = uint8_t(f.Int("move", 0, 0, kLastWalkMode));
  Look(f, context.archive, &n.walkPremade, &n.walkBody, &n.walkHead, &n.walkHair);
  const std::vector<int64_t> face = f.Ints("face", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, kU8);
  // The order is that of the values on the face line and must match kParts below, because one
  // index serves both: value 2 goes to the tatoo field and names npc/heads/tatoo_<n>.bmp.
  uint8_t* parts[] = {&n.faceHead, &n.faceTatoo, &n.faceEyes, &n.faceBrows, &n.faceMouth,
                      &n.faceNose, &n.faceClothes, &n.faceHair, &n.faceExtra};
  constexpr const char* kParts[] = {"head", "tatoo", "eyes", "eyebrow", "mouth", "nose", "clothes", "hair", "extra"};
  for (size_t i = 0; i < face.size(); ++i) {
    *parts[i] = uint8_t(face[i]);
    // Runs for all the parts, value 0 included, so the default face also needs its files.
    NeedMember(context.archive, std::string("npc/heads/") + kParts[i] + "_" + std::to_string(face[i]) + ".bmp",
               f.Line("face") ? f.Line("face")->place : f.Place(), "the face");
  }
  n.description = PlainText(f, "about");
  f.Done();
  if (topics.size() > story::kMaxCount) FailAt(block.place, "more topics than a person of 65535 holds");
  // Keeps the order of the source blocks. Both checks below pair n.topics[i] with topics[i] and
  // would blame the wrong block otherwise.
  for (const SourceBlock* t : topics) n.topics.push_back(Topic(*t));
  CheckTopicContexts(n, block, topics);
  CheckTopicKeys(n, topics);
  return n;
}

story::Monster RecordCompiler::Monster(const SourceBlock& block) const {
  BlockFields f(block);
  story::Monster m;
  m.name = Name(block);
  m.uid = f.Uid();
  m.moveKind = uint8_t(f.Int("move", 0, 0, kLastWalkMode));
  Look(f, context.archive, &m.walkPremade, &m.walkBody, &m.walkHead, &m.walkHair);
  // Left out, the line counts as all zeros.
  const std::vector<int64_t> walk = f.Ints("walk", std::vector<int64_t>(story::Monster::kWalkValues, 0), 0, kI32);
  for (size_t i = 0; i < walk.size(); ++i) {
    // Some positions are stored as a single byte although the line is read with the wide range, so
    // these are narrowed here. Zeros pass, hence a walk line exists when this fails.
    if (story::Monster::ByteWalkValue(i) && walk[i] > kU8)
      FailAt(f.Line("walk")->place, "walk value " + std::to_string(i + 1) + " is one byte: 0..255");
    m.walkValues[i] = int32_t(walk[i]);
  }
  m.dex = int32_t(f.Int("dex", 0, 0, 10000));
  m.str = int32_t(f.Int("str", 1, 1, 10000));
  m.knw = int32_t(f.Int("knw", 0, 0, 10000));
  m.def = int32_t(f.Int("def", 0, 0, 10000));
  m.res = int32_t(f.Int("res", 0, 0, 10000));
  // Health, like str and level, starts at its least allowed value when the key is missing.
  m.health = int32_t(f.Int("health", 10, 10, 10000));
  m.level = int32_t(f.Int("level", 1, 1, 1000));
  m.attackKind = int32_t(f.Int("attack", 0, 0, 2));
  m.stat216 = int32_t(f.Int("further", 0, 0, 100000));
  m.distance = int32_t(f.Int("distance", 0, 0, 200));
  m.sprite = f.Text("sprite");
  // The one text a monster cannot do without; the form of the path is checked after this.
  if (!m.sprite) FailAt(f.Place(), "a monster names its sprite: sprite = \"combat/monsters/NAME.spr\"");
  if (!IsMonsterSprite(*m.sprite))
    FailAt(f.Line("sprite")->place, "a monster's sprite is \"combat/monsters/NAME.spr\" (NAME letters, digits, '_' or '-'), not \"" +
                                        *m.sprite + "\"");
  if (const KeyLine* items = f.Line("items"))
    for (const Value& v : items->values) {
      m.items.push_back(context.names.Resolve(v, SymbolKind::kItem, items->place, "a carried item"));
      // Each carried item gets an empty text, so that the two lists keep the same length.
      m.itemTexts.push_back("");
    }
  // Assigned only when the key is there, which leaves the record's own default in place otherwise.
  if (std::optional<std::string> action = PooledText(f, "action")) m.combatAction = action;
  if (const KeyLine* music = f.Line("music")) {
    BlockFields::ExpectCount(*music, 1, 2);
    m.combatMusic = TextOf(music->values[0], music->place, "the combat music");
    // An empty name is allowed and is not looked up in the archive. The order after it is optional
    // and keeps its default when missing.
    if (!m.combatMusic->empty()) NeedMember(context.archive, *m.combatMusic, music->place, "the combat music");
    if (music->values.size() == 2) m.musicOrder = int32_t(NumberIn(music->values[1], music->place, "the music order", 0, 255));
  }
  if (const KeyLine* reward = f.Line("reward")) {
    BlockFields::ExpectCount(*reward, 1, 1);
    m.rewardFlag = context.names.Resolve(reward->values[0], SymbolKind::kFlag, reward->place, "the reward flag");
  }
  m.description = PlainText(f, "about");
  m.actions = scripts.Actions(block.script, 0);
  // Only the actions are compiled for a monster, so an if line would be lost without a word; it is
  // refused instead.
  for (const ScriptLine& line : block.script)
    if (line.verb == "if") FailAt(line.place, "a monster's script is its drops: do lines only");
  f.Done(true);
  return m;
}

story::Trigger RecordCompiler::Trigger(const SourceBlock& block) const {
  BlockFields f(block);
  story::Trigger t;
  t.uid = f.Uid();
  const KeyLine* level = f.Line("level");
  // There is no default level: the cell test and the actions below both depend on it.
  if (level == nullptr) FailAt(block.place, "a trigger names its level: level = level:Name");
  BlockFields::ExpectCount(*level, 1, 1);
  t.level = context.names.Resolve(level->values[0], SymbolKind::kLevel, level->place, "the level");
  t.repeatable = uint8_t(f.Int("repeatable", 0, 0, 1));
  t.value = uint16_t(f.Int("value", 0, 0, kU16));
  t.note = PlainText(f, "note");
  t.condition = scripts.Conditions(block.script);
  // The mask drops the top bit of the kind before comparing. Condition i is taken to come from the
  // i-th if line, which is how the message finds its place.
  for (size_t i = 0; i < t.condition.conditions.size(); ++i)
    if ((t.condition.conditions[i].kind & 0x7F) == kCellEvent && t.condition.conditions[i].a != t.level)
      FailAt(ScriptLineOf(block, "if", i).place, "the cell lies on another level than the trigger's, so it never fires");
  t.actions = scripts.Actions(block.script, t.level);
  f.Done(true);
  // Has to wait until conditions and actions are filled in, since these are where the level may be
  // named.
  if (!story::Names(t, t.level))
    FailAt(block.place, "the trigger never names its level, so it would never fire there (a condition or action on it)");
  return t;
}

void CheckTopicContexts(const story::Npc& npc, const SourceBlock& block, const std::vector<const SourceBlock*>& topics) {
  bool hasMain = false;
  // The group counts, not the name: "[main]:Hello" opens a talk, "[main]" without a colon does
  // not.
  for (const SourceBlock* t : topics) hasMain = hasMain || FoldedName(TopicGroup(t->name)) == "[main]";
  if (!hasMain) FailAt(block.place, "\"" + npc.name.value_or("") + "\" has no \"[main]\" topic, so no talk can open");
  for (size_t i = 0; i < topics.size(); ++i) {
    const std::string& context = npc.topics[i].followUp.value_or("");
    size_t start = 0;
    // Looks at the first four keys between commas and skips empty ones. "[shop],Work,,Leave now"
    // checks "[shop]", "Work" and "Leave".
    for (int k = 0; k < 4 && start < context.size(); ++k) {
      const size_t comma = context.find(',', start);
      std::string key = context.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // The fourth key ends at its first space; the first three may contain spaces.
      if (k == 3) key = key.substr(0, key.find(' '));
      if (!key.empty() && !ContextKeyMatches(key, topics))
        FailAt(topics[i]->place, "the follow-up key \"" + key + "\" matches none of the person's topics");
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
}

namespace {

constexpr size_t kTopicPartMax = 63;
constexpr size_t kTopicSlots = 10;

// Split as the game splits: at the first two colons, the third part keeping
// the rest.
std::vector<std::string> TopicKeyParts(const std::string& key) {
  // "a:b:c:d" gives "a", "b" and "c:d". TopicName differs here: it cuts at the last colon and
  // would give "d".
  const size_t first = key.find(':');
  if (first == std::string::npos) return {key};
  const size_t second = key.find(':', first + 1);
  if (second == std::string::npos) return {key.substr(0, first), key.substr(first + 1)};
  return {key.substr(0, first), key.substr(first + 1, second - first - 1), key.substr(second + 1)};
}

// Applied to the last part of a key; "*" and "#1" leave nothing, which the caller refuses.
std::string BareTopicName(std::string name) {
  if (!name.empty() && name.back() == '*') name.pop_back();
  return name.substr(0, name.find('#'));
}

void CheckTopicTexts(const story::NpcTopic& topic, const SourceBlock& block) {
  // The three texts that are checked for a CR; the note is left out.
  for (const std::optional<std::string>* text : {&topic.answer, &topic.reply, &topic.followUp}) {
    if (*text && text->value().find('\r') != std::string::npos)
      FailAt(block.place, "a CR in a topic's text: the dialogue counts CR and LF each as a line break");
  }
}

}  // namespace

void CheckTopicKeys(const story::Npc& npc, const std::vector<const SourceBlock*>& topics) {
  // Counts the topics for each pair of group and sub key, over the whole person.
  std::map<std::string, size_t> bySubKey;
  for (size_t i = 0; i < topics.size(); ++i) {
    const SourceBlock& block = *topics[i];
    const std::vector<std::string> parts = TopicKeyParts(npc.topics[i].key.value_or(""));
    for (const std::string& part : parts) {
      if (part.size() > kTopicPartMax) FailAt(block.place, "a topic key part over 63 characters: \"" + part + "\"");
    }
    if (BareTopicName(parts.back()).empty()) FailAt(block.place, "the topic key has no name, so it is never offered");
    // Keys with fewer than three parts are not counted. Case is folded, so "Shop:Buy" and
    // "shop:buy" share one count, and the eleventh topic of a pair is the one reported.
    if (parts.size() == 3 && ++bySubKey[FoldedName(parts[0]) + ":" + FoldedName(parts[1])] > kTopicSlots)
      FailAt(block.place, "more than 10 topics under the group and sub key \"" + parts[0] + ":" + parts[1] + "\"");
    CheckTopicTexts(npc.topics[i], block);
  }
}

}  // namespace databuild
