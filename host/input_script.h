// Input scripts for the headless launcher: one event a line, delivered as a
// command 3 before the frame it names.
//
//   # comment                     blank lines and '#' comments are skipped
//   at 12 key down 4              launcher key code 4 pressed at frame 12
//   at 14 key up 4
//   at 20 pen down 100,120        pen subtypes: down, move, up
//   at 21 pen move 110,121
//   at 22 pen up 110,121
//   at 30 redraw
//
// Frames count from 0 and must not go backwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct ScriptEvent {
  uint32_t frame;
  uint32_t eventWord;  // HostBlock word 1
  uint32_t point;      // HostBlock word 2
};

struct ScriptResult {
  std::vector<ScriptEvent> events;
  std::string error;  // "name:line: what was expected", empty when parsed
};

// Far more events than any run needs; a larger file is refused unread.
constexpr uint64_t kMaxScriptBytes = 16u << 20;

ScriptResult ParseInputScript(const std::string& text, const std::string& name);
// A script that is not a regular file of at most kMaxScriptBytes gives the
// error "input script PATH <why>".
ScriptResult LoadInputScript(const std::string& path);

}  // namespace host
