#pragma once

#include <string>
#include <utility>

namespace decant::sdl {

// The regular and bold DejaVu faces: the given file (with its bold sibling when there is one), else what
// fontconfig matches (where the build has it), else the usual install folders and the browser's preloaded
// /fonts. Empty paths when none is found.
std::pair<std::string, std::string> FindFonts(const std::string& given);

}  // namespace decant::sdl
