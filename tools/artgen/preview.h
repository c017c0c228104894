// Previews for judging the art: every picture as a PNG, and mock-ups of the launcher and the
// credits window put together from the sprites the way the launcher draws them.
#pragma once

#include "art.h"

#include <string>

namespace artgen {

// Writes <dir>/<name>.png for every file and launcher.png, credits.png; false on failure.
bool WritePreviews(const std::vector<ArtFile>& files, const std::string& dir, std::string& error);

// The sizes of the desktop's icon theme that the launcher's icon is painted at.
constexpr int kDesktopIconSizes[] = {48, 64, 128, 256};
// Writes <dir>/tavrel-launcher-<size>.png, the emblem with its coverage as alpha, for each size.
bool WriteDesktopIcons(const std::string& dir, std::string& error);

} // namespace artgen
