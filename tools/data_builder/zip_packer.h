// Packs members into a standard ZIP archive with libzip, in memory, so that
// nothing is written until the whole archive is known to be good. The bytes
// depend on nothing but the members: fixed DOS time stamps, fixed attributes,
// no extra fields (the game computes where member data starts from the central
// directory and never reads the local headers), names in the order given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

// Members this small gain nothing from deflate and are stored as they are.
constexpr size_t kStoreAtMostBytes = 256;

std::vector<uint8_t> PackArchive(const std::vector<Member>& members, const std::string& comment);

// Writes bytes to path through a temporary file and a rename, so a failed or
// interrupted build never leaves a partial archive behind.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace databuild
