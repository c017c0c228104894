// Previews for judging the art: every picture as a PNG, and mock-ups of the launcher and the
// credits window put together from the sprites the way the launcher draws them.
#pragma once

#include "art.h"

#include <string>

namespace artgen {

// Writes <dir>/<name>.png for every file and launcher.png, credits.png; false on failure.
bool writePreviews(const std::vector<ArtFile>& files, const std::string& dir, std::string& error);

} // namespace artgen
