// The line parser behind IniFile::Parse. One parser lives for one Parse
// call and owns the working buffers (a 16384-byte line, two 8192-byte
// texts); every copy into them is cut to fit. Values are read by their
// first character; the store is filled through IniFile's private members.
#pragma once

#include <cstddef>
#include <cstdint>

class IniFile;
class IniKey;
class IniSectionGroup;

class IniParser {
 public:
  explicit IniParser(IniFile& file);
  IniParser(const IniParser&) = delete;
  IniParser& operator=(const IniParser&) = delete;
  ~IniParser();

  void Run(const char* text);

  // A value read from a line; type 0 means nothing to store.
  struct Parsed {
    uint8_t type;
    uint32_t number;
    char* text;  // heap string for strings, handed to the store
  };
  // Reads one value starting at p; returns where the scan for the next ','
  // begins, or null when the line ends here.
  using Reader = const char* (IniParser::*)(const char* p, Parsed* out);

 private:
  // Where the values of one key line go, created when the first is stored.
  struct Target {
    const char* keyName;  // interned
    uint32_t keyHash;     // folded
    int occurrence;
    IniKey* key;
  };
  struct Hint {
    const IniSectionGroup* group;
    const char* keyName;
    int occurrence;
  };

  void SetSection(char* rest);
  void ParseKeyLine(char* equals);
  int FindOccurrence(const char* keyName, uint32_t keyHash);
  Hint& HintFor(const char* keyName);
  IniKey* EnsureKey(Target& t);
  void Store(Target& t, int position, const Parsed& value);

  const char* ReadHex(const char* p, Parsed* out);
  const char* ReadColour(const char* p, Parsed* out);
  const char* ReadDecimal(const char* p, Parsed* out);
  const char* ReadCharCode(const char* p, Parsed* out);
  const char* ReadFixed(const char* p, Parsed* out);
  const char* ReadQuoted(const char* p, Parsed* out);
  const char* ReadBlock(const char* p, Parsed* out);
  const char* ReadSymbols(const char* p, Parsed* out);
  const char* ReadComment(const char* p, Parsed* out);
  const char* ReadNothing(const char* p, Parsed* out);
  static Reader ReaderFor(const char* p);

  IniFile& file_;
  char* line_;
  char* text_;
  char* join_;
  Hint* hints_;
  const char* cursor_ = nullptr;
  const char* sectionName_ = nullptr;   // interned, or null for none
  IniSectionGroup* group_ = nullptr;    // its group, once it exists
  Target* target_ = nullptr;            // the key line being read
};
