// Small facts about a generated picture that the art checks share: what the
// game will see of its pixels once it is stored at its depth.
#pragma once

#include <string>

#include "tools/data_builder/content_tree.h"

namespace databuild {

// The picture the member was drawn as; throws for a member copied as bytes
// (the checked folders hold only pictures drawn from sources here).
const Picture& DrawnPicture(const Member& m, const std::string& what);

// Whether any pixel of the rectangle reads as the key colour 0xF81F.
bool HasKeyPixel(const Picture& p, int x, int y, int w, int h);
bool HasKeyPixel(const Picture& p);
// Whether every pixel is fully opaque / fully transparent.
bool AllOpaque(const Picture& p);
bool AllClear(const Picture& p);

// The decimal number of `digits` when it is written as "%d" writes it
// (no sign, no leading zero, at most 9 digits), else -1.
int CanonicalNumber(const std::string& digits);

// Splits "<folder><base>_<n>.bmp" (in any case) into the folded base and n,
// n written as "%d" writes it; false when the name is not of that form.
bool SplitNumberedName(const std::string& name, const std::string& folder, std::string* base, int* n);

// Whether a member name lies under `folder` ("tiles/"), in any case.
bool InFolder(const std::string& name, const std::string& folder);

// "<size>" as "W x H" for messages.
std::string SizeText(int w, int h);

}  // namespace databuild
