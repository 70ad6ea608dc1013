/*
 * Holds the rules for member names and archive size, where a broken rule throws BuildError.
 * FoldedName gives the common form in which names are compared.
 */
#include "tools/data_builder/archive_rules.h"

#include <cctype>

#include "tools/data_builder/build_error.h"

namespace databuild {

std::string FoldedName(const std::string& name) {
  std::string s = name;
  for (char& c : s) {
    if (c == '\\') c = '/';
    // std::tolower needs the inner cast, since a negative char is undefined there.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

std::string PictureMemberName(const std::string& bmpName) {
  const std::string stem = bmpName.substr(0, bmpName.size() - 4);
  const size_t dot = stem.rfind('.');
  const size_t slash = stem.rfind('/');
  // The dot counts only after the last slash: "v1.2/ruler.bmp" keeps its name, while
  // "ruler.zbm.bmp" becomes "ruler.zbm".
  const bool namesExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return namesExtension ? stem : bmpName;
}

void CheckMemberName(const std::string& name) {
  auto fail = [&](const std::string& why) { throw BuildError("'" + name + "': " + why); };
  if (name.empty()) fail("empty member name");
  if (name.size() > 255) fail("longer than the 255 characters the game can look up");
  for (unsigned char c : name) {
    if (c == '\\') fail("use '/' between folders");
    if (c <= ' ' || c > '~') fail("only printable ASCII without blanks");
  }
  // The empty name has failed above, so front and back are defined here.
  if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) fail("empty folder part");
  // The added slashes let one search find a part at either end: "../a" becomes "/../a/".
  const std::string parts = "/" + name + "/";
  if (parts.find("/./") != std::string::npos || parts.find("/../") != std::string::npos) fail("'.' or '..' part");
  const std::string folded = FoldedName(name);
  if (folded.rfind("savegame/", 0) == 0 || folded == "story/settings.ini")
    fail("is a file of the player's pool; a shipped copy would hide the player's own");
}

void CheckArchiveSize(uint64_t bytes) {
  if (bytes > kMaxArchiveBytes)
    throw BuildError("data.zip would be " + std::to_string(bytes) + " bytes; the game mounts at most " +
                     std::to_string(kMaxArchiveBytes) + " (220 pages of 32 KB)");
}

}  // namespace databuild
