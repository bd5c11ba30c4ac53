#include "platform/sdl/FontFinder.h"

#include <cstdio>
#include <filesystem>

namespace decant::sdl {

namespace {

std::string FcMatch(const char* pattern) {
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

std::pair<std::string, std::string> FindFonts(const std::string& given) {
    if (!given.empty()) {
        std::filesystem::path bold = std::filesystem::path(given).parent_path() / "DejaVuSans-Bold.ttf";
        return {given, IsFile(bold) ? bold.string() : given};
    }
    std::string regular = FcMatch("DejaVu Sans:style=Book");
    std::string bold = FcMatch("DejaVu Sans:style=Bold");
    if (!IsFile(regular) || regular.find("DejaVu") == std::string::npos) regular.clear();
    if (!IsFile(bold) || bold.find("DejaVu") == std::string::npos) bold.clear();
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts"}) {
        if (regular.empty() && IsFile(std::string(dir) + "/DejaVuSans.ttf"))
            regular = std::string(dir) + "/DejaVuSans.ttf";
        if (bold.empty() && IsFile(std::string(dir) + "/DejaVuSans-Bold.ttf"))
            bold = std::string(dir) + "/DejaVuSans-Bold.ttf";
    }
    return {regular, bold.empty() ? regular : bold};
}

}  // namespace decant::sdl
