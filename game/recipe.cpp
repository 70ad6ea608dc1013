#include "game/recipe.h"

#include "engine/heap.h"

RecipeItem::~RecipeItem() {
  MemFree(text1);
  MemFree(text2);
}

RecipeCategory::~RecipeCategory() { MemFree(name); }
