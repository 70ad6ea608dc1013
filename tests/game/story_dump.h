// Story records as text, for tests that compare what was read with what was
// written: each record kind dumps the same way from the module's record and
// from the host's description, so a round trip is one string comparison and
// a field read into its neighbour's place shows. Host actions dump as the
// reader keeps them: in ascending key order (equal keys in file order),
// with only the operands their code carries.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/action.h"
#include "game/expression.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/quest.h"
#include "game/recipe.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/map_region.h"
#include "tools/story/story_writer.h"

namespace storydump {

// A null pointer prints as bare null and an empty text as two quotes, so a reader that mixes them
// up is noticed.
inline std::string Text(const char* text) { return text == nullptr ? "null" : "\"" + std::string(text) + "\""; }
inline std::string Text(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "null"; }
// Taking 64 bits keeps unsigned and signed 32-bit values apart: UID 0xFFFFFFFF prints 4294967295,
// not -1. Bytes print as numbers rather than characters.
inline std::string N(int64_t v) { return std::to_string(v); }

template <class List>
std::string Join(const List& values) {
  // N never returns an empty string, so out is empty only before the first value and the commas
  // fall between values: 1, 2, 3 gives "1,2,3".
  std::string out;
  for (const auto& v : values) out += (out.empty() ? "" : ",") + N(v);
  return out;
}

// ---- script parts ---------------------------------------------------------

inline std::string Cond(uint8_t kind, uint8_t flags, uint32_t a, uint32_t b) {
  // Both condition dumps go through here, which keeps their format the same. Kind 0x83 with flags
  // 0, a 0x600 and b 0 gives "131:0:1536:0".
  return N(kind) + ":" + N(flags) + ":" + N(a) + ":" + N(b);
}
inline std::string Conditions(const Expression& e) {
  // An expression without conditions gives "[]", which differs from the "none" printed for an
  // action that has no expression at all.
  std::string out = "[";
  for (int i = 0; i < e.Count(); ++i) out += (i ? " " : "") + Cond(e.At(i).kind, e.At(i).flags, e.At(i).a, e.At(i).b);
  return out + "]";
}
inline std::string Conditions(const story::Expression& e) {
  std::string out = "[";
  for (size_t i = 0; i < e.conditions.size(); ++i) {
    const story::Condition& c = e.conditions[i];
    out += (i ? " " : "") + Cond(c.kind, c.flags, c.a, c.b);
  }
  return out + "]";
}

// Prints the module's list in the order it is stored and does not sort, so a reader that orders
// keys wrongly produces a different string.
inline std::string Actions(const ActionList& list) {
  std::string out;
  for (int i = 0; i < list.Count(); ++i) {
    const Action& a = *list.At(i);
    const Expression* e = a.GetExpression();
    out += "\n    " + N(list.KeyAt(i)) + ") " + N(a.code) + " " + N(a.a) + " " + N(a.b) + " " + N(a.c) + " " +
           Text(a.Text()) + " " + (e != nullptr ? Conditions(*e) : "none");
  }
  return out;
}
// Takes the list by value because it sorts it; the caller's story keeps its file order.
inline std::string Actions(std::vector<story::KeyedAction> list) {
  // The sort must be stable. Keys 5, 3, 5, 1, 3, 0 become 0, 1, 3, 3, 5, 5, and the two actions
  // under 5 keep the order they had in the file.
  std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.key < y.key; });
  std::string out;
  for (const story::KeyedAction& k : list) {
    const story::Action& a = k.action;
    // The code alone decides which operands count. One it does not carry prints as 0, null or none
    // whatever the host action holds, so the module's action must hold those same empty values to
    // match.
    const ActionShape s = ActionShapeOf(a.code);
    out += "\n    " + N(k.key) + ") " + N(a.code) + " " + N(ActionHasA(s) ? a.a : 0) + " " +
           N(ActionHasB(s) ? a.b : 0) + " " + N(ActionHasC(s) ? a.c : 0) + " " +
           (ActionHasText(s) ? Text(a.text) : "null") + " " +
           (ActionHasExpression(s) ? Conditions(a.expression) : "none");
  }
  return out;
}

// ---- records --------------------------------------------------------------

inline std::string Topic(const NpcTopic& t) {
  return "\n  topic " + Text(t.key) + " " + Text(t.answer) + " " + Text(t.reply) + " " + Text(t.followUp) + " " +
         Conditions(t.condition) + " done " + N(t.doneFlag) + Actions(t.actions);
}
// The host topic's note is not printed, so setting it cannot make a comparison fail.
inline std::string Topic(const story::NpcTopic& t) {
  return "\n  topic " + Text(t.key) + " " + Text(t.answer) + " " + Text(t.reply) + " " + Text(t.followUp) + " " +
         Conditions(t.condition) + " done " + N(t.doneFlag) + Actions(t.actions);
}

// One template serves the module's and the host's record, so both must use the same field names.
// Giving each field a different value makes a swap visible in the list.
template <class R>
std::string NpcLook(const R& n) {
  return Join(std::vector<int>{n.moveKind, n.walkPremade, n.walkBody, n.walkHead, n.walkHair}) + " face " +
         Join(std::vector<int>{n.faceHair, n.faceExtra, n.faceBrows, n.faceNose, n.faceMouth, n.faceTatoo,
                               n.faceEyes, n.faceHead, n.faceClothes});
}
inline std::string Dump(const NpcRecord& n) {
  std::string out = "npc " + N(n.Uid()) + " " + Text(n.name) + " look " + NpcLook(n);
  for (int i = 0; i < n.topics.Count(); ++i) out += Topic(*n.topics.At(i));
  return out;
}
// Topics print in file order on both sides. The host's description is left out, as the module's
// dump has no such text.
inline std::string Dump(const story::Npc& n) {
  std::string out = "npc " + N(n.uid) + " " + Text(n.name) + " look " + NpcLook(n);
  for (const story::NpcTopic& t : n.topics) out += Topic(t);
  return out;
}

template <class R>
std::string MonsterValues(const R& m) {
  // A braced list rejects narrowing conversions; int64_t elements let fields of different widths
  // and signs stand together in one list.
  return Join(std::vector<int64_t>{m.moveKind, m.walkPremade, m.walkBody, m.walkHead, m.walkHair}) + " walk " +
         Join(m.walkValues) + " stats " +
         Join(std::vector<int64_t>{m.dex, m.str, m.knw, m.def, m.res, m.health, m.level, m.attackKind, m.stat216}) +
         " combat " + Text(m.sprite) + " " + Text(m.combatAction) + " " + Text(m.combatMusic) + " " +
         N(m.musicOrder) + " " + N(m.distance) + " reward " + N(m.rewardFlag);
}
inline std::string Dump(const MonsterRecord& m) {
  std::vector<int64_t> items;
  for (uint32_t uid : m.itemUids) items.push_back(uid);
  std::string texts;
  // Each text brings its own leading space, so a monster without item texts ends this part at the
  // bare word "texts", just as the host's dump does.
  for (int i = 0; i < m.itemTexts.Count(); ++i) texts += " " + Text(m.itemTexts.At(i));
  return "monster " + N(m.Uid()) + " " + Text(m.name) + " " + MonsterValues(m) + " items " + Join(items) +
         " texts" + texts + Actions(m.actions);
}
inline std::string Dump(const story::Monster& m) {
  std::string texts;
  for (const auto& t : m.itemTexts) texts += " " + Text(t);
  return "monster " + N(m.uid) + " " + Text(m.name) + " " + MonsterValues(m) + " items " + Join(m.items) +
         " texts" + texts + Actions(m.actions);
}

inline std::string Dump(const Trigger& t) {
  return "trigger " + N(t.Uid()) + " " + N(t.value) + " " + N(t.repeatable) + " fired " + N(t.fired) + " " +
         Conditions(t.expression) + Actions(t.actions);
}
// The host trigger has no fired state, so 0 is written here: it matches a trigger as loaded, and
// no longer once the module's has fired. The host's level and note are not printed.
inline std::string Dump(const story::Trigger& t) {
  return "trigger " + N(t.uid) + " " + N(t.value) + " " + N(t.repeatable) + " fired 0 " + Conditions(t.condition) +
         Actions(t.actions);
}

inline std::string Dump(const Quest& q) {
  return "quest " + N(q.Uid()) + " " + Text(q.name) + " " + Text(q.text1) + " " + Text(q.text2);
}
inline std::string Dump(const story::Quest& q) {
  return "quest " + N(q.uid) + " " + Text(q.name) + " " + Text(q.text1) + " " + Text(q.text2);
}

inline std::string Dump(const Flag& f) { return "flag " + N(f.Uid()) + " " + N(f.nValue) + " " + N(f.nHiValue); }
inline std::string Dump(const story::Flag& f) { return "flag " + N(f.uid) + " " + N(f.nValue) + " " + N(f.nHiValue); }

// Recipe categories print an id and have no Uid() call here, so they cannot go through DumpAll;
// DumpWorld walks them itself.
inline std::string Dump(const RecipeCategory& r) {
  std::string out = "recipes " + Text(r.name) + " " + N(r.id);
  for (int i = 0; i < r.items.Count(); ++i) {
    const RecipeItem& item = *r.items.At(i);
    out += "\n  " + Text(item.text1) + " " + Text(item.text2) + " " + Join(item.values);
  }
  return out;
}
inline std::string Dump(const story::RecipeCategory& r) {
  std::string out = "recipes " + Text(r.name) + " " + N(r.id);
  for (const story::RecipeItem& item : r.items) out += "\n  " + Text(item.text1) + " " + Text(item.text2) + " " + Join(item.values);
  return out;
}

// Module only: what the layouts must agree on beyond the records above.
inline std::string Dump(const ItemGroup& g) {
  std::string out = "group " + N(g.Uid()) + " " + N(g.category) + " " + Text(g.name);
  for (int i = 0; i < g.items.Count(); ++i) out += " " + N(g.items.At(i)->Uid()) + ":" + Text(g.items.At(i)->name);
  return out;
}
// Maps and levels follow the region on one line, in stored order and by UID only. The small
// story's region gives: region 768 "Vale" map 784 level 6699 level 8192.
inline std::string Dump(const MapRegion& r) {
  std::string out = "region " + N(r.Uid()) + " " + Text(r.name);
  for (int m = 0; m < r.maps.Count(); ++m) {
    const Map& map = *r.maps.At(m);
    out += " map " + N(map.Uid());
    for (int l = 0; l < map.levels.Count(); ++l) out += " level " + N(map.levels.At(l)->Uid());
  }
  return out;
}

// Every record of a list, sorted by UID (split files read them in bucket
// order), one a line.
template <class T>
std::string DumpAll(const PtrArray<T>& list) {
  // Sorting makes the text independent of load order, so a story read from split files can equal
  // the same story read whole. Records that share a UID keep their list order.
  std::vector<std::pair<uint32_t, std::string>> rows;
  for (int i = 0; i < list.Count(); ++i) rows.push_back({list.At(i)->Uid(), Dump(*list.At(i))});
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& row : rows) out += row.second + "\n";
  return out;
}

// The whole story a world holds, with the index's size and the current level.
inline std::string DumpWorld(World& w) {
  // Dumps only what the lists hold at this moment. After loading a split story, call
  // StoryTest::LoadOnDemand first, or people and level triggers still out of memory will be absent
  // from the text. Recipes stay in list order, so a change in their order shows.
  std::string recipes;
  for (int i = 0; i < w.Recipes().Count(); ++i) recipes += Dump(*w.Recipes().At(i)) + "\n";
  // The index's size adds a check the lists cannot give: it differs when the same records were
  // registered a different number of times.
  return DumpAll(w.Npcs()) + recipes + DumpAll(w.ItemGroups()) + DumpAll(w.Regions()) + DumpAll(w.Flags()) +
         DumpAll(w.Triggers()) + DumpAll(w.Monsters()) + DumpAll(w.Quests()) + "start " +
         N(w.CurrentLevelUid()) + " index " + N(w.Index().Count()) + "\n";
}

}  // namespace storydump
