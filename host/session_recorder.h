// Writes a session as a clocked input script (host/input_script.h) that
// varnolt-run --script replays exactly: the clock of commands 0 and 1, every
// event with the frame it was delivered before and its clock, the clock of
// each frame's steps, the tick reads inside every command, and the end.
// Events and clock only: no path of the machine, nothing of the save folder.
// The launcher tells it of each command before sending it and of each tick
// read as it answers it; a line is written once its command's reads are
// known (at the next command, or Flush). Owns nothing; the stream is the
// caller's.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/key_names.h"

namespace host {

class SessionRecorder {
 public:
  // `replayFlags`: the display flags the replay needs, for the heading.
  SessionRecorder(std::FILE* out, const KeyLayout& keys, const std::string& replayFlags);

  void Start(uint32_t ms);  // commands 0 and 1
  void Event(uint32_t frame, uint32_t word1, uint32_t word2, uint32_t ms);
  void Step(uint32_t frame, uint32_t ms);
  void End(uint32_t frame, uint32_t ms);  // command 4
  void Read(uint32_t ms);                 // inside the command told last
  // Writes what is pending and flushes the stream (after the end, or when
  // the program stops inside a command).
  void Flush();

 private:
  void Finish();
  void Begin(const std::string& line);
  void WriteReads();

  std::FILE* out_;
  KeyLayout keys_;
  std::string line_;  // the pending command's line, empty when none
  bool steps_ = false;
  uint32_t stepsFrame_ = 0;
  std::vector<uint32_t> stepsMs_;
  std::vector<uint32_t> reads_;
};

// The script words of an event word and point ("key down up", "pen move
// 3,4", "redraw"); empty for a word no script line can carry.
std::string EventText(uint32_t word1, uint32_t word2, const KeyLayout& keys);

}  // namespace host
