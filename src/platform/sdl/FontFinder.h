#pragma once

#include <string>
#include <utility>

namespace decant::sdl {

// The regular and bold DejaVu faces: the given file (with its bold sibling when there is one), else what
// fc-match answers, else the usual install folders. Empty paths when none is found.
std::pair<std::string, std::string> FindFonts(const std::string& given);

}  // namespace decant::sdl
