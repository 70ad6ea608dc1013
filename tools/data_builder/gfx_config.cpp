/*
 * Checks the graphics configuration and the layout files against the archive's members and throws
 * BuildError at the first fault. ReadConfig turns a text into a map from "section/key" to its
 * parsed line, and the other checks look up their keys there. CheckGfxConfig runs the list rules,
 * which also prove that each name has its file, and then compares the hero's two figures; that
 * comparison relies on the lists having passed. CheckLayouts reads whichever layout files are
 * present in the same way and tests their keys and sprites.
 */
#include "tools/data_builder/gfx_config.h"

#include <map>
#include <sstream>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/people_art.h"
#include "tools/data_builder/recipe.h"

namespace databuild {
namespace {

// How one key line is judged: a name is looked up as folder + name + ext, so genfont "font1" needs
// fonts/font1.fnt. mayBeEmpty allows a line without names, yet the line itself has to be there.
struct ListRule {
  const char* section;
  const char* key;
  const char* folder;  // where a name leads, "" when not checked
  const char* ext;
  bool mayBeEmpty;
  bool single;
};

// CheckHeroFigure divides by the length of npcbody and takes the first npcpremade, so both rows
// must stay and keep mayBeEmpty false.
const ListRule kRules[] = {
    {"fonts", "genfont", "fonts/", ".fnt", false, true},
    {"fonts", "bigfont", "fonts/", ".fnt", false, true},
    {"bitmaps", "npcbody", kWalkPartsFolder, ".bmp", false, false},
    {"bitmaps", "npcpremade", kWalkFullFolder, ".bmp", false, false},
    {"bitmaps", "npchair", kWalkPartsFolder, ".bmp", false, false},
    {"bitmaps", "npchead", kWalkPartsFolder, ".bmp", false, false},
    {"bitmaps", "combatbg", "combat/background/", ".bmp", true, false},
};

using Lines = std::map<std::string, RecipeLine>;  // "section/key" -> its line

// The key lines by section; section headers read as blank lines so that the
// line numbers stay those of the file.
Lines ReadConfig(const std::string& text, const std::string& where) {
  std::istringstream in(text);
  std::string line, keysOnly, section;
  std::map<int, std::string> sectionOf;
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      // For "[fonts]" close is 6, so substr(1, 5) gives fonts. Without a ']' the rest of the line
      // is the name.
      section = FoldedName(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      line.clear();
    }
    // ParseRecipe never sees the headers, so the section of each line is kept by number and joined
    // to the key afterwards.
    sectionOf[n] = section;
    keysOnly += line + "\n";
  }
  Lines out;
  for (RecipeLine& l : ParseRecipe(keysOnly, where)) {
    // A key above the first header gets an empty section, as in "/genfont", and so matches no
    // rule.
    const std::string id = sectionOf[l.lineNumber] + "/" + l.key;
    if (out.count(id))
      RecipeReader(l, where).Fail("a second '" + l.key + "' line fills another occurrence of [" +
                                  sectionOf[l.lineNumber] + "], which the game never reads");
    out.emplace(id, std::move(l));
  }
  return out;
}

const Member* FindMember(const std::map<std::string, const Member*>& names, const std::string& name) {
  auto it = names.find(FoldedName(name));
  return it == names.end() ? nullptr : it->second;
}

std::vector<std::string> CheckList(const ListRule& rule, const Lines& lines, const std::string& where,
                                   const std::map<std::string, const Member*>& names) {
  auto it = lines.find(std::string(rule.section) + "/" + rule.key);
  if (it == lines.end()) throw BuildError(where + ": [" + rule.section + "] has no '" + rule.key + "' line");
  RecipeReader r(it->second, where);
  if (!rule.mayBeEmpty && r.Count() == 0) r.Fail("'" + std::string(rule.key) + "' names nothing");
  if (rule.single && r.Count() > 1) r.Fail("'" + std::string(rule.key) + "' takes one name");
  std::vector<std::string> out;
  for (size_t i = 0; i < r.Count(); ++i) {
    if (it->second.values[i].kind != RecipeValue::kString)
      r.Fail("value " + std::to_string(i + 1) + " of '" + rule.key + "' must be a quoted name");
    const std::string name = r.String(i);
    // The name is set between folder and extension, so separators or ".." would make it lead out
    // of the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
      r.Fail("'" + name + "' must be a plain name");
    if (*rule.folder && !FindMember(names, rule.folder + name + rule.ext))
      r.Fail("'" + name + "' needs " + rule.folder + name + rule.ext + ", which is not in the archive");
    out.push_back(name);
  }
  return out;
}

void CheckHeroFigure(const std::vector<std::string>& bodies, const std::vector<std::string>& premades,
                     const std::map<std::string, const Member*>& names) {
  // With 8 bodies, 21 % 8 = 5 picks the sixth. CheckList has already refused empty lists and names
  // without a file, so the divisor is not 0 and neither pointer is null.
  const std::string body = bodies[kHeroBody % bodies.size()];
  const Member* a = FindMember(names, kWalkPartsFolder + body + ".bmp");
  const Member* b = FindMember(names, kWalkFullFolder + premades[0] + ".bmp");
  // Whole files are compared, so two files with the same pixels but different headers are refused.
  if (a->bytes != b->bytes)
    throw BuildError(std::string(kGfxConfig) + ": the hero shows npcbody entry 21 mod " +
                     std::to_string(bodies.size()) + " ('" + body + "') and, after a save is loaded, the first " +
                     "npcpremade ('" + premades[0] + "'): the two strips must be the same picture");
}

}  // namespace

namespace {

// The values every key of a layout's [shop] and [inv] needs: a missing one
// reads 0, and three of them divide (the quest line height too). The keys
// whose first value is a sprite file name it in the archive.
struct LayoutKey {
  const char* key;
  // The least count a key must have; extra values pass. A sprite key needs at least 1, because
  // values[0] is read as the file name.
  size_t values;
  bool sprite;
};
struct LayoutSection {
  const char* name;
  std::vector<LayoutKey> keys;
};
const LayoutSection kSections[] = {
    {"shop", {{"itemperrow", 1, false}, {"itemx", 2, false}, {"itemy", 2, false}, {"layer", 4, false},
              {"sel", 3, true}}},
    {"inv", {{"itemperrow", 1, false}, {"itemx", 2, false}, {"itemy", 2, false}, {"layer", 4, false},
             {"sel", 3, true}, {"questlayer", 4, false}, {"questy", 1, false}, {"questsel", 1, true},
             {"armor", 2, false}, {"shield", 2, false}}},
};
const char* const kLayouts[] = {"layout.ini", "layout_480.ini", "layout_q.ini"};

void CheckLayoutSection(const Member& layout, const Lines& lines, const LayoutSection& section,
                        const std::map<std::string, const Member*>& names) {
  const std::string prefix = std::string(section.name) + "/";
  bool present = false;
  // A section counts as present once one of its keys is there, so a bare header is treated like a
  // section left out.
  for (const auto& l : lines) present = present || l.first.rfind(prefix, 0) == 0;
  if (!present) return;
  for (const LayoutKey& k : section.keys) {
    const auto it = lines.find(prefix + k.key);
    if (it == lines.end() || it->second.values.size() < k.values)
      throw BuildError(layout.source + ": [" + section.name + "] needs '" + k.key + "' with " +
                       std::to_string(k.values) + " value(s): a missing one reads 0");
    if (k.sprite && !FindMember(names, it->second.values[0].text))
      throw BuildError(layout.source + ":" + std::to_string(it->second.lineNumber) + ": the " +
                       (std::string(k.key) == "sel" ? "cursor" : k.key) + " sprite \"" + it->second.values[0].text +
                       "\" is not in the archive");
  }
}

void CheckShopLayout(const Member& layout, const std::map<std::string, const Member*>& names) {
  const Lines lines = ReadConfig(std::string(layout.bytes.begin(), layout.bytes.end()), layout.source);
  for (const LayoutSection& section : kSections) CheckLayoutSection(layout, lines, section, names);
}

}  // namespace

void CheckLayouts(const std::vector<Member>& members) {
  std::map<std::string, const Member*> names;
  // The map points into members, so members must stay as they are while it is used; of two names
  // that fold alike the last wins.
  for (const Member& m : members) names[FoldedName(m.name)] = &m;
  for (const char* name : kLayouts) {
    if (const Member* layout = FindMember(names, name)) CheckShopLayout(*layout, names);
  }
}

void CheckGfxConfig(const std::vector<Member>& members) {
  std::map<std::string, const Member*> names;
  for (const Member& m : members) names[FoldedName(m.name)] = &m;
  const Member* gfx = FindMember(names, kGfxConfig);
  if (!gfx) return;
  const Lines lines = ReadConfig(std::string(gfx->bytes.begin(), gfx->bytes.end()), gfx->source);
  std::map<std::string, std::vector<std::string>> lists;
  // The lists are filed by key alone, so keys must be unique across kRules even in different
  // sections.
  for (const ListRule& rule : kRules) lists[rule.key] = CheckList(rule, lines, gfx->source, names);
  CheckHeroFigure(lists["npcbody"], lists["npcpremade"], names);
}

}  // namespace databuild
