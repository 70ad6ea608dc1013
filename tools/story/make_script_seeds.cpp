// varnolt_script_seeds DIR: writes the script-record fuzz target's seeds
// into DIR: record files of an action list followed by an expression, as
// the host writers write them. The committed corpus
// fuzz/corpus/fuzz_script_records/ was made with it.
#include <fstream>
#include <string>
#include <vector>

#include "tools/story/script_writer.h"

namespace {

bool Save(const std::string& path, const std::vector<story::KeyedAction>& actions,
          const story::Expression& expression) {
  story::FileBytes file;
  if (!story::WriteActionList(file.Write(), actions) || !story::WriteExpression(file.Write(), expression)) {
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out << file.String();
  return bool(out);
}

story::Action Make(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
  story::Action action;
  action.code = code;
  action.a = a;
  action.b = b;
  action.c = c;
  return action;
}

// One action of every shape, keys out of order.
bool EveryShape(const std::string& dir) {
  story::Action text = Make(513, 1, 2);
  text.text = "The gate opens.";
  story::Action flag = Make(769, 30);
  flag.note = "set when both switches are on";
  flag.expression.conditions = {{4, 0, 40, 1 | 1 << 16}, {0x85, 0, 40, 2}};
  const std::vector<story::KeyedAction> actions = {
      {3, Make(257, 7)}, {1, text},          {2, Make(516, 3, 4)}, {2, Make(518, 50)},
      {0, flag},         {5, Make(1026, 40, 5 | 6 << 16)}, {4, Make(528)}};
  return Save(dir + "/every_shape.seed", actions, {{{6, 1, 40, 3 | 4 << 16}, {9, 0, 0, 50}}});
}

// Every condition kind, negated and not, and no actions.
bool EveryCondition(const std::string& dir) {
  story::Expression e;
  for (uint8_t kind = 0; kind <= 12; ++kind) {
    e.conditions.push_back({kind, 0, kind, 1});
    e.conditions.push_back({uint8_t(kind | 0x80), 1, kind, 0});
  }
  return Save(dir + "/every_condition.seed", {}, e);
}

// Texts at the edges: null, empty, long.
bool Texts(const std::string& dir) {
  story::Action none = Make(1537);
  story::Action empty = Make(1538, 0, 3);
  empty.text = "";
  story::Action longText = Make(1540, 0, 1);
  longText.text = std::string(900, 'x');
  return Save(dir + "/texts.seed", {{0, none}, {0, empty}, {1, longText}}, {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  return EveryShape(dir) && EveryCondition(dir) && Texts(dir) ? 0 : 1;
}
