#ifdef DECANT_HAVE_SDL

#include "platform/sdl/FontFinder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace decant::sdl {
namespace {

// The regular and the bold face are two DejaVu files; a given file brings its bold sibling along.
TEST(FontFinder, FindsBothDejavuFacesAndHonoursAGivenFile) {
    // The package the test command installs puts the font here; only its absence is a reason to skip. A
    // finder that answers nothing while the file is there fails.
    const char* kInstalled = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(kInstalled)) GTEST_SKIP() << kInstalled << " is not installed";
    auto [regular, bold] = FindFonts("");
    ASSERT_FALSE(regular.empty()) << "the finder missed " << kInstalled;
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
