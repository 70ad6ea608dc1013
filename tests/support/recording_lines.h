// What a recorded session may hold: the recorder's heading, then events and
// the clock, nothing else (no path of the machine, nothing read from the save
// folder). The recorder's tests and the window's session tests check every
// line of a recording with it.
#pragma once

#include <regex>
#include <sstream>
#include <string>

namespace datatest {

inline bool IsRecordingLine(const std::string& line) {
  static const std::regex kLines[] = {
      std::regex(R"(# A Varnolt session: events and the clock the game saw\. Replay it with)"),
      std::regex(R"(#   varnolt-run ((--[a-z]+ [A-Za-z0-9]+|--rotated) )*--script FILE      or      )"
                 R"(varnolt ((--[a-z]+ [A-Za-z0-9]+|--rotated) )*--replay FILE)"),
      std::regex(R"(# from the saves the session started with \(none, for a fresh save folder\)\.)"),
      std::regex(R"(# frame \d+: event 0x[0-9A-F]+ has no script line)"),
      std::regex(R"(start \d+)"),
      std::regex(R"(ticks( \d+)+)"),
      std::regex(R"(at \d+ clock( \d+)+)"),
      std::regex(R"(at \d+ (end|redraw) clock \d+)"),
      std::regex(R"(at \d+ key (down|up) (up|down|left|right|select|action|inventory|map|menu|\d+) clock \d+)"),
      std::regex(R"(at \d+ pen (down|move|up) \d+,\d+ clock \d+)"),
  };
  for (const std::regex& kind : kLines) {
    if (std::regex_match(line, kind)) return true;
  }
  return false;
}

// The first line of a recording that is not events or clock; empty when
// every line is.
inline std::string FirstStrangeLine(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!IsRecordingLine(line)) return line.empty() ? "(an empty line)" : line;
  }
  return "";
}

}  // namespace datatest
