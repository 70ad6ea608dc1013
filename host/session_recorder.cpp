/*
 * Turns the stream of commands and tick reads into script text, always one command behind: a
 * command is held in line_, or in stepsMs_ for frame steps, while its reads gather in reads_. The
 * next command goes through Finish, which writes the held line and then its reads, so the order in
 * the file is the order of the session. Consecutive steps of one frame share a single line. Flush
 * must come last, or the final command stays unwritten.
 */
#include "host/session_recorder.h"

#include "engine/launcher_abi.h"

namespace host {

namespace {

// Thirty reads make three "ticks" lines of 12, 12 and 6.
constexpr size_t kReadsPerLine = 12;

const char* PenKind(uint32_t subtype) {
  switch (subtype) {
    case kPenSubtypeDown: return "down";
    case kPenSubtypeMove: return "move";
    case kPenSubtypeUp: return "up";
    default: return nullptr;
  }
}

std::string KeyText(uint32_t word1, const KeyLayout& keys) {
  const uint32_t code = word1 & kEventKeyCodeMask;
  const char* name = KeyNameForCode(code, keys);
  // A key the layout has no name for is written as its decimal code.
  return std::string("key ") + ((word1 & kEventKeyPressed) != 0 ? "down " : "up ") +
         (name != nullptr ? name : std::to_string(code));
}

std::string PenText(uint32_t word1, uint32_t word2) {
  const char* kind = PenKind(word1 & 0xFFFF);
  if (kind == nullptr) return "";
  // The point packs x in the low half and y in the high half: word2 0x00040003 gives "3,4".
  return std::string("pen ") + kind + " " + std::to_string(word2 & 0xFFFF) + "," +
         std::to_string(word2 >> 16);
}

}  // namespace

std::string EventText(uint32_t word1, uint32_t word2, const KeyLayout& keys) {
  if (word1 == kEventRedraw) return "redraw";
  // Pen and key events are told by the upper 16 bits alone, since the lower ones carry the subtype
  // or the key; a redraw must match the whole word.
  if ((word1 & ~uint32_t(0xFFFF)) == kEventPen) return PenText(word1, word2);
  if ((word1 & ~uint32_t(0xFFFF)) == kEventKey) return KeyText(word1, keys);
  return "";
}

SessionRecorder::SessionRecorder(std::FILE* out, const KeyLayout& keys,
                                 const std::string& replayFlags)
    : out_(out), keys_(keys) {
  fprintf(out_,
          "# A Varnolt session: events and the clock the game saw. Replay it with\n"
          "#   varnolt-run %s--script FILE      or      varnolt %s--replay FILE\n"
          "# from the saves the session started with (none, for a fresh save folder).\n",
          replayFlags.c_str(), replayFlags.c_str());
}

void SessionRecorder::Start(uint32_t ms) { Begin("start " + std::to_string(ms)); }

void SessionRecorder::Event(uint32_t frame, uint32_t word1, uint32_t word2, uint32_t ms) {
  const std::string what = EventText(word1, word2, keys_);
  if (what.empty()) {  // no launcher of ours sends one
    char note[64];
    snprintf(note, sizeof note, "# frame %u: event 0x%X has no script line", frame, word1);
    // The note takes the place of a command line, so the line before it is still written first and
    // the reads that follow stay in order.
    Begin(note);
    return;
  }
  Begin("at " + std::to_string(frame) + " " + what + " clock " + std::to_string(ms));
}

void SessionRecorder::Step(uint32_t frame, uint32_t ms) {
  if (steps_ && stepsFrame_ == frame) {
    stepsMs_.push_back(ms);
    return;
  }
  // The steps of the frame before must be written out before stepsMs_ is overwritten.
  Finish();
  steps_ = true;
  stepsFrame_ = frame;
  stepsMs_.assign(1, ms);
}

void SessionRecorder::End(uint32_t frame, uint32_t ms) {
  Begin("at " + std::to_string(frame) + " end clock " + std::to_string(ms));
}

void SessionRecorder::Read(uint32_t ms) { reads_.push_back(ms); }

void SessionRecorder::Begin(const std::string& line) {
  Finish();
  line_ = line;
}

// The pending command's line, then its reads.
void SessionRecorder::Finish() {
  // Steps and line_ are never pending together: Step and Begin both call Finish before they store
  // anything.
  if (steps_) {
    // Steps after the last value stay at it: no need to repeat it.
    while (stepsMs_.size() > 1 && stepsMs_.back() == stepsMs_[stepsMs_.size() - 2]) {
      // Steps at 100, 140, 140, 140 in frame 7 become "at 7 clock 100 140"; ScriptPlayer holds the
      // last value for the rest. One value stays even when all are equal.
      stepsMs_.pop_back();
    }
    line_ = "at " + std::to_string(stepsFrame_) + " clock";
    for (uint32_t ms : stepsMs_) line_ += " " + std::to_string(ms);
    steps_ = false;
  }
  if (!line_.empty()) fprintf(out_, "%s\n", line_.c_str());
  line_.clear();
  WriteReads();
}

void SessionRecorder::WriteReads() {
  for (size_t i = 0; i < reads_.size(); i += kReadsPerLine) {
    fputs("ticks", out_);
    for (size_t j = i; j < reads_.size() && j < i + kReadsPerLine; ++j) fprintf(out_, " %u", reads_[j]);
    fputc('\n', out_);
  }
  // Cleared so that the next command starts with no reads of this one.
  reads_.clear();
}

void SessionRecorder::Flush() {
  Finish();
  fflush(out_);
}

}  // namespace host
