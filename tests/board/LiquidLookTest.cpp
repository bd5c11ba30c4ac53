#include "board/LiquidLook.h"

#include <gtest/gtest.h>

namespace decant::board {
namespace {

using engine::Color;

// Each parameter the bottle writes lands in its field of the look the front end draws.
TEST(LiquidLook, EachMaterialParameterFillsItsField) {
    engine::Material m("BottleLiquid");
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    m.SetFloat("_FillAmount", 0.62f);
    m.SetColor("_C1", red);
    m.SetColor("_C2", green);
    m.SetColor("_C3", blue);
    m.SetColor("_C4", grey);
    m.SetColor("_Tc", green);
    m.SetInt("_splash", 1);
    m.SetFloat("_FA_3", 0.1f);
    m.SetFloat("_FA_2", 0.2f);
    m.SetFloat("_FA_1", 0.3f);
    m.SetFloat("_elipse_size", 0.8f);
    m.SetFloat("_elipse_height", 0.05f);
    m.SetInt("_Mover", 1);
    m.SetFloat("_SARM", 1.7f);
    m.SetInt("_symbols", 1);
    m.SetInt("_S1", 3);
    m.SetInt("_S2", 99);  // out of range: the last symbol
    m.SetInt("_S4", -2);
    const engine::LiquidLook look = LiquidLookOf(m);
    EXPECT_FLOAT_EQ(look.fill, 0.62f);
    EXPECT_EQ(look.layer[0], red);
    EXPECT_EQ(look.layer[1], green);
    EXPECT_EQ(look.layer[2], blue);
    EXPECT_EQ(look.layer[3], grey);
    EXPECT_EQ(look.surface, green);
    EXPECT_TRUE(look.empty);
    EXPECT_FLOAT_EQ(look.bounds[0], 0.1f);
    EXPECT_FLOAT_EQ(look.bounds[1], 0.2f);
    EXPECT_FLOAT_EQ(look.bounds[2], 0.3f);
    EXPECT_FLOAT_EQ(look.ellipseSize, 0.8f);
    EXPECT_FLOAT_EQ(look.ellipseHeight, 0.05f);
    EXPECT_TRUE(look.flowing);
    EXPECT_FLOAT_EQ(look.tiltScale, 1.7f);
    EXPECT_EQ(look.symbol[0], 3);
    EXPECT_EQ(look.symbol[1], 16);
    EXPECT_EQ(look.symbol[2], 0);
    EXPECT_EQ(look.symbol[3], 0);
}

// What the bottle has not written keeps the look's rest values; symbols show only while switched on.
TEST(LiquidLook, UnwrittenParametersKeepTheRestLook) {
    engine::Material m("BottleLiquid");
    const Color top{0.2f, 0.4f, 0.6f, 1};
    m.SetColor("_C4", top);
    m.SetFloat("_SARM", 0);  // no scale: the liquid at rest
    m.SetFloat("_splash", 0.2f);
    m.SetInt("_S1", 5);  // "_symbols" is not on
    const engine::LiquidLook look = LiquidLookOf(m);
    const engine::LiquidLook rest;
    EXPECT_FLOAT_EQ(look.fill, 0);
    EXPECT_EQ(look.surface, top);  // no "_Tc": the top layer's colour
    EXPECT_FALSE(look.empty);
    EXPECT_FLOAT_EQ(look.tiltScale, 1);
    EXPECT_EQ(look.symbol[0], 0);
    EXPECT_FLOAT_EQ(look.bounds[1], rest.bounds[1]);
    EXPECT_FLOAT_EQ(look.ellipseSize, rest.ellipseSize);
    EXPECT_FALSE(look.flowing);
}

}  // namespace
}  // namespace decant::board
