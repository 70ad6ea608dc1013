// varnolt_story_file_seeds DIR: writes the story loader's fuzz seeds into
// DIR: a generated story's package in both layouts, and its split files (a
// bucket of people, of monsters, the item file, a level's trigger file),
// as WriteStory writes them. The fuzz target reads each seed as a package
// and as every kind of split file. The committed corpus
// fuzz/corpus/fuzz_story_load/ was made with it.
#include <fstream>
#include <string>

#include "tools/story/story_generator.h"

namespace {

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return !bytes.empty() && bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  story::StorySize size;
  size.answerChars = 30;
  const story::Story s = story::GenerateStory(size);
  std::vector<story::StoryFile> plain, split;
  if (!story::WriteStory(s, story::StoryLayout::Package(), "S", &plain).empty()) return 1;
  if (!story::WriteStory(s, {true, true, true, false}, "S", &split).empty()) return 1;
  std::vector<story::Trigger> firstLevel;
  for (const story::Trigger& t : s.triggers) {
    if (t.level == s.startLevel) firstLevel.push_back(t);
  }
  const bool saved = Save(dir + "/package.seed", plain[0].bytes) && Save(dir + "/split_package.seed", split[0].bytes) &&
                     Save(dir + "/people.seed", story::SplitFileOf(s.npcs)) &&
                     Save(dir + "/monsters.seed", story::SplitFileOf(s.monsters)) &&
                     Save(dir + "/items.seed", story::SplitFileOf(s.itemGroups)) &&
                     Save(dir + "/triggers.seed", story::SplitFileOf(firstLevel));
  return saved ? 0 : 1;
}
