#include "platform/sdl/FontFinder.h"

#include <filesystem>

#if DECANT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace decant::sdl {

namespace {

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The file fontconfig matches to a pattern ("DejaVu Sans:style=Bold"); empty without fontconfig or a match.
std::string Lookup(const char* pattern) {
    std::string file;
#if DECANT_HAVE_FONTCONFIG
    if (!FcInit()) return file;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!wanted) return file;
    FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, wanted, &result)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
#else
    (void)pattern;
#endif
    return file;
}

// A match is only taken when it is a DejaVu face: fontconfig answers its nearest font whatever is installed.
std::string Dejavu(const char* pattern) {
    std::string file = Lookup(pattern);
    return IsFile(file) && file.find("DejaVu") != std::string::npos ? file : std::string();
}

}  // namespace

std::pair<std::string, std::string> FindFonts(const std::string& given) {
    if (!given.empty()) {
        std::filesystem::path bold = std::filesystem::path(given).parent_path() / "DejaVuSans-Bold.ttf";
        return {given, IsFile(bold) ? bold.string() : given};
    }
    std::string regular = Dejavu("DejaVu Sans:style=Book");
    std::string bold = Dejavu("DejaVu Sans:style=Bold");
#if DECANT_HAVE_FONTCONFIG
    FcFini();  // nothing else here uses fontconfig: its configuration and caches go once the faces are known
#endif
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
          "/usr/share/fonts/dejavu-sans-fonts", "/usr/local/share/fonts", "/fonts"}) {
        if (regular.empty() && IsFile(std::string(dir) + "/DejaVuSans.ttf"))
            regular = std::string(dir) + "/DejaVuSans.ttf";
        if (bold.empty() && IsFile(std::string(dir) + "/DejaVuSans-Bold.ttf"))
            bold = std::string(dir) + "/DejaVuSans-Bold.ttf";
    }
    return {regular, bold.empty() ? regular : bold};
}

}  // namespace decant::sdl
