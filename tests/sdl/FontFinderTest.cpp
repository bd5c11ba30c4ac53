#ifdef DECANT_HAVE_SDL

#include "platform/sdl/FontFinder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace decant::sdl {
namespace {

// The regular and the bold face are two DejaVu files; a given file brings its bold sibling along.
TEST(FontFinder, FindsBothDejavuFacesAndHonoursAGivenFile) {
    auto [regular, bold] = FindFonts("");
    if (regular.empty()) GTEST_SKIP() << "no DejaVu font on this machine";
    EXPECT_TRUE(std::filesystem::is_regular_file(regular));
    EXPECT_NE(regular.find("DejaVuSans"), std::string::npos) << regular;
    EXPECT_NE(bold.find("Bold"), std::string::npos) << bold;
    EXPECT_EQ(regular.find("Bold"), std::string::npos) << regular;

    auto [given, givenBold] = FindFonts(regular);
    EXPECT_EQ(given, regular);
    EXPECT_EQ(std::filesystem::path(givenBold).filename(), "DejaVuSans-Bold.ttf");
    auto [alone, aloneBold] = FindFonts("/nowhere/Other.ttf");
    EXPECT_EQ(aloneBold, alone) << "no bold sibling: the given face serves for both";
}

}  // namespace
}  // namespace decant::sdl

#endif
