/*
 * Builds the refusal messages and keeps just the first: Fail ignores later ones, so the order of
 * calls in a checker decides what is reported. A nested record is checked by its own Check, whose
 * problem Part passes up with the place in front.
 */
#include "tools/story/record_check.h"

#include <cstdio>

#include "game/record_codec.h"
#include "tools/story/record_bytes.h"

namespace story {

bool TextFits(const std::string& text) { return text.size() <= kRecordTextMaxChars; }
// An absent text fits.
bool TextFits(const std::optional<std::string>& text) { return !text || TextFits(*text); }

void Check::Fail(const std::string& why) {
  if (problem_.empty()) problem_ = why;
}

void Check::Text(const char* field, const std::string& text) {
  if (!TextFits(text)) Fail(std::string(field) + ": a text of " + std::to_string(text.size()) + " characters (65535 or more)");
}

void Check::Text(const char* field, const std::optional<std::string>& text) {
  if (text) Text(field, *text);
}

void Check::Count(const char* field, size_t n) {
  // Exactly 65535 entries still pass.
  if (n > kMaxCount) Fail(std::string(field) + ": " + std::to_string(n) + " of them (a count holds 65535)");
}

void Check::Byte(const char* field, int32_t value) {
  if (value < 0 || value > 255) Fail(std::string(field) + ": " + std::to_string(value) + " does not fit its byte");
}

void Check::Part(const std::string& where, const std::string& problem) {
  if (!problem.empty()) Fail(where + ": " + problem);
}

std::string Hex(uint32_t uid) {
  char text[16];
  // The longest result, "0xffffffff", needs 11 bytes with its terminator.
  snprintf(text, sizeof text, "0x%x", unsigned(uid));
  return text;
}

}  // namespace story
