// The story compiler: data/Story/*.story (the records), data/maps/legend.txt
// and data/maps/*.map (the maps and their cells) and data/Story/story.txt
// (how a new game starts) become the story folder's files, written by
// WriteStory. Sources are compiled, never copied; story.txt is copied as
// written once its names, cell and start level check out.
//
//   [region "Greenvale"]   uid, maps (map:Name, ... in the region's order)
//
// The first region's first map's first level is where the game begins;
// story.txt must start there too. Every refusal names file:line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/story_context.h"
#include "tools/story/story_writer.h"

namespace databuild {

constexpr const char* kStoryFolder = "Story";
constexpr const char* kStartFile = "Story/story.txt";

// Whether a data-folder file is a story source the compiler reads (and the
// content tree leaves alone).
bool IsStorySource(const std::string& source);

// What the story may refer to: every member and gfx.ini's premade figures.
ArchiveView ViewOf(const std::vector<Member>& members);

// The whole story of the data folder as the compiler's model; empty when
// the folder has no Story/*.story.
story::Story CompileStory(const std::filesystem::path& dataDir, const ArchiveView& archive);

// The story folder's members (and story.txt) for the archive; the model
// they were written from goes to *compiled when given.
std::vector<Member> StoryMembers(const std::filesystem::path& dataDir, const ArchiveView& archive,
                                 const story::StoryLayout& layout,
                                 story::Story* compiled = nullptr);

}  // namespace databuild
