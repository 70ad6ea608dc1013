// Host-side writers of the story package's plain records: M_QUEST, MS_FLAG,
// RECIPECATEGORY and RECIPEITEM. What these write, the module's
// Quest::Read, Flag::Read, RecipeCategory::Read and RecipeItem::Read read
// back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/record_bytes.h"

namespace story {

struct Quest {
  uint32_t uid = 0;
  std::optional<std::string> name;
  std::optional<std::string> text1;  // the quest pages' two texts
  std::optional<std::string> text2;
};

struct Flag {
  std::string name;  // the reader drops it
  uint32_t uid = 0;
  uint32_t nValue = 0;
  uint32_t nHiValue = 0;
};

struct RecipeItem {
  std::optional<std::string> text1;
  std::optional<std::string> text2;
  std::array<int32_t, 11> values = {};
};

struct RecipeCategory {
  std::optional<std::string> name;
  uint32_t id = 0;
  std::vector<RecipeItem> items;
};

// Why a writer refuses the record ("" when it does not): a text or count
// too large.
std::string CheckQuest(const Quest& quest);
std::string CheckFlag(const Flag& flag);
std::string CheckRecipeItem(const RecipeItem& item);
std::string CheckRecipeCategory(const RecipeCategory& category);

// False, writing nothing, when the check refuses the record.
bool WriteQuest(Writer& w, const Quest& quest);
bool WriteFlag(Writer& w, const Flag& flag);
bool WriteRecipeItem(Writer& w, const RecipeItem& item);
bool WriteRecipeCategory(Writer& w, const RecipeCategory& category);

}  // namespace story
