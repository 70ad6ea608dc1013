/*
 * Turns the section of an action file into the cue arrays of a CombatAction and gives them back to
 * the heap later. ReadActionFile loads the file and runs one reader per kind of cue; a reader
 * counts its lines, allocates a slot for each and fills the next free slot for each line that
 * LineIsUsed keeps. The readers append through the action's counts, so those must be zero on
 * entry. The names are heap copies that FreeActionCues frees with the arrays.
 */
#include "combat/action_file.h"

#include <cstring>

#include "combat/action_rules.h"
#include "combat/data_path.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"

namespace {

struct LineReader {
  IniFile& file;
  const char* section;
  const char* key;
  int line;

  int32_t Int(int value, int32_t fallback) const { return file.GetInt(fallback, key, section, line, value); }
  char* Name(int value) const { return DupString(file.GetStringPtr("none", key, section, line, value)); }
  int32_t Frame(int value) const {
    const int32_t start = Int(value, 0);
    return start < 0 ? 0 : start;
  }
};

int32_t LineCount(const IniFile& file, const char* section, const char* key) {
  // Lines are found by index from 0, so the first missing index ends the count, as does the limit.
  int32_t n = 0;
  while (n < kMaxCueLines && file.FindKey(section, n, key) != nullptr) ++n;
  return n;
}

template <class Cue>
Cue* NewCues(int32_t n) {
  return n == 0 ? nullptr : static_cast<Cue*>(MemCalloc(size_t(n), sizeof(Cue)));
}

void ReadEffects(IniFile& file, const char* section, int32_t wanted, CombatAction* a) {
  const int32_t n = LineCount(file, section, "Effect");
  // Sized for all lines, while effectCount counts only the kept ones: 5 lines with 2 kept give 5
  // slots and a count of 2.
  a->effects = NewCues<EffectCue>(n);
  for (int line = 0; line < n; ++line) {
    const LineReader r{file, section, "Effect", line};
    // With wanted 2, a mask of 6 is kept (6 & 2 is 2), but 4 or a missing mask, read as 0, is
    // dropped.
    if (!LineIsUsed(r.Int(4, 0), wanted)) continue;
    EffectCue& cue = a->effects[a->effectCount++];
    cue.target = r.Int(0, 0);
    cue.start = r.Frame(1);
    cue.duration = r.Int(2, 0);
    cue.name = r.Name(3);
  }
}

void ReadAnimations(IniFile& file, const char* section, int32_t wanted, int32_t pose, CombatAction* a) {
  const int32_t n = LineCount(file, section, "Animation");
  a->animations = NewCues<AnimationCue>(n);
  for (int line = 0; line < n; ++line) {
    const LineReader r{file, section, "Animation", line};
    if (!LineIsUsed(r.Int(3, 0), wanted)) continue;
    AnimationCue& cue = a->animations[a->animationCount++];
    cue.target = r.Int(0, 0);
    cue.start = r.Frame(1);
    char* plain = r.Name(2);
    cue.name = pose == -1 ? plain : PosedAnimationName(plain, cue.target, pose);
    // PosedAnimationName returns a new copy even when it adds no digit, so the plain one is freed
    // here; with pose -1 the cue keeps it.
    if (cue.name != plain) MemFree(plain);
    if (cue.start > a->latestStart) a->latestStart = cue.start;
  }
}

void ReadSounds(IniFile& file, const char* section, int32_t wanted, CombatAction* a) {
  const int32_t n = LineCount(file, section, "Sound");
  a->sounds = NewCues<SoundCue>(n);
  for (int line = 0; line < n; ++line) {
    const LineReader r{file, section, "Sound", line};
    if (!LineIsUsed(r.Int(3, 0), wanted)) continue;
    SoundCue& cue = a->sounds[a->soundCount++];
    cue.start = r.Frame(0);
    const int32_t volume = r.Int(1, 0);
    cue.volume = volume < 0 ? 0 : volume > 255 ? 255 : volume;
    cue.wav = r.Name(2);
    // Sounds skip the waiting state: PlaySounds only tests for done and the start frame.
    cue.state = kCueRunning;
  }
}

}  // namespace

void ReadActionFile(const char* name, int32_t wanted, int32_t pose, CombatAction* action) {
  IniFile* file = new IniFile;
  file->SetSymbolTable(kActionSymbols);
  char path[kDataPathSize];
  // Without a path nothing is loaded, and the reads below fall back to their defaults.
  if (FormatDataPath(path, "actions", name)) file->Load(path);
  action->showResult = file->GetInt(20, "ShowResult", name);
  action->latestStart = 0;
  ReadEffects(*file, name, wanted, action);
  ReadAnimations(*file, name, wanted, pose, action);
  ReadSounds(*file, name, wanted, action);
  delete file;
}

void FreeActionCues(CombatAction* a) {
  // The names are reached through the arrays, so they go first.
  for (int32_t i = 0; i < a->effectCount; ++i) MemFree(a->effects[i].name);
  for (int32_t i = 0; i < a->animationCount; ++i) MemFree(a->animations[i].name);
  for (int32_t i = 0; i < a->soundCount; ++i) MemFree(a->sounds[i].wav);
  a->effectCount = a->animationCount = a->soundCount = 0;
  MemFree(a->effects);
  MemFree(a->animations);
  MemFree(a->sounds);
  a->effects = nullptr;
  a->animations = nullptr;
  a->soundCount = 0;
  a->sounds = nullptr;
}
