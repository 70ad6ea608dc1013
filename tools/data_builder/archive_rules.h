// What may go into data.zip. The game looks members up without regard to case
// and reads '\' as '/', and the file system asks the data archive before the
// player's file pool, so a shipped file with a pool name would hide the
// player's own settings or saves.
#pragma once

#include <cstdint>
#include <string>

namespace databuild {

// An archive of more than 220 pages of 32 KB cannot be mounted.
constexpr uint64_t kMaxArchiveBytes = 220u * 32768u;  // 7,208,960

// Throws BuildError when `name` cannot be a member: empty, too long for the
// reader's lookup (255 characters at most), not plain ASCII, holding '\',
// blanks, "." or ".." parts, or naming a file of the player's pool
// ("savegame/..." or "Story/settings.ini", in any case).
void CheckMemberName(const std::string& name);

// Throws BuildError when an archive of `bytes` bytes cannot be mounted.
void CheckArchiveSize(uint64_t bytes);

// Lower-case form used to find names that differ only in case.
std::string FoldedName(const std::string& name);

// The member a picture source becomes, from its default "<source>.bmp": a
// source that names its member's extension ("ruler.zbm.pic", made
// "ruler.zbm.bmp") becomes that member ("ruler.zbm").
std::string PictureMemberName(const std::string& bmpName);

}  // namespace databuild
