#include "engine/ini_parser.h"

#include <cstring>

#include "engine/fixed_math.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"

// Design: one pass over the text, line by line. A key line goes to the first
// occurrence of its section whose key has no value at position 0; finding
// it scans the occurrences from a remembered lower bound (that first free
// occurrence only ever moves up), so files of many repeated keys stay
// linear. Numbers saturate at 32 bits as the C library's conversions do on
// a 32-bit machine; a number with no digits reads as 0.

namespace {

constexpr size_t kLineSize = IniFile::kLineBufferSize;
constexpr size_t kTextSize = IniFile::kTextBufferSize;
constexpr int kHintSlots = 256;
static_assert(kLineSize <= 65536, "a line's value positions must fit the 16-bit index");

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits from p, saturating; 0 when there are none.
uint32_t HexValue(const char* p) {
  uint64_t v = 0;
  for (int d; (d = HexDigit(*p)) >= 0; ++p) {
    v = v * 16 + uint64_t(d);
    if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
  }
  return uint32_t(v);
}

// Like "%d" on text of '-' and digits: one optional '-', then digits.
int32_t DecimalValue(const char* p, const char* end) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  int64_t v = 0;
  for (; p < end && IsDigit(*p); ++p) {
    v = v * 10 + (*p - '0');
    if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return int32_t(v);
}

template <class Pred>
const char* SpanOf(const char* p, Pred in) {
  while (*p != '\0' && in(*p)) ++p;
  return p;
}

}  // namespace

IniParser::IniParser(IniFile& file)
    : file_(file),
      line_(static_cast<char*>(MemAlloc(kLineSize))),
      text_(static_cast<char*>(MemAlloc(kTextSize))),
      join_(static_cast<char*>(MemAlloc(kTextSize))),
      hints_(static_cast<Hint*>(MemCalloc(kHintSlots, sizeof(Hint)))) {}

IniParser::~IniParser() {
  MemFree(line_);
  MemFree(text_);
  MemFree(join_);
  MemFree(hints_);
}

void IniParser::Run(const char* text) {
  cursor_ = text;
  sectionName_ = nullptr;
  group_ = file_.FindGroup(nullptr);
  while (IniFile::ReadLine(line_, kLineSize, &cursor_)) {
    const char first = line_[0];
    if (first == ';') continue;
    if (first == '[') {
      SetSection(line_ + 1);
      continue;
    }
    char* equals = strchr(line_, '=');
    if (equals != nullptr) ParseKeyLine(equals);
  }
}

void IniParser::SetSection(char* rest) {
  char* close = strchr(rest, ']');
  if (close != nullptr) *close = '\0';
  sectionName_ = rest[0] == '\0' ? nullptr : file_.Intern(rest);
  group_ = file_.FindGroup(sectionName_);
}

IniParser::Hint& IniParser::HintFor(const char* keyName) {
  const uintptr_t mix = reinterpret_cast<uintptr_t>(group_) ^ reinterpret_cast<uintptr_t>(keyName);
  return hints_[(mix ^ (mix >> 9) ^ (mix >> 17)) % kHintSlots];
}

int IniParser::FindOccurrence(const char* keyName, uint32_t keyHash) {
  if (group_ == nullptr) return 0;
  const Hint& hint = HintFor(keyName);
  int n = (hint.group == group_ && hint.keyName == keyName) ? hint.occurrence : 0;
  for (; n < group_->OccurrenceCount(); ++n) {
    const IniKey* k = group_->Occurrence(n)->FindKey(keyName, keyHash);
    if (k == nullptr || k->ValueAt(0) == nullptr) break;
  }
  return n;
}

IniKey* IniParser::EnsureKey(Target& t) {
  if (t.key != nullptr) return t.key;
  if (group_ == nullptr) group_ = file_.AddGroup(sectionName_);
  IniSection* section = group_->Occurrence(t.occurrence);
  if (section == nullptr) section = group_->AddOccurrence();  // t.occurrence == count
  t.key = section->FindKey(t.keyName, t.keyHash);
  if (t.key == nullptr) t.key = section->AddKey(t.keyName, t.keyHash);
  return t.key;
}

void IniParser::Store(Target& t, int position, const Parsed& value) {
  IniKey* key = EnsureKey(t);
  if (key->ValueAt(position) != nullptr) {
    MemFree(value.text);  // the first value at a position stays
    return;
  }
  key->AddValue(position, value.type, value.number, value.text);
}

void IniParser::ParseKeyLine(char* equals) {
  char* end = equals;
  while (end > line_ && IsBlank(end[-1])) --end;
  *end = '\0';
  Target t{file_.Intern(line_), 0, 0, nullptr};
  t.keyHash = IniFoldedHash(t.keyName);
  t.occurrence = FindOccurrence(t.keyName, t.keyHash);
  target_ = &t;

  const char* p = equals + 1;
  for (int position = 0;; ++position) {
    while (IsBlank(*p)) ++p;
    Parsed value{0, 0, nullptr};
    p = (this->*ReaderFor(p))(p, &value);
    if (value.type != 0) Store(t, position, value);
    if (p == nullptr) break;
    p = strchr(p, ',');
    if (p == nullptr) break;
    ++p;
  }
  target_ = nullptr;
  if (group_ != nullptr) {
    Hint& hint = HintFor(t.keyName);
    hint = Hint{group_, t.keyName, t.occurrence};
  }
}

IniParser::Reader IniParser::ReaderFor(const char* p) {
  const char c = p[0];
  if (c == '0' && p[1] == 'x') return &IniParser::ReadHex;
  if (IsDigit(c) || c == '-') return &IniParser::ReadDecimal;
  if (IsLetter(c)) return &IniParser::ReadSymbols;
  switch (c) {
    case '#': return &IniParser::ReadColour;
    case '\'': return &IniParser::ReadCharCode;
    case '_': return &IniParser::ReadFixed;
    case '"': return &IniParser::ReadQuoted;
    case '{': return &IniParser::ReadBlock;
    case ';': return &IniParser::ReadComment;
    default: return &IniParser::ReadNothing;
  }
}

// "0x" and the text of [0-9xa-fA-F] read as hex; the digits may repeat the
// "0x" prefix once, as "%x" allows.
const char* IniParser::ReadHex(const char* p, Parsed* out) {
  const char* end = SpanOf(p, [](char c) { return HexDigit(c) >= 0 || c == 'x'; });
  const char* digits = p + 2;
  if (digits[0] == '0' && digits[1] == 'x' && HexDigit(digits[2]) >= 0) digits += 2;
  *out = Parsed{kIniInteger, HexValue(digits), nullptr};
  return end;
}

// '#' and the text of [0-9#a-fA-F] read as hex: #F81F is 0xF81F.
const char* IniParser::ReadColour(const char* p, Parsed* out) {
  const char* end = SpanOf(p, [](char c) { return HexDigit(c) >= 0 || c == '#'; });
  *out = Parsed{kIniInteger, HexValue(p + 1), nullptr};
  return end;
}

const char* IniParser::ReadDecimal(const char* p, Parsed* out) {
  const char* end = SpanOf(p, [](char c) { return IsDigit(c) || c == '-'; });
  *out = Parsed{kIniInteger, uint32_t(DecimalValue(p, end)), nullptr};
  return end;
}

// 'A' is 65. The value spans three characters, but never past the line.
const char* IniParser::ReadCharCode(const char* p, Parsed* out) {
  *out = Parsed{kIniInteger, uint8_t(p[1]), nullptr};
  const char* end = p + 1;
  for (int i = 0; i < 2 && *end != '\0'; ++i) ++end;
  return end;
}

const char* IniParser::ReadFixed(const char* p, Parsed* out) {
  const char* start = p + 1;
  const char* end = SpanOf(start, [](char c) { return IsDigit(c) || c == '-' || c == '.' || c == '_'; });
  *out = Parsed{kIniFixed, uint32_t(ParseFixedN(start, size_t(end - start))), nullptr};
  return end;
}

// Up to the next double quote or the line's end. Backslash-n is a line feed
// and a doubled backslash one backslash; any other backslash stays.
const char* IniParser::ReadQuoted(const char* p, Parsed* out) {
  const char* q = p + 1;
  size_t n = 0;
  while (*q != '\0' && *q != '"') {
    char c = *q++;
    if (c == '\\' && (*q == 'n' || *q == '\\')) c = *q++ == 'n' ? '\n' : '\\';
    if (n < kTextSize - 1) text_[n++] = c;
  }
  text_[n] = '\0';
  if (*q == '"') ++q;
  *out = Parsed{kIniString, 0, DupString(text_)};
  return q;
}

// '{': the quoted starts of the following lines, joined, up to a line that
// begins with '}'; the scan goes on after the '}'. Unclosed: nothing.
const char* IniParser::ReadBlock(const char*, Parsed* out) {
  size_t n = 0;
  while (IniFile::ReadLine(line_, kLineSize, &cursor_)) {
    if (line_[0] == '}') {
      join_[n] = '\0';
      *out = Parsed{kIniString, 0, DupString(join_)};
      return line_ + 1;
    }
    if (line_[0] != '"') continue;
    const char* start = line_ + 1;
    const char* close = strchr(start, '"');
    size_t length = close != nullptr ? size_t(close - start) : strlen(start);
    if (length > kTextSize - 1 - n) length = kTextSize - 1 - n;
    memcpy(join_ + n, start, length);
    n += length;
  }
  return nullptr;
}

// Names separated by blanks, tabs or '|', ORed; unknown names count 0.
const char* IniParser::ReadSymbols(const char* p, Parsed* out) {
  uint32_t bits = 0;
  for (;;) {
    const char* start = p;
    p = SpanOf(p, IsNameChar);
    bits |= uint32_t(file_.LookupSymbol(IniSymbolHash(start, size_t(p - start))));
    while (IsBlank(*p) || *p == '|') ++p;
    if (!IsNameChar(*p)) break;
  }
  *out = Parsed{kIniInteger, bits, nullptr};
  return p;
}

// The rest of the line is a comment; the key exists, with no value here.
const char* IniParser::ReadComment(const char*, Parsed*) {
  EnsureKey(*target_);
  return nullptr;
}

// Anything else, and the end of the line, read as 0.
const char* IniParser::ReadNothing(const char* p, Parsed* out) {
  *out = Parsed{kIniInteger, 0, nullptr};
  return p;
}
