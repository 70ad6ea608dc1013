/*
 * Reads script text into a ScriptResult one line at a time. ParseInputScript cuts comments, skips
 * blank lines and hands the rest to a single Parser, which splits each line into Words and picks a
 * handler by the first one. The Parser carries the last frame, the latest clock value and the
 * target of a ticks line from line to line, so the order rules hold across the whole script.
 * Handlers report failure as a non-empty string, and the first one ends the parse with nothing but
 * the error kept.
 */
#include "host/input_script.h"

#include <sstream>

#include "engine/launcher_abi.h"
#include "host/regular_file.h"

namespace host {

namespace {

constexpr uint32_t kMaxFrame = 0x7FFFFFFF;
constexpr uint32_t kMaxClock = 0xFFFFFFFF;
constexpr size_t kFrameSteps = 7;

// Whole decimal numbers only: no sign, no blanks, no trailing text.
bool ParseDecimal(const std::string& text, uint32_t max, uint32_t* out) {
  // Ten digits are enough for the largest 32-bit value, 4294967295, and keep stoull well inside
  // its range so it cannot throw. 4294967296 also has ten digits and is turned down by the
  // comparison with max. Leading zeros count towards the ten.
  if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  const unsigned long long v = std::stoull(text);
  if (v > max) return false;
  *out = uint32_t(v);
  return true;
}

// The words of one line, taken from the front.
class Words {
 public:
  explicit Words(const std::string& line) {
    std::istringstream in(line);
    for (std::string w; in >> w;) words_.push_back(w);
  }
  bool Done() const { return next_ == words_.size(); }
  // Past the end this refers to the static empty string, so callers can compare or look up the
  // word without asking Done first.
  const std::string& Peek() const { return Done() ? kNone : words_[next_]; }
  std::string Take() { return Done() ? std::string() : words_[next_++]; }
  // A word that does not parse stays in place, so the caller can still try it as something else,
  // as ParseKey does with key names.
  bool Number(uint32_t max, uint32_t* out) {
    if (Done() || !ParseDecimal(words_[next_], max, out)) return false;
    ++next_;
    return true;
  }

 private:
  static inline const std::string kNone;
  std::vector<std::string> words_;
  size_t next_ = 0;
};

std::string ParseKey(Words& in, const KeyLayout& keys, ScriptEvent* e) {
  const std::string dir = in.Take();
  if (dir != "down" && dir != "up") return "expected 'down' or 'up' after 'key'";
  uint32_t code = 0;
  // A number wins over a name. A missing word, an unknown name and a number above the mask all end
  // in the name lookup, where code 0 means no such key; a plain 0 is accepted as a number.
  if (!in.Number(kEventKeyCodeMask, &code)) {
    code = KeyCodeForName(in.Peek(), keys);
    if (code == 0) return "expected a key code 0..32767 or a key name";
    in.Take();
  }
  e->eventWord = kEventKey | code | (dir == "down" ? uint32_t(kEventKeyPressed) : 0u);
  return "";
}

// "x,y"; older scripts may also write "x , y".
bool ReadPoint(Words& in, uint32_t* x, uint32_t* y) {
  std::string point;
  // Joins up to three words and stops once something follows the comma: "100,120" takes one word,
  // "100, 120" two and "100 , 120" three. Stopping early leaves a following "clock" for
  // OptionalClock.
  for (int words = 0; words < 3 && !in.Done(); ++words) {
    point += in.Take();
    const size_t comma = point.find(',');
    if (comma != std::string::npos && comma + 1 < point.size()) break;
  }
  const size_t comma = point.find(',');
  return comma != std::string::npos && ParseDecimal(point.substr(0, comma), 0xFFFF, x) &&
         ParseDecimal(point.substr(comma + 1), 0xFFFF, y);
}

std::string ParsePen(Words& in, ScriptEvent* e) {
  const std::string kind = in.Take();
  uint32_t subtype = 0;
  if (kind == "down") subtype = kPenSubtypeDown;
  else if (kind == "move") subtype = kPenSubtypeMove;
  else if (kind == "up") subtype = kPenSubtypeUp;
  else return "expected 'down', 'move' or 'up' after 'pen'";
  uint32_t x = 0, y = 0;
  if (!ReadPoint(in, &x, &y)) return "expected a pen point x,y";
  e->eventWord = kEventPen | subtype;
  // x fills the low half and y the high half, which is why ReadPoint limits both to 0xFFFF:
  // 100,120 becomes 0x00780064.
  e->point = x | y << 16;
  return "";
}

// Where a 'ticks' line puts its values: the command of the line above.
enum class ReadsGo { kNowhere, kStart, kEvent, kFrame, kEnd };

class Parser {
 public:
  explicit Parser(const KeyLayout& keys) : keys_(keys) {}
  std::string Line(const std::string& text);
  ScriptResult& result() { return result_; }

 private:
  std::string Start(Words& in);
  std::string Ticks(Words& in);
  std::string At(Words& in);
  std::string Event(Words& in, const std::string& what, ScriptEvent* e);
  std::string FrameClockLine(Words& in, uint32_t frame);
  std::string End(Words& in, ScriptEvent* e);
  std::string OptionalClock(Words& in, ScriptEvent* e);
  std::string Clock(Words& in, uint32_t* ms);
  std::string Read(Words& in, uint32_t* ms);
  std::vector<uint32_t>* Reads();
  void ReadsGoTo(ReadsGo where, uint32_t fromMs);

  const KeyLayout& keys_;
  ScriptResult result_;
  bool seenLine_ = false;
  uint32_t lastFrame_ = 0;
  uint32_t lastMs_ = 0;    // the latest clock value: no command starts before it
  uint32_t readsFrom_ = 0;  // the reads of the command above start here
  ReadsGo reads_ = ReadsGo::kNowhere;
};

// A frame's reads come between its steps, so they may lie before its later
// steps' clock; they start at its first.
void Parser::ReadsGoTo(ReadsGo where, uint32_t fromMs) {
  reads_ = where;
  readsFrom_ = fromMs;
}

std::string Parser::Line(const std::string& text) {
  Words in(text);
  const std::string first = in.Take();
  const ReadsGo before = reads_;
  std::string error;
  if (first == "start") error = Start(in);
  else if (first == "ticks") error = Ticks(in);
  else if (first == "at") error = At(in);
  else return "expected 'at FRAME ...'";
  // Handlers take only the words they understand, so leftovers are caught here once for all kinds
  // of line.
  if (error.empty() && !in.Done()) error = "unexpected '" + in.Take() + "' at the end of the line";
  if (first == "ticks") reads_ = before;
  // Set after the handler has run, so Start still sees whether a line came before it. Blank and
  // comment lines never get here and may stand above 'start'.
  seenLine_ = true;
  return error;
}

std::string Parser::Start(Words& in) {
  if (seenLine_) return "'start' must be the first line";
  if (!in.Number(kMaxClock, &result_.startMs)) return "expected a clock in ms after 'start'";
  result_.clocked = true;
  lastMs_ = result_.startMs;
  ReadsGoTo(ReadsGo::kStart, lastMs_);
  return "";
}

// Several ticks lines in a row add to the same command's list, since neither the target nor the
// reached read time is reset between them. A bare 'ticks' is an error, because the loop asks for a
// number before it looks for the end of the line.
std::string Parser::Ticks(Words& in) {
  if (!result_.clocked) return "clock values need a 'start' line at the top";
  std::vector<uint32_t>* reads = Reads();
  if (reads == nullptr) return "'ticks' must follow the line of a command";
  do {
    uint32_t ms = 0;
    const std::string error = Read(in, &ms);
    if (!error.empty()) return error;
    reads->push_back(ms);
  } while (!in.Done());
  return "";
}

// The list is looked up afresh for each ticks line, because a pointer kept from the line above
// could dangle when the vectors grow. back() has an element here: kEvent and kFrame are set only
// together with a push_back.
std::vector<uint32_t>* Parser::Reads() {
  switch (reads_) {
    case ReadsGo::kStart: return &result_.startReads;
    case ReadsGo::kEvent: return &result_.events.back().reads;
    case ReadsGo::kFrame: return &result_.frameClocks.back().reads;
    case ReadsGo::kEnd: return &result_.end.reads;
    case ReadsGo::kNowhere: return nullptr;
  }
  return nullptr;
}

std::string Parser::At(Words& in) {
  uint32_t frame = 0;
  if (!in.Number(kMaxFrame, &frame)) return "expected a frame number after 'at'";
  // An equal frame is fine, so one frame can have several events.
  if (frame < lastFrame_) return "frames must not go backwards";
  if (result_.ends) return "nothing but its ticks may follow 'end'";
  lastFrame_ = frame;
  const std::string what = in.Take();
  // Looking at the last clock line is enough, since frames never go down.
  const bool clockedFrame = !result_.frameClocks.empty() && result_.frameClocks.back().frame == frame;
  if (what == "clock") return FrameClockLine(in, frame);
  if (what == "end") return End(in, &result_.end);
  if (what != "key" && what != "pen" && what != "redraw") {
    return "expected 'key', 'pen', 'redraw', 'clock' or 'end'";
  }
  if (clockedFrame) return "an event of frame " + std::to_string(frame) + " after its clock line";
  ScriptEvent e;
  e.frame = frame;
  const std::string error = Event(in, what, &e);
  if (!error.empty()) return error;
  // Comes after Event, which may have moved lastMs_. An event without a clock of its own lets its
  // reads start at the latest clock value.
  ReadsGoTo(ReadsGo::kEvent, e.clocked ? e.clockMs : lastMs_);
  result_.events.push_back(std::move(e));
  return "";
}

std::string Parser::Event(Words& in, const std::string& what, ScriptEvent* e) {
  std::string error;
  if (what == "key") error = ParseKey(in, keys_, e);
  else if (what == "pen") error = ParsePen(in, e);
  else e->eventWord = kEventRedraw;
  return error.empty() ? OptionalClock(in, e) : error;
}

std::string Parser::FrameClockLine(Words& in, uint32_t frame) {
  if (!result_.clocked) return "clock values need a 'start' line at the top";
  if (!result_.frameClocks.empty() && result_.frameClocks.back().frame == frame) {
    return "frame " + std::to_string(frame) + " has a second clock line";
  }
  FrameClock f;
  f.frame = frame;
  while (!in.Done()) {
    if (f.stepsMs.size() == kFrameSteps) return "a frame has 7 steps: at most 7 clock values";
    uint32_t ms = 0;
    const std::string error = Clock(in, &ms);
    if (!error.empty()) return error;
    f.stepsMs.push_back(ms);
  }
  if (f.stepsMs.empty()) return "expected the clock of the frame's steps after 'clock'";
  // The first step's clock must be taken before the move below, which empties f's list.
  ReadsGoTo(ReadsGo::kFrame, f.stepsMs.front());
  result_.frameClocks.push_back(std::move(f));
  return "";
}

// Writes straight into the result's end. Once ends is set, At refuses further lines, while ticks
// can still add to the end's reads.
std::string Parser::End(Words& in, ScriptEvent* e) {
  e->frame = lastFrame_;
  const std::string error = OptionalClock(in, e);
  if (!error.empty()) return error;
  result_.ends = true;
  ReadsGoTo(ReadsGo::kEnd, e->clocked ? e->clockMs : lastMs_);
  return "";
}

// Any word other than "clock" is left alone, and Line then reports it as unexpected. Without a
// clock the event keeps clocked false, even in a clocked script.
std::string Parser::OptionalClock(Words& in, ScriptEvent* e) {
  if (in.Peek() != "clock") return "";
  in.Take();
  if (!result_.clocked) return "clock values need a 'start' line at the top";
  e->clocked = true;
  return Clock(in, &e->clockMs);
}

// Equal values pass, so commands may share a millisecond.
std::string Parser::Clock(Words& in, uint32_t* ms) {
  if (!in.Number(kMaxClock, ms)) return "expected a clock in ms";
  if (*ms < lastMs_) {
    return "the clock must not go backwards (it stood at " + std::to_string(lastMs_) + " ms)";
  }
  lastMs_ = *ms;
  return "";
}

// Checks against the command's own reads, not lastMs_. After "clock 100 105", "ticks 102 107" is
// good: 102 lies between the steps and leaves lastMs_ at 105, then 107 raises it, so the next
// command cannot start before 107.
std::string Parser::Read(Words& in, uint32_t* ms) {
  if (!in.Number(kMaxClock, ms)) return "expected a clock in ms";
  if (*ms < readsFrom_) {
    return "the clock must not go backwards (it stood at " + std::to_string(readsFrom_) + " ms)";
  }
  readsFrom_ = *ms;
  if (*ms > lastMs_) lastMs_ = *ms;
  return "";
}

}  // namespace

ScriptResult ParseInputScript(const std::string& text, const std::string& name,
                              const KeyLayout& keys) {
  Parser parser(keys);
  std::istringstream lines(text);
  std::string line;
  // Skipped lines are counted too, so the number in an error matches the file.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string error;
    // Measured before the comment is cut, so an overlong comment is an error as well; the
    // blank-line test below lets that error through.
    if (line.size() > kMaxScriptLine) error = "a line is at most 1024 characters";
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    if (error.empty() && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (error.empty()) error = parser.Line(line);
    if (!error.empty()) {
      ScriptResult failed;
      failed.error = name + ":" + std::to_string(number) + ": " + error;
      return failed;
    }
  }
  return std::move(parser.result());
}

ScriptResult LoadInputScript(const std::string& path, const KeyLayout& keys) {
  std::vector<uint8_t> bytes;
  std::string problem;
  // The size limit goes to the reader, and its problem text completes the error message.
  if (!ReadRegularFile(path, kMaxScriptBytes, &bytes, &problem)) {
    ScriptResult failed;
    failed.error = "input script " + path + " " + problem;
    return failed;
  }
  return ParseInputScript(std::string(bytes.begin(), bytes.end()), path, keys);
}

}  // namespace host
