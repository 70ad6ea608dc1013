// The message a builder step refuses with, "" when it goes through: for the
// builders' tables of mistakes.
#pragma once

#include <string>

#include "tools/data_builder/build_error.h"

namespace datatest {

template <typename Step>
std::string Refusal(Step&& step) {
  try {
    step();
  } catch (const databuild::BuildError& e) {
    return e.what();
  }
  return "";
}

}  // namespace datatest
