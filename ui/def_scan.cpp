/*
 * Splits a form line into spans by moving one index forward, never writing to the line or copying
 * from it. ScanDefTag finds the name and where the attributes begin; the caller then passes that
 * position to ScanDefAttr again and again until it returns false. Both rely on WordEnd for word
 * limits and check the index against the length before reading a byte, so the line needs no
 * terminator.
 */
#include "ui/def_scan.h"

namespace {

struct TagRow {
  const char* name;
  int id;
};

constexpr TagRow kTags[] = {
    {"PAGE", kDefPage},           {"EMPTY", kDefEmpty},         {"BUTTON", kDefButton},
    {"CHECK", kDefCheck},         {"RULER", kDefRuler},         {"TEXT", kDefText},
    {"SELECTLINE", kDefSelectLine}, {"SELECTION", kDefSelection}, {"OPTION", kDefOption},
    {"BITMAP", kDefBitmap},       {"CONST", kDefConst},         {"SLIDER", kDefSlider},
    {"KEYFOCUS", kDefKeyFocus},
};

struct AlignRow {
  const char* word;
  int align;
};

constexpr AlignRow kAligns[] = {{"JUSTIFIED", 4}, {"JUSTIFY", 4}, {"RIGHT", 3}, {"CENTER", 2}};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only and ignores the locale; other bytes must match exactly.
char Fold(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

size_t SkipBlanks(const char* line, size_t length, size_t p) {
  while (p < length && IsBlank(line[p])) ++p;
  return p;
}

// Where a name or an unquoted value ends.
size_t WordEnd(const char* line, size_t length, size_t p, bool stopAtEquals) {
  while (p < length && !IsBlank(line[p]) && line[p] != '>' && !(stopAtEquals && line[p] == '=')) ++p;
  return p;
}

// The text is counted and the word is terminated. Testing for the word's end first stops a longer
// text from reading past it, and the last test rejects a mere beginning, such as "CENT" for
// "CENTER".
bool SameWord(const char* text, size_t length, const char* word) {
  size_t i = 0;
  for (; i < length; ++i) {
    if (word[i] == '\0' || Fold(text[i]) != Fold(word[i])) return false;
  }
  return word[i] == '\0';
}

// The value after '=' (blanks before it skipped); returns where scanning
// goes on.
size_t ScanValue(const char* line, size_t length, size_t p, DefAttrScan* a) {
  a->hasValue = true;
  p = SkipBlanks(line, length, p);
  if (p < length && line[p] == '"') {
    const size_t start = p + 1;
    size_t end = start;
    while (end < length && line[end] != '"') ++end;
    a->quoted = true;
    // The loop stops at the length only when no closing quote was found; otherwise the return
    // value steps over the quote.
    a->unclosed = end >= length;
    a->value = DefSpan{uint32_t(start), uint32_t(end - start)};
    return a->unclosed ? end : end + 1;
  }
  // '=' does not end an unquoted value, so A=B=C gives A the value B=C.
  const size_t end = WordEnd(line, length, p, false);
  a->value = DefSpan{uint32_t(p), uint32_t(end - p)};
  return end;
}

}  // namespace

int DefTagByName(const char* name, size_t length) {
  for (const TagRow& row : kTags) {
    if (SameWord(name, length, row.name)) return row.id;
  }
  return kDefUnknownTag;
}

const char* DefTagName(int tag) {
  for (const TagRow& row : kTags) {
    if (row.id == tag) return row.name;
  }
  return nullptr;
}

bool DefSpanIs(const char* line, const DefSpan& span, const char* word) {
  return SameWord(line + span.start, span.length, word);
}

int ScanDefTag(const char* line, size_t length, DefSpan* name, size_t* next) {
  const size_t open = SkipBlanks(line, length, 0);
  if (open >= length || line[open] != '<') return kDefNoTag;
  const size_t start = open + 1;
  // '=' counts as part of a tag name here: "<PAGE=1>" is looked up as "PAGE=1" and comes back
  // unknown.
  const size_t end = WordEnd(line, length, start, false);
  if (end >= length) return kDefNoTag;
  *name = DefSpan{uint32_t(start), uint32_t(end - start)};
  *next = end;
  return DefTagByName(line + start, end - start);
}

// Each true result moves *pos at least one byte on, so a caller's loop must end. Even a stray "=5"
// does: it gives an empty name with the value 5.
bool ScanDefAttr(const char* line, size_t length, size_t* pos, DefAttrScan* out) {
  size_t p = SkipBlanks(line, length, *pos);
  *pos = p;
  if (p >= length || line[p] == '>') return false;
  DefAttrScan a;
  const size_t nameEnd = WordEnd(line, length, p, true);
  a.name = DefSpan{uint32_t(p), uint32_t(nameEnd - p)};
  p = nameEnd;
  const size_t afterBlanks = SkipBlanks(line, length, p);
  // A name followed by anything but '=' has no value; the next attribute
  // starts after it.
  if (afterBlanks < length && line[afterBlanks] == '=') p = ScanValue(line, length, afterBlanks + 1, &a);
  *pos = p;
  *out = a;
  return true;
}

int32_t ParseDefInt(const char* text, size_t length) {
  size_t p = SkipBlanks(text, length, 0);
  bool negative = false;
  if (p < length && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  int64_t value = 0;
  // One more than INT32_MAX, so that -2147483648 can still be reached. Clamping after each digit
  // keeps the int64 from overflowing, however many digits follow.
  constexpr int64_t kLimit = int64_t(INT32_MAX) + 1;
  for (; p < length && text[p] >= '0' && text[p] <= '9'; ++p) {
    value = value * 10 + (text[p] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) return int32_t(-value);
  return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

int ParseAlign(const char* word) {
  if (word == nullptr) return 1;
  size_t length = 0;
  while (word[length] != '\0') ++length;
  for (const AlignRow& row : kAligns) {
    if (SameWord(word, length, row.word)) return row.align;
  }
  return 1;
}
