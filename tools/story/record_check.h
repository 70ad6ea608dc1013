// The writers' refusals: a writer writes nothing the reader would misread
// or lose, and says why instead. A Check collects the first problem found
// in a record, in the words of its fields ("topic 2: action 1 (code 528):
// a text where the code takes none"), so the data builder can point at the
// source line that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace story {

// A text the reader takes back whole: under 65535 characters.
bool TextFits(const std::string& text);
bool TextFits(const std::optional<std::string>& text);

class Check {
 public:
  // Notes why, unless a problem is noted already.
  void Fail(const std::string& why);
  // A text of 65535 characters or more.
  void Text(const char* field, const std::string& text);
  void Text(const char* field, const std::optional<std::string>& text);
  // More entries than a u16 count can announce.
  void Count(const char* field, size_t n);
  // A value that does not fit the byte it is written as.
  void Byte(const char* field, int32_t value);
  // The problem of a part (none when empty), with where it is in front.
  void Part(const std::string& where, const std::string& problem);

  bool Ok() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

 private:
  std::string problem_;
};

// "0x1a2b": how the refusals name UIDs.
std::string Hex(uint32_t uid);

}  // namespace story
