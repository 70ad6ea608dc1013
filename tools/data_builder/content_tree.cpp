/*
 * Walks the data folder, turns each source file into an archive member by its extension, adds the
 * compiled story, and checks the finished list as a whole. Order matters: the story compiler is
 * shown the members already made, and the checks on references, forms, actions and art run last
 * because they may need any member. Failures are thrown as BuildError, so a caller receives either
 * a complete list or nothing.
 */
#include "tools/data_builder/content_tree.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "tools/data_builder/action_check.h"
#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/art_rules.h"
#include "tools/data_builder/bmp_encode.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/fighter_plays.h"
#include "tools/data_builder/font_sheet.h"
#include "tools/data_builder/form_check.h"
#include "tools/data_builder/picture_recipe.h"
#include "tools/data_builder/sound_recipe.h"
#include "tools/data_builder/source_context.h"
#include "tools/data_builder/story_compiler.h"
#include "tools/data_builder/text_picture.h"
#include "tools/data_builder/tune_recipe.h"
#include "tools/data_builder/walk_strip.h"

namespace databuild {
namespace {

namespace fs = std::filesystem;

// The result includes the dot. A dot in a folder name does not count: "maps.old/list" has no
// extension.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  return FoldedName(name.substr(dot));
}

// Takes the path relative to the data folder, so a dotted folder above it hides nothing, while a
// dotted folder inside it hides all its contents.
bool IsHidden(const fs::path& rel) {
  for (const fs::path& part : rel)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Whatever is not one of the three named kinds is read as a font sheet, so the caller must filter
// first. A new picture kind has to be added here and in the extension test in CollectMembers.
Picture MakePicture(const std::string& ext, const std::string& text, const std::string& where, SourceContext& ctx) {
  if (ext == ".pix") return BuildTextPicture(text, where);
  if (ext == ".pic") return BuildPictureRecipe(text, where, ctx);
  if (ext == ".strip") return BuildWalkStrip(text, where, ctx);
  return BuildFontSheet(text, where, ctx);
}

// The quoted first value of `key` outside any section, or "" when absent.
std::string QuotedValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '[') {
      // The first section header ends the search, so a key of the same name inside a section is
      // not mistaken for this one.
      if (!line.empty()) return std::string();
      continue;
    }
    const size_t eq = line.find('=');
    // Names are trimmed and folded on both sides of the comparison as needed, and the first match
    // decides: if it has no quoted value the answer is "", even when a later line has one.
    if (eq == std::string::npos || FoldedName(Trim(line.substr(0, eq))) != FoldedName(key)) continue;
    const size_t q = line.find('"', eq);
    if (q == std::string::npos) return std::string();
    const size_t e = line.find('"', q + 1);
    // Without a closing quote the value runs to the end of the line.
    return line.substr(q + 1, e == std::string::npos ? std::string::npos : e - q - 1);
  }
  return std::string();
}

}  // namespace

void LintTextData(const std::string& text, const std::string& where) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    const std::string at = where + ":" + std::to_string(n);
    if (line.size() >= 8192) throw BuildError(at + ": line of 8192 characters or more");
    // Indented comments that start with ';' may contain '=' and are let through.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && line.find('=') != std::string::npos &&
        Trim(line)[0] != ';')
      throw BuildError(at + ": key lines start in the first column (a leading blank becomes part of the key)");
  }
}

std::vector<Member> CollectMembers(const fs::path& dataDir, const story::StoryLayout& layout) {
  if (!fs::is_directory(dataDir)) throw BuildError(dataDir.string() + ": not a folder");
  SourceContext ctx(dataDir);
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dataDir)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), dataDir);
    if (IsHidden(rel) || rel.filename() == "README.md") continue;
    files.push_back(rel);
  }
  // Sorted before building, so that with several broken sources the same one is reported first on
  // any file system.
  std::sort(files.begin(), files.end());

  std::vector<Member> members;
  for (const fs::path& rel : files) {
    const std::string source = rel.generic_string();
    const std::string ext = Extension(source);
    // Glyph art is only read through the sheets and pictures that name it, and story sources are
    // left to StoryMembers below.
    if (ext == ".glyphs" || IsStorySource(source) || source == kStartFile) continue;
    Member m;
    m.source = source;
    const std::string text = ReadWholeFile(dataDir / rel);
    if (ext == ".pix" || ext == ".pic" || ext == ".sheet" || ext == ".strip") {
      m.name = source.substr(0, source.size() - ext.size()) + ".bmp";
      m.picture = true;
      m.made = MakePicture(ext, text, source, ctx);
      m.bytes = EncodeBmp(m.made.image, m.made.depth, source, m.made.palette);
    } else if (ext == ".sfx") {
      m.name = source.substr(0, source.size() - ext.size()) + ".wav";
      m.bytes = EncodeSoundEffect(SynthesiseSoundEffect(text, source));
    } else if (ext == ".tune") {
      m.name = source.substr(0, source.size() - ext.size()) + ".xm";
      m.bytes = xm::Write(CompileTune(text, source));
    } else {
      m.name = source;
      // rfind with position 0 is a prefix test: only .txt files directly or deeper under these two
      // folders are linted, and other .txt files are copied unchecked.
      const bool playFile = ext == ".txt" && (source.rfind("actions/", 0) == 0 || source.rfind("effects/", 0) == 0);
      if (ext == ".spr" || ext == ".fnt" || ext == ".ini" || playFile) LintTextData(text, source);
      m.bytes.assign(text.begin(), text.end());
    }
    // Must come before the name check and the sort, which have to see the final name.
    if (m.picture) m.name = PictureMemberName(m.name);
    CheckMemberName(m.name);
    members.push_back(std::move(m));
  }
  story::Story compiled;
  // The range is evaluated once, before the first append, so the compiler sees only the members
  // made from files. The call also fills `compiled`, which FighterPlays needs further down.
  for (Member& m : StoryMembers(dataDir, ViewOf(members), layout, &compiled)) members.push_back(std::move(m));

  std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.name < b.name; });
  std::map<std::string, std::string> folded;
  for (const Member& m : members) {
    // emplace keeps the earlier entry when the folded name is taken, which lets the message name
    // both sources.
    auto ins = folded.emplace(FoldedName(m.name), m.source);
    if (!ins.second)
      throw BuildError("'" + m.name + "' (from " + m.source + ") and the member from " + ins.first->second +
                       " differ only in case or are the same name; the game would see one of them");
  }
  CheckForms(members);
  CheckActionsAndEffects(members);
  CheckActionAnimations(FighterPlays(compiled), members);
  CheckReferences(members);
  CheckGameArt(members);
  return members;
}

void CheckReferences(const std::vector<Member>& members) {
  // The pointers stay valid because the list is not changed here. Folded keys make lookups ignore
  // case, and CollectMembers has already refused two members with one folded name.
  std::map<std::string, const Member*> names;
  for (const Member& m : members) names[FoldedName(m.name)] = &m;
  for (const Member& m : members) {
    const std::string ext = Extension(m.name);
    std::vector<std::string> keys;
    if (ext == ".spr") keys = {"bmp"};
    else if (ext == ".fnt") keys = {"Chars", "Sprite"};
    const std::string text(m.bytes.begin(), m.bytes.end());
    for (const std::string& key : keys) {
      const std::string ref = QuotedValue(text, key);
      // A missing key, an unquoted value and an empty one all come back as "" and are refused
      // alike.
      if (ref.empty()) throw BuildError(m.source + ": no " + key + " = \"...\" line");
      auto it = names.find(FoldedName(ref));
      if (it == names.end())
        throw BuildError(m.source + ": " + key + " names '" + ref + "', which is not in the archive");
      // Chars needs its contents checked too; for the other keys it is enough that the member
      // exists.
      if (key == "Chars") CheckCharsFile(std::string(it->second->bytes.begin(), it->second->bytes.end()), ref);
    }
  }
}

}  // namespace databuild
