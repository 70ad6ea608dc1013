// Recipes of the story package (RECIPECATEGORY, RECIPEITEM): read and kept
// in the World's recipe list until shutdown; nothing else uses them. Not
// registered. Their texts are their own.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record.h"

class RecordFile;

class RecipeItem final : public Record {
 public:
  static constexpr int kValueCount = 11;

  RecipeItem() : Record(RecordKind::kRecipeItem) {}
  ~RecipeItem();

  // RECIPEITEM: header, two texts, eleven i32. 0 when the file could not
  // back every field.
  int Read(RecordFile* file);

  char* text1 = nullptr;
  char* text2 = nullptr;
  int32_t values[kValueCount] = {};
};

class RecipeCategory final : public Record {
 public:
  RecipeCategory() : Record(RecordKind::kRecipeCategory) {}
  ~RecipeCategory();

  // RECIPECATEGORY: header, name, id, count and that many RECIPEITEM. 0
  // when the file could not back every field (the items read whole are
  // kept until the caller deletes the category).
  int Read(RecordFile* file);

  char* name = nullptr;
  uint32_t id = 0;
  PtrArray<RecipeItem> items;
};
