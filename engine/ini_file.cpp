/*
 * Stores a parsed ini text as section groups, their repeated occurrences, keys and values, and
 * answers typed queries on it. Load reads a file and hands its text to Parse, where an IniParser
 * fills the store. The value getters go through FindValue, which resolves group, occurrence, key
 * and position in turn and yields null once one is absent. Section and key lookups ignore case;
 * interned names and symbol hashes do not.
 */
#include "engine/ini_file.h"

#include <cstring>

#include "engine/array_growth.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/ini_parser.h"
#include "engine/string_util.h"

// ---- records -------------------------------------------------------------

IniKey::~IniKey() {
  for (int i = 0; i < count_; ++i) {
    MemFree(values_[i].text);
    MemFree(values_[i].textCopy);
  }
  MemFree(values_);
}

const IniValue* IniKey::ValueAt(int position) const {
  if (position < 0) return nullptr;
  // Values arrive in line order, so position i is normally entry i.
  if (position < count_ && values_[position].index == position) return &values_[position];
  // Covers gaps in the positions: with entries for 0 and 2, asking for 2 fails the direct test
  // because count_ is 2, and this scan finds entry 1. Asking for 1 gives null.
  for (int i = 0; i < count_; ++i) {
    if (values_[i].index == position) return &values_[i];
  }
  return nullptr;
}

IniValue* IniKey::ValueAt(int position) {
  return const_cast<IniValue*>(static_cast<const IniKey*>(this)->ValueAt(position));
}

// Takes over text, which the destructor hands to MemFree, so it must come from the engine heap or
// be null. Growth may move the array, so no IniValue pointer should be kept across this call.
void IniKey::AddValue(int position, uint8_t type, uint32_t number, char* text) {
  values_ = static_cast<IniValue*>(GrowForOne(values_, count_, &capacity_, sizeof(IniValue)));
  values_[count_++] = IniValue{uint16_t(position), type, number, text, nullptr};
}

// foldedHash must be IniFoldedHash(name). It rules out keys cheaply, and the text comparison then
// settles collisions. Among duplicate keys the first in the list wins.
IniKey* IniSection::FindKey(const char* name, uint32_t foldedHash) const {
  for (int i = 0; i < keys_.Count(); ++i) {
    IniKey* k = keys_.At(i);
    if (k->FoldedHash() == foldedHash && EqualNoCase(k->Name(), name)) return k;
  }
  return nullptr;
}

IniKey* IniSection::AddKey(const char* name, uint32_t foldedHash) {
  IniKey* k = new IniKey(name, foldedHash);
  keys_.Add(k);
  return k;
}

IniSection* IniSectionGroup::AddOccurrence() {
  IniSection* s = new IniSection(uint32_t(occurrences_.Count()));
  occurrences_.Add(s);
  return s;
}

// Wraps at 32 bits. For "ab" the result is 97 * 13 + 98 = 1359.
uint32_t IniSymbolHash(const char* name, size_t length) {
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) h = h * 13u + uint8_t(name[i]);
  return h;
}

uint32_t IniSymbolHash(const char* name) { return IniSymbolHash(name, strlen(name)); }

IniSymbol::IniSymbol(const char* name, int32_t value)
    : name_(DupString(name)), value_(value), hash_(IniSymbolHash(name)) {}

IniSymbol::~IniSymbol() { MemFree(name_); }

// ---- the file ------------------------------------------------------------

namespace {
bool SameExactName(const void* entry, const void* key) {
  return strcmp(static_cast<const char*>(entry), static_cast<const char*>(key)) == 0;
}
bool SameGroupName(const void* entry, const void* key) {
  return EqualNoCase(static_cast<const IniSectionGroup*>(entry)->Name(),
                       static_cast<const char*>(key));
}
}  // namespace

IniFile::~IniFile() {
  // Sections point at the interned names: they go first.
  sections_.Clear();
  symbols_.Clear();
  names_.Clear();
  MemFree(fileName_);
}

int IniFile::Load(const char* name) {
  if (gFileSystem == nullptr || name == nullptr) return 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (gFileSystem->LoadFile(name, &buffer, &size) != 0 || buffer == nullptr) return 0;
  MemFree(fileName_);
  fileName_ = DupString(name);
  Parse(static_cast<const char*>(buffer));
  // The text is gone after this, so whatever the parser keeps must be a copy.
  MemFree(buffer);
  return 1;
}

void IniFile::Parse(const char* text) {
  if (text == nullptr) return;
  IniParser parser(*this);
  parser.Run(text);
}

void IniFile::DefineSymbol(const char* name, int32_t value) {
  if (name != nullptr) symbols_.Add(new IniSymbol(name, value));
}

// Keeps the caller's table without copying it and writes missing hashes into it, so it must be
// writable and outlive its use here. An entry with a null name ends it.
void IniFile::SetSymbolTable(IniSymbolTable table) {
  for (IniSymbolEntry* e = table; e != nullptr && e->name != nullptr; ++e) {
    if (e->hash == kIniHashUnset) e->hash = IniSymbolHash(e->name);
  }
  symbolTable_ = table;
}

// The indexes and headless_ refer to groups and names, so they are emptied before those go.
// fileName_ stays.
void IniFile::Clear() {
  groupIndex_.Clear();
  nameIndex_.Clear();
  headless_ = nullptr;
  sections_.Clear();
  symbols_.Clear();
  names_.Clear();
  symbolTable_ = nullptr;
}

// The table takes precedence over DefineSymbol entries. Only hashes are compared, so colliding
// names resolve to the first match, and 0 means either an unknown symbol or a value of zero.
int32_t IniFile::LookupSymbol(uint32_t hash) const {
  for (const IniSymbolEntry* e = symbolTable_; e != nullptr && e->name != nullptr; ++e) {
    if (e->hash == hash) return e->value;
  }
  for (int i = 0; i < symbols_.Count(); ++i) {
    if (symbols_.At(i)->Hash() == hash) return symbols_.At(i)->Value();
  }
  return 0;
}

const char* IniFile::Intern(const char* name) {
  const uint32_t hash = IniExactHash(name);
  if (void* found = nameIndex_.Find(hash, SameExactName, name)) return static_cast<char*>(found);
  char* copy = DupString(name);
  names_.Add(copy);
  nameIndex_.Insert(hash, copy);
  return copy;
}

// Does not check for an existing group of that name; a second null name would replace headless_.
IniSectionGroup* IniFile::AddGroup(const char* internedName) {
  IniSectionGroup* g = new IniSectionGroup(internedName);
  sections_.Add(g);
  if (internedName == nullptr) {
    headless_ = g;
  } else {
    groupIndex_.Insert(IniFoldedHash(internedName), g);
  }
  return g;
}

IniSectionGroup* IniFile::FindGroup(const char* section) const {
  if (section == nullptr) return headless_;
  return static_cast<IniSectionGroup*>(
      groupIndex_.Find(IniFoldedHash(section), SameGroupName, section));
}

int IniFile::OccurrenceCount(const char* section) const {
  const IniSectionGroup* g = FindGroup(section);
  return g == nullptr ? 0 : g->OccurrenceCount();
}

IniKey* IniFile::FindKey(const char* section, int sectionIndex, const char* key) const {
  if (key == nullptr) return nullptr;
  const IniSectionGroup* g = FindGroup(section);
  const IniSection* s = g == nullptr ? nullptr : g->Occurrence(sectionIndex);
  return s == nullptr ? nullptr : s->FindKey(key, IniFoldedHash(key));
}

const IniValue* IniFile::FindValue(const char* key, const char* section, int sectionIndex,
                                   int valueIndex) const {
  const IniKey* k = FindKey(section, sectionIndex, key);
  return k == nullptr ? nullptr : k->ValueAt(valueIndex);
}

int32_t IniFile::GetInt(int32_t fallback, const char* key, const char* section,
                        int sectionIndex, int valueIndex) const {
  const IniValue* v = FindValue(key, section, sectionIndex, valueIndex);
  return (v != nullptr && v->type == kIniInteger) ? int32_t(v->number) : fallback;
}

// Each call frees the copy that the previous call made for the same value, so the returned pointer
// lasts only until then.
const char* IniFile::GetString(const char* fallback, const char* key, const char* section,
                               int sectionIndex, int valueIndex) {
  IniValue* v = const_cast<IniValue*>(FindValue(key, section, sectionIndex, valueIndex));
  if (v == nullptr || v->type != kIniString) return fallback;
  MemFree(v->textCopy);
  v->textCopy = DupString(v->text);
  return v->textCopy;
}

const char* IniFile::GetStringPtr(const char* fallback, const char* key, const char* section,
                                  int sectionIndex, int valueIndex) const {
  const IniValue* v = FindValue(key, section, sectionIndex, valueIndex);
  return (v != nullptr && v->type == kIniString) ? v->text : fallback;
}

bool IniFile::HasValue(const char* key, const char* section, int sectionIndex,
                       int valueIndex) const {
  return FindValue(key, section, sectionIndex, valueIndex) != nullptr;
}

// Needs a size of at least 1. With size 4, "abcdef\r\n\r\nx" stores "abc", drops "def" and the
// empty line, and leaves the cursor on x.
int IniFile::ReadLine(char* buffer, size_t size, const char** cursor) {
  const char* p = *cursor;
  if (*p == '\0') return 0;
  const size_t length = strcspn(p, "\r\n");
  const size_t kept = length < size - 1 ? length : size - 1;
  memcpy(buffer, p, kept);
  buffer[kept] = '\0';
  p += length;
  while (*p == '\r' || *p == '\n') ++p;
  *cursor = p;
  return 1;
}
