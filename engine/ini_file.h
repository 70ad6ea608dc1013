// IniFile: parser and store of every text data file (.ini, .spr, .fnt,
// action and effect files): sections that repeat (a key line fills the first
// occurrence lacking its key), typed value lists, the caller's symbols.
// Names compare without regard to ASCII case; a null section holds the keys
// before the first header. Getters take defaults; the reader owns the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ini_index.h"
#include "engine/ptr_array.h"

enum IniValueType : uint8_t {
  kIniInteger = 1,
  kIniString = 3,
  kIniFixed = 4,
};

// One value of a key line. Strings are owned by the value.
struct IniValue {
  uint16_t index;     // position in its key line, from 0
  uint8_t type;       // IniValueType
  uint32_t number;    // integer or 16.16 value
  char* text;         // string value, or null
  char* textCopy;     // the copy GetString handed out last, or null
};

class IniKey : public HeapObject {
 public:
  IniKey(const char* name, uint32_t foldedHash) : name_(name), hash_(foldedHash) {}
  IniKey(const IniKey&) = delete;
  IniKey& operator=(const IniKey&) = delete;
  ~IniKey();

  const char* Name() const { return name_; }
  uint32_t FoldedHash() const { return hash_; }
  int ValueCount() const { return count_; }
  // The value at a line position, or null.
  const IniValue* ValueAt(int position) const;
  IniValue* ValueAt(int position);
  // Appends; the key takes ownership of text.
  void AddValue(int position, uint8_t type, uint32_t number, char* text);

 private:
  const char* name_;  // interned by the file
  uint32_t hash_;
  IniValue* values_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

class IniSection : public HeapObject {
 public:
  explicit IniSection(uint32_t index) : index_(index) {}
  uint32_t Index() const { return index_; }
  int KeyCount() const { return keys_.Count(); }
  IniKey* KeyAt(int i) const { return keys_.At(i); }
  IniKey* FindKey(const char* name, uint32_t foldedHash) const;
  IniKey* AddKey(const char* name, uint32_t foldedHash);

 private:
  uint32_t index_;  // occurrence number of its name
  PtrArray<IniKey> keys_;
};

class IniSectionGroup : public HeapObject {
 public:
  explicit IniSectionGroup(const char* name) : name_(name) {}
  const char* Name() const { return name_; }
  int OccurrenceCount() const { return occurrences_.Count(); }
  // Occurrence n, or null; occurrences are created in number order.
  IniSection* Occurrence(int n) const {
    return (n >= 0 && n < occurrences_.Count()) ? occurrences_.At(n) : nullptr;
  }
  IniSection* AddOccurrence();

 private:
  const char* name_;  // interned, or null for the keys before any header
  PtrArray<IniSection> occurrences_;
};

class IniSymbol : public HeapObject {
 public:
  IniSymbol(const char* name, int32_t value);
  IniSymbol(const IniSymbol&) = delete;
  IniSymbol& operator=(const IniSymbol&) = delete;
  ~IniSymbol();
  int32_t Value() const { return value_; }
  uint32_t Hash() const { return hash_; }

 private:
  char* name_;
  int32_t value_;
  uint32_t hash_;
};

// A caller's static symbol table: an array of entries ended by one whose
// name is null. Hashes start as kIniHashUnset and are filled in when the
// table is first attached, so the array must be writable.
struct IniSymbolEntry {
  const char* name;
  int32_t value;
  uint32_t hash;
};
using IniSymbolTable = IniSymbolEntry*;
constexpr uint32_t kIniHashUnset = 0xFFFFFFFFu;

// h = h x 13 + c over the name's bytes, wrapping. Symbols compare by it alone.
uint32_t IniSymbolHash(const char* name);
uint32_t IniSymbolHash(const char* name, size_t length);

class IniFile : public HeapObject {
 public:
  // The parser's buffers: longer lines and texts are cut to fit.
  static constexpr size_t kLineBufferSize = 16384;
  static constexpr size_t kTextBufferSize = 8192;

  IniFile() = default;
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  ~IniFile();

  // 1 when the file system loaded and the text was parsed; 0 when the file
  // cannot be loaded (the object is left as it was).
  int Load(const char* name);
  // Parses a NUL-terminated text into the store (adding to what is there).
  void Parse(const char* text);

  void DefineSymbol(const char* name, int32_t value);
  // Attach before Parse or Load; the table must outlive the parse.
  void SetSymbolTable(IniSymbolTable table);
  // Empties sections, symbols and names and detaches the table; the file
  // name stays.
  void Clear();

  int32_t GetInt(int32_t fallback, const char* key, const char* section,
                 int sectionIndex = 0, int valueIndex = 0) const;
  // A fresh heap copy of a string value, owned by the value and valid until
  // the next GetString of the same value or Clear; else fallback.
  const char* GetString(const char* fallback, const char* key, const char* section,
                        int sectionIndex = 0, int valueIndex = 0);
  // The stored string itself, else fallback.
  const char* GetStringPtr(const char* fallback, const char* key, const char* section,
                           int sectionIndex = 0, int valueIndex = 0) const;
  bool HasValue(const char* key, const char* section, int sectionIndex = 0,
                int valueIndex = 0) const;
  IniKey* FindKey(const char* section, int sectionIndex, const char* key) const;
  // How many occurrences the section has (0 when absent).
  int OccurrenceCount(const char* section) const;
  IniSectionGroup* FindGroup(const char* section) const;

  int GroupCount() const { return sections_.Count(); }
  IniSectionGroup* GroupAt(int i) const { return sections_.At(i); }
  const char* FileName() const { return fileName_; }

  // Copies the next line (up to CR, LF or NUL, cut to size - 1) into buffer
  // and moves *cursor past it and the run of CR and LF after it. 0 at the
  // end of the text. size must be at least 1.
  static int ReadLine(char* buffer, size_t size, const char** cursor);

 private:
  friend class IniParser;

  const char* Intern(const char* name);
  IniSectionGroup* AddGroup(const char* internedName);
  int32_t LookupSymbol(uint32_t hash) const;
  const IniValue* FindValue(const char* key, const char* section, int sectionIndex,
                            int valueIndex) const;

  PtrArray<IniSectionGroup> sections_;
  PtrArray<IniSymbol> symbols_;
  IniSymbolTable symbolTable_ = nullptr;
  PtrArray<char> names_;
  char* fileName_ = nullptr;
  // Not part of the stored data: indexes over names_ and sections_.
  IniIndex nameIndex_;
  IniIndex groupIndex_;
  IniSectionGroup* headless_ = nullptr;  // the group with the null name
};
