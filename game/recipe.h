// Recipes of the story package (RECIPECATEGORY, RECIPEITEM): read and kept
// in the World's recipe list until shutdown; nothing else uses them. Not
// registered. Their texts are their own.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"

class RecipeItem final : public Record {
 public:
  static constexpr int kValueCount = 11;

  RecipeItem() : Record(RecordKind::kRecipeItem) {}
  ~RecipeItem();

  char* text1 = nullptr;
  char* text2 = nullptr;
  int32_t values[kValueCount] = {};
};

class RecipeCategory final : public Record {
 public:
  RecipeCategory() : Record(RecordKind::kRecipeCategory) {}
  ~RecipeCategory();

  char* name = nullptr;
  uint32_t id = 0;
  PtrArray<RecipeItem> items;
};
