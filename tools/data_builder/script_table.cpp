/*
 * Finds a table row by exact, case-sensitive name, scanning front to back; the result points into
 * the static table.
 */
#include "tools/data_builder/script_table.h"

namespace databuild {

const Mnemonic* FindMnemonic(const std::string& name) {
  for (const Mnemonic& m : kMnemonics)
    if (name == m.name) return &m;
  return nullptr;
}

const ConditionName* FindCondition(const std::string& name) {
  for (const ConditionName& c : kConditions)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace databuild
