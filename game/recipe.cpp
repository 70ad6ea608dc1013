/*
 * Reads recipe categories with their items nested inside, each item opening with its own header
 * byte. Fields are taken in file order and a failure is reported once, at the end.
 */
#include "game/recipe.h"

#include "engine/heap.h"
#include "game/record_file.h"
#include "game/record_reading.h"

RecipeItem::~RecipeItem() {
  MemFree(text1);
  MemFree(text2);
}

int RecipeItem::Read(RecordFile* file) {
  file->ReadHeader(RecordKind::kRecipeItem);
  file->ReadString("Text1", &text1);
  file->ReadString("Text2", &text2);
  // The array's size sets how many values are taken from the file.
  for (int32_t& value : values) file->ReadInt("Value", &value);
  return file->Failed() ? 0 : 1;
}

RecipeCategory::~RecipeCategory() { MemFree(name); }

int RecipeCategory::Read(RecordFile* file) {
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kRecipeCategory);
  file->ReadString("Name", &name);
  file->ReadU32("Id", &id);
  file->ReadCount("ItemCnt", &count);
  ReadRecordList(file, count, &items);
  return file->Failed() ? 0 : 1;
}
