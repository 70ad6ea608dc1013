// The script lines of a block into story conditions and actions:
//
//   if [not] NAME operands    the block's condition (all of its `if` lines)
//   do MNEMONIC operands      an action, keyed in source order
//   when [not] NAME operands  a condition of the `do` line above (codes with
//                             an expression: flag_test, switch)
//
// Conditions are named by kind (script_table.h) or written raw as
// `if N a, b` (kind N, 1..10). An action's operands are the slots its
// mnemonic's row gives meaning to, in the order a, b, c, then its text.
// Every reference must resolve, a mark in an action that names a level
// must lie on it (in a trigger, marks without a level lie on the trigger's
// level), the cells a figure is put on or sent to must be walkable, a
// switch must name a cell holding its object or wall, and the files a
// sound or music action names must be in the archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/data_builder/source_lines.h"
#include "tools/data_builder/story_context.h"
#include "tools/story/script_writer.h"

namespace databuild {

// The longest texts: what the u16 length holds with its NUL, and what a
// chunk of the string pool holds (action, item and monster texts are pooled).
constexpr size_t kMaxTextChars = 65534;
constexpr size_t kMaxPooledChars = 16382;
// Refuses a text that is too long, naming `what`.
void CheckTextLength(const std::string& text, bool pooled, const SourcePlace& at, const std::string& what);

// What the whole-story checks need to know of the scripts.
struct ScriptUses {
  struct FlagStore {  // an action 770
    uint32_t flag;
    uint32_t b, c;
    SourcePlace place;
  };
  std::vector<std::pair<uint32_t, SourcePlace>> portals;  // flags read by 1027
  std::vector<FlagStore> flagStores;
  std::vector<SourcePlace> moneyNotices;  // 259, 260, 529: notices with the gold icon
};

class ScriptCompiler {
 public:
  ScriptCompiler(const StoryContext& context, ScriptUses* uses) : context_(context), uses_(uses) {}

  // `level` is the level a trigger runs on, 0 for a topic or a monster.
  story::Expression Conditions(const std::vector<ScriptLine>& script) const;
  std::vector<story::KeyedAction> Actions(const std::vector<ScriptLine>& script, uint32_t level) const;

  story::Condition CompileCondition(const ScriptLine& line) const;
  story::Action CompileAction(const ScriptLine& line, uint32_t level) const;

 private:
  const StoryContext& context_;
  ScriptUses* uses_;
};

}  // namespace databuild
