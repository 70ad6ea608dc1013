// The combat log's pure parts: the fixed-size texts of the two log lines
// and their messages, and which controls an event writes and colours.
// Every text is cut to its size; names and item texts are copied into a
// message, never used as its format.
#pragma once

#include <cstddef>
#include <cstdint>

// A message of the log: at most 103 characters.
struct CombatMessage {
  static constexpr size_t kChars = 103;
  char text[kChars + 1] = {};
};

// printf into the message, cut to its size.
void FormatMessage(CombatMessage* m, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A copy of text, cut; null is "".
void CopyMessage(CombatMessage* m, const char* text);

// dst (size bytes) becomes a + b, cut to size - 1 characters.
void JoinCut(char* dst, size_t size, const char* a, const char* b);

// Colours of the log's TEXT controls, in the font's colour form.
constexpr uint32_t kLogWhite = 0xFFFFFF;
constexpr uint32_t kLogRed = 255;

// What an event does to the form besides its message.
struct CombatLogRow {
  int32_t event;
  const char* coloured[2];  // the controls that get colour, null for none
  uint32_t colour;
  const char* lines[2];     // the controls of log lines 1 and 2
  int32_t appends;          // 1: the message is added to "status1"
};

// The row of an event, null for one the log does not know.
const CombatLogRow* CombatLogRowOf(int32_t event);

// The name of a potion's statistic by its bonus kind ("HTH" ... "RES"),
// "?" outside 0..5.
const char* CombatStatName(int32_t bonusKind);
