/*
 * Checks drawn artwork by its pixels: shop items must look different from one another, named
 * pictures must cover enough of their area, and a picture made in bands must equal the one made
 * whole. Pictures are drawn by name into a raster and read out as RGBA bytes, so the loops that
 * start at 3 and step by 4 visit alpha. The PNG code gets a round trip and a file cut in half.
 * When DECANT_SDL_SHOTS names a directory, the shop and named pictures are also written there.
 */
#ifdef DECANT_HAVE_SDL

#include "platform/sdl/ProceduralArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "levels/DataLoader.h"
#include "platform/sdl/Png.h"

namespace decant::sdl {
namespace {

// Mean difference per channel (0..255) between two pictures of one size, alpha included.
double Difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Both vectors must have the same length and not be empty: b is read at a's indices, and no
    // bytes would mean 0 / 0. If one channel of four differs by 8 in every pixel, the result is 2.
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

// A group of shop items compared only among themselves. The kind is the prefix, colon included,
// that goes before each name to form the picture's name.
struct Family {
    std::string kind;
    std::vector<std::string> names;
    int w, h;
};

std::vector<Family> ShopFamilies() {
    auto loaded = levels::LoadGameData(std::filesystem::path(DECANT_SOURCE_DIR) / "data");
    // The order matters: the loops below fill the entries by index, 0 for bottles, 1 for corks and
    // 2 for backgrounds.
    std::vector<Family> out = {{"bottle:", {}, 72, 190}, {"cork:", {}, 60, 40}, {"background:", {}, 90, 160}};
    auto* data = std::get_if<levels::GameData>(&loaded);
    // A failed load returns the families without names, which the caller's assertion on the
    // bottles turns into a test failure.
    if (!data) return out;
    for (auto& t : data->settings.shopTubes)
        out[0].names.push_back(t.objectPrefab ? t.objectPrefab->name : t.prefabSprite);
    for (auto& t : data->settings.shopCork)
        out[1].names.push_back(t.prefabSprite);
    for (auto& t : data->settings.shopBackgrounds)
        out[2].names.push_back(t.prefabSprite);
    return out;
}

TEST(ProceduralArt, EveryShopItemHasItsOwnLook) {
    auto families = ShopFamilies();
    ASSERT_FALSE(families[0].names.empty()) << "the shipped settings list bottle styles";
    const char* keep = std::getenv("DECANT_SDL_SHOTS");
    for (auto& f : families) {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (auto& n : f.names) {
            Raster r = DrawPicture(f.kind + n, f.w, f.h);
            pictures.push_back(r.ToRgba8());
            double covered = 0;
            // Counts pixels that aren't fully transparent. A bottle of 72 by 190 has 13680, so
            // more than 1368 must be touched.
            for (std::size_t i = 3; i < pictures.back().size(); i += 4)
                covered += pictures.back()[i] > 0 ? 1 : 0;
            EXPECT_GT(covered, 0.1 * f.w * f.h) << f.kind << n << " draws something";
            if (keep)
                WritePng(
                    std::filesystem::path(keep) / (f.kind.substr(0, f.kind.size() - 1) + "_" + n + ".png"),
                    f.w, f.h, pictures.back());
        }
        // Compares each pair once. Two entries that share a name would differ by 0 and fail as
        // well.
        for (std::size_t i = 0; i < pictures.size(); ++i)
            for (std::size_t j = i + 1; j < pictures.size(); ++j)
                EXPECT_GT(Difference(pictures[i], pictures[j]), 4.0)
                    << f.kind << f.names[i] << " vs " << f.names[j];
    }
}

TEST(ProceduralArt, ItemsAndUnknownNamesAreDrawn) {
    for (const char* name : {"coin",          "gift",       "wheel",        "star",          "hand",
                             "check",         "cross",      "question",     "icon:back",     "icon:mix",
                             "icon:restart",  "icon:extra", "icon:lock",    "icon:close",    "icon:shop",
                             "icon:settings", "icon:ad",    "button:level", "anything:else", "rrect:12"}) {
        std::vector<std::uint8_t> px = DrawPicture(name, 64, 64).ToRgba8();
        int opaque = 0;
        for (std::size_t i = 3; i < px.size(); i += 4)
            opaque += px[i] > 128;
        // Integer division makes the bar 819 of the 4096 pixels, and a pixel counts only when its
        // alpha is above 128.
        EXPECT_GT(opaque, 64 * 64 / 5) << name;
        if (const char* keep = std::getenv("DECANT_SDL_SHOTS"))
            WritePng(std::filesystem::path(keep) / (std::string("item_") + name + ".png"), 64, 64, px);
    }
}

// A large picture is made a band of rows at a time across frames: the bands, put together, must be the
// picture made whole, pixel for pixel (odd band heights and a last band cut short included).
TEST(ProceduralArt, PicturesMadeBandByBandMatchThemMadeWhole) {
    for (const char* name :
         {"background:back_night", "background:candy", "bottle:potion", "wheel", "icon:shop", "rrect:20"}) {
        // None of the band heights divides 157, so the last band is always short: 5 rows, 13 rows
        // and 37 rows for 8, 16 and 40.
        const int w = 90, h = 157;
        const std::vector<std::uint8_t> whole = DrawPicture(name, w, h).ToRgba8();
        for (int band : {8, 16, 40}) {
            std::vector<std::uint8_t> joined(whole.size(), 0);
            for (int y = 0; y < h; y += band) {
                Raster r(w, h, y, y + band);
                PaintPicture(r, name);
                // Looks at the row just above the band; the first band has none above it, so the
                // picture's last row is read instead.
                EXPECT_EQ(r.At(0, y > 0 ? y - 1 : h - 1).a, 0) << "a band holds only its rows";
                std::vector<std::uint8_t> rows = r.ToRgba8();
                // The band's bytes sit at their place in the full picture, so the same offsets
                // serve for reading and writing. With y = 8 they start at 8 * 90 * 4 = 2880; the
                // end is cut at the picture's height.
                std::size_t from = static_cast<std::size_t>(y) * w * 4,
                            to = static_cast<std::size_t>(std::min(h, y + band)) * w * 4;
                std::copy(rows.begin() + static_cast<std::ptrdiff_t>(from),
                          rows.begin() + static_cast<std::ptrdiff_t>(to),
                          joined.begin() + static_cast<std::ptrdiff_t>(from));
            }
            EXPECT_EQ(joined, whole) << name << " in bands of " << band;
        }
    }
}

TEST(Png, RoundTripsAndRefusesDamage) {
    const int w = 300, h = 251;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // The i / 1000 term shifts the pattern as it goes, so the bytes don't simply repeat every 256.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(i * 7 + i / 1000);
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> back;
    const std::vector<std::uint8_t> png = EncodePng(w, h, px);
    ASSERT_TRUE(DecodePng(png, &rw, &rh, &back));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_EQ(back, px);
    // The buffer holds one row more than the stated height, and the encoder answers with an empty
    // result.
    EXPECT_TRUE(EncodePng(w, h - 1, px).empty()) << "pixels that do not match the size";
    std::vector<std::uint8_t> torn(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_FALSE(DecodePng(torn, &rw, &rh, &back));
}

}  // namespace
}  // namespace decant::sdl

#endif  // DECANT_HAVE_SDL
