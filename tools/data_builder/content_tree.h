// Turns the data folder into the list of archive members. The folder is laid
// out as the archive: every file is copied under its own path, except the
// sources that become pictures (.pix, .pic, .sheet -> the same path with .bmp)
// or sound effects (.sfx -> .wav), glyph art (.glyphs, read by sheets and
// pictures only), README.md files and hidden files; the story sources
// (Story/*.story, maps/) are compiled by the story compiler. The list is sorted by name, so the archive never depends on
// the order the file system lists a folder in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/data_builder/picture.h"
#include "tools/story/story_writer.h"

namespace databuild {

struct Member {
  std::string name;  // as in the archive: '/' between folders
  std::vector<uint8_t> bytes;
  std::string source;  // the data-folder file it was made from
  bool picture = false;
  Picture made;  // the picture before encoding, when `picture`
};

// The story sources are compiled into the story folder in `layout`.
std::vector<Member> CollectMembers(const std::filesystem::path& dataDir,
                                   const story::StoryLayout& layout = story::StoryLayout::Split());

// Authoring checks of text data files (.spr, .fnt, .ini): key lines start in
// the first column (the game keeps leading blanks in key names) and stay below
// 8192 characters. Throws BuildError naming `where`.
void LintTextData(const std::string& text, const std::string& where);

// Every file name a .spr (bmp) or .fnt (Chars, Sprite) gives must be a member,
// and a font's Chars file must pass CheckCharsFile.
void CheckReferences(const std::vector<Member>& members);

}  // namespace databuild
