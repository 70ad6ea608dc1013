#include "host/input_script.h"

#include <sstream>

#include "engine/launcher_abi.h"
#include "host/regular_file.h"

namespace host {

namespace {

struct Line {
  std::istringstream words;
  std::string error;
};

bool ReadNumber(std::istream& in, uint32_t max, uint32_t* out) {
  long long v = -1;
  if (!(in >> v) || v < 0 || v > max) return false;
  *out = uint32_t(v);
  return true;
}

std::string ParseKey(std::istream& in, ScriptEvent* e) {
  std::string dir;
  uint32_t code = 0;
  in >> dir;
  if (dir != "down" && dir != "up") return "expected 'down' or 'up' after 'key'";
  if (!ReadNumber(in, kEventKeyCodeMask, &code)) return "expected a key code 0..32767";
  e->eventWord = kEventKey | code | (dir == "down" ? uint32_t(kEventKeyPressed) : 0u);
  return "";
}

std::string ParsePen(std::istream& in, ScriptEvent* e) {
  std::string kind;
  in >> kind;
  uint32_t subtype = 0;
  if (kind == "down") subtype = kPenSubtypeDown;
  else if (kind == "move") subtype = kPenSubtypeMove;
  else if (kind == "up") subtype = kPenSubtypeUp;
  else return "expected 'down', 'move' or 'up' after 'pen'";
  uint32_t x = 0, y = 0;
  char comma = 0;
  if (!ReadNumber(in, 0xFFFF, &x) || !(in >> comma) || comma != ',' || !ReadNumber(in, 0xFFFF, &y)) {
    return "expected a pen point x,y";
  }
  e->eventWord = kEventPen | subtype;
  e->point = x | y << 16;
  return "";
}

std::string ParseLine(const std::string& text, uint32_t lastFrame, ScriptEvent* e) {
  std::istringstream in(text);
  std::string at, what, rest;
  in >> at;
  if (at != "at") return "expected 'at FRAME ...'";
  if (!ReadNumber(in, 0x7FFFFFFF, &e->frame)) return "expected a frame number after 'at'";
  if (e->frame < lastFrame) return "frames must not go backwards";
  in >> what;
  std::string error;
  if (what == "key") error = ParseKey(in, e);
  else if (what == "pen") error = ParsePen(in, e);
  else if (what == "redraw") e->eventWord = kEventRedraw;
  else return "expected 'key', 'pen' or 'redraw'";
  if (error.empty() && (in >> rest)) error = "unexpected '" + rest + "' at the end of the line";
  return error;
}

}  // namespace

ScriptResult ParseInputScript(const std::string& text, const std::string& name) {
  ScriptResult result;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    ScriptEvent e{0, 0, 0};
    const uint32_t last = result.events.empty() ? 0 : result.events.back().frame;
    const std::string error = ParseLine(line, last, &e);
    if (!error.empty()) {
      result.events.clear();
      result.error = name + ":" + std::to_string(number) + ": " + error;
      return result;
    }
    result.events.push_back(e);
  }
  return result;
}

ScriptResult LoadInputScript(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!ReadRegularFile(path, kMaxScriptBytes, &bytes, &problem)) {
    return ScriptResult{{}, "input script " + path + " " + problem};
  }
  return ParseInputScript(std::string(bytes.begin(), bytes.end()), path);
}

}  // namespace host
