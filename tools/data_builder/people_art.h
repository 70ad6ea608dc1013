// The pictures of people: walking strips (npc/walk_parts/ for the parts that
// are drawn over one another, npc/walk_full/ for whole figures) and the nine
// portrait parts layered into a face (npc/heads/<part>_<n>.bmp). Strips are
// 32 x 768 and keyed (no alpha plane; the key colour around the figure);
// portrait parts are 60 x 60 with an alpha plane. Every portrait loads all
// nine parts, value 0 meaning "none", so each part's 0 exists and is clear,
// except the head, whose 0 is a face.
#pragma once

#include <string>
#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

constexpr int kPortraitSide = 60;
constexpr const char* kWalkPartsFolder = "npc/walk_parts/";
constexpr const char* kWalkFullFolder = "npc/walk_full/";
constexpr const char* kHeadsFolder = "npc/heads/";

// The portrait parts in the order the face is layered.
const std::vector<std::string>& PortraitParts();

// Throws BuildError naming the source for a strip or part breaking the rules.
void CheckPeopleArt(const std::vector<Member>& members);

}  // namespace databuild
