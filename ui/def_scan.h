// The line scanner of form definition files (.def): one tag line in, the tag
// and the spans of its attributes out. Pure and allocation-free, so the
// module's reader and the data builder's form checker read every line the
// same way. A span is an offset and a length into the caller's line; the
// scanner never reads past `length`, whatever the line holds.
//
// A tag line: blanks (space, tab), '<', the tag name (ends at a blank or
// '>'; a name that runs to the end of the line makes no tag), then
// attributes separated by blanks up to '>' or the end of the line:
// NAME, NAME=value, NAME = "quoted value". A quoted value runs to the next
// double quote (no escapes), or to the end of the line when it is never
// closed. Everything after '>' is ignored.
#pragma once

#include <cstddef>
#include <cstdint>

// Tag ids; the table compares names without regard to ASCII case.
enum DefTag : int {
  kDefNoTag = 0,       // not a tag line
  kDefPage = 1,
  kDefEmpty = 2,
  kDefButton = 3,
  kDefCheck = 4,
  kDefRuler = 5,
  kDefText = 6,
  kDefSelectLine = 7,
  kDefSelection = 8,
  kDefOption = 9,
  kDefBitmap = 10,
  kDefConst = 11,
  kDefSlider = 12,
  kDefKeyFocus = 13,
  kDefUnknownTag = -1,  // a tag line whose name is not in the table
};

// The longest line the reader keeps whole; longer lines are skipped.
constexpr size_t kDefMaxLine = 2047;

struct DefSpan {
  uint32_t start = 0;
  uint32_t length = 0;
};

struct DefAttrScan {
  DefSpan name;
  DefSpan value;          // empty unless hasValue
  bool hasValue = false;  // false: written without '=', counts as absent
  bool quoted = false;
  bool unclosed = false;  // a quoted value that reached the end of the line
};

// The tag of a line, its name span, and in *next where its attributes begin.
// kDefNoTag for a line that is not a tag line (no '<' first, or a name
// reaching the end of the line); kDefUnknownTag with the name's span for an
// unknown name.
int ScanDefTag(const char* line, size_t length, DefSpan* name, size_t* next);

// The attribute at *pos, moving *pos past it. false at '>' or at the end of
// the line (then *out is left as it was).
bool ScanDefAttr(const char* line, size_t length, size_t* pos, DefAttrScan* out);

// The id of a tag name (kDefUnknownTag when not in the table), and the
// table's spelling of an id (null outside 1..13).
int DefTagByName(const char* name, size_t length);
const char* DefTagName(int tag);

// True when the span equals word without regard to ASCII case.
bool DefSpanIs(const char* line, const DefSpan& span, const char* word);

// A decimal number as the reader reads it: leading blanks skipped, an
// optional sign, then digits up to the first other byte; no digits read 0.
// Saturates at the int32 range.
int32_t ParseDefInt(const char* text, size_t length);

// Form alignment (UiAlign): "JUSTIFIED" or "JUSTIFY" 4, "RIGHT" 3,
// "CENTER" 2, any other word (and null) 1; without regard to case.
int ParseAlign(const char* word);
