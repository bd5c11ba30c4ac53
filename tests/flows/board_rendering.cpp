// The liquid material parameters, question marks and drawing order a player would see.

#include "../board/BoardTestSupport.h"

namespace decant::board {
namespace {

using engine::Color;
using testing::Board;
using testing::MakeLevel;
using testing::Paint;

// Counts the children whose own switch is on, but returns 0 when the parent sign is off:
// activeSelf ignores the parent, so marks under a switched-off sign would otherwise count as seen.
int QuestionMarksShown(const BottleController* b) {
    int shown = 0;
    for (engine::Transform* child : b->QuestionSign->transform().children())
        shown += child->gameObject().activeSelf();
    return b->QuestionSign->activeSelf() ? shown : 0;
}

// Live layers hold alpha 255, so the paint is raised to it before an exact comparison with a
// material colour.
Color Layer(char c) {
    Color color = Paint(c);
    color.a = 255;
    return color;
}

TEST(BottleController, MaterialOnStart) {
    Board board(MakeLevel({"RGB", ""}, 1));
    const BottleController* b = board.bottle(0);
    const engine::Material& m = *b->ShaderMat;
    EXPECT_FLOAT_EQ(m.GetFloat("_FillAmount"), b->fillamounts[3]);
    // The marks step down one layer at a time from the top of the liquid: with three layers they
    // are the levels for 3, 2 and 1.
    EXPECT_FLOAT_EQ(m.GetFloat("_FA_1"), b->fillamounts[3]);
    EXPECT_FLOAT_EQ(m.GetFloat("_FA_2"), b->fillamounts[2]);
    EXPECT_FLOAT_EQ(m.GetFloat("_FA_3"), b->fillamounts[1]);
    EXPECT_FLOAT_EQ(m.GetFloat("_down_size"), b->downSize);
    EXPECT_EQ(m.GetInt("_splash"), 0);
    EXPECT_EQ(m.GetColor("_C1"), Layer('R'));
    EXPECT_EQ(m.GetColor("_C3"), Layer('B'));
    EXPECT_EQ(m.GetColor("_C4"), Layer('B'));  // the slot above the liquid shows the top colour
    EXPECT_EQ(b->bottleColors[0].a, 255);      // layer alpha is 255 once the bottle is live
    // The surface colour of the top colour, from the palette's surface table.
    const auto& settings = board.data.settings;
    // The two tables run in parallel: the index of blue among the base colours picks its surface
    // colour. Blue has to be in the palette, or the index would run past the end.
    const auto at = std::find(settings.TopBaseColor.begin(), settings.TopBaseColor.end(), Paint('B'));
    EXPECT_EQ(m.GetColor("_Tc"),
              settings.TopElipseColor[static_cast<size_t>(at - settings.TopBaseColor.begin())]);
    // The surface ellipse is sized from the curve at the current fill level, so it depends on the
    // layer count.
    EXPECT_FLOAT_EQ(m.GetFloat("_elipse_size"), b->TopElipseSize.Evaluate(b->fillamounts[3]));
    EXPECT_FALSE(b->QuestionSign->activeSelf());
}

// Both blue layers form one run, so a single pour takes the bottle from two layers to none. The
// blank colour has alpha 1, unlike the 255 of a live layer, and must reach the stored slots as
// well as the material.
TEST(BottleController, AnEmptiedBottleShowsBlankSlotsAndSplash) {
    Board board(MakeLevel({"BB", ""}, 1));
    board.Tap(0);
    board.Tap(1);
    board.Settle();
    const engine::Material& m = *board.bottle(0)->ShaderMat;
    for (const char* p : {"_C1", "_C2", "_C3", "_C4"})
        EXPECT_EQ(m.GetColor(p), (Color{0, 0, 0, 1})) << p;
    EXPECT_EQ(m.GetInt("_splash"), 1);
    EXPECT_LE(m.GetFloat("_FillAmount"), 0.0f);
    for (const Color& c : board.bottle(0)->bottleColors)
        EXPECT_EQ(c, (Color{0, 0, 0, 1}));
}

// With four layers, slots 0 to 2 start hidden. Pouring off the blue leaves three layers and a
// reveal count of 3, which shows slot 2 and keeps slots 0 and 1 covered. The mark goes first and
// the colour fades in after it.
TEST(BottleController, HiddenBottleRevealsItsNewTopWithAFade) {
    Board board(MakeLevel({"RGYB", ""}, 1), 12);
    BottleController* b = board.bottle(0);
    const engine::Material& m = *b->ShaderMat;
    for (const char* p : {"_C1", "_C2", "_C3"})
        EXPECT_EQ(m.GetColor(p), b->HideColor) << p;
    EXPECT_EQ(m.GetColor("_C4"), Layer('B'));
    EXPECT_EQ(QuestionMarksShown(b), 3);
    board.Tap(0);
    board.Tap(1);
    // The waits below are measured from the end of the source's return: 0.5 s later the fade is
    // still running, and at 1.1 s it has ended.
    ASSERT_TRUE(board.RunUntil([&] { return !b->Active; }));
    EXPECT_EQ(b->unlockedColor, 3);
    EXPECT_EQ(QuestionMarksShown(b), 2);  // the mark over slot 2 goes at once
    // Children are not indexed by slot number: the mark for slot 2 is child 1.
    EXPECT_FALSE(b->QuestionSign->transform().GetChild(1)->gameObject().activeSelf());
    board.Seconds(0.5);
    const Color mid = m.GetColor("_C3");
    EXPECT_NE(mid, b->HideColor);
    EXPECT_NE(mid, Layer('Y'));  // halfway through the fade
    board.Seconds(0.6);
    EXPECT_EQ(m.GetColor("_C3"), Layer('Y'));
    EXPECT_EQ(m.GetColor("_C2"), b->HideColor);
}

// With the colour symbols on, each shown layer names its palette entry; hidden layers name none until their
// fade has ended; with them off nothing is asked for.
TEST(BottleController, ColourSymbolsFollowTheShownLayers) {
    Board board(MakeLevel({"RGYB", ""}, 1), 12);
    store::Prefs::SetInt(common::keys::Symbols_set, 1);
    // The setting changes after the board was built, so a frame has to run before the material
    // follows it.
    board.Frames(1);
    BottleController* b = board.bottle(0);
    const engine::Material& m = *b->ShaderMat;
    const auto& palette = board.data.settings.TopBaseColor;
    // Symbol numbers are palette positions counted from 1, because 0 means no symbol: the first
    // palette colour gives 1.
    auto entry = [&](char c) {
        return static_cast<int>(std::find(palette.begin(), palette.end(), Paint(c)) - palette.begin()) + 1;
    };
    EXPECT_EQ(m.GetInt("_symbols"), 1);
    EXPECT_EQ(m.GetInt("_S4"), entry('B'));
    for (const char* p : {"_S1", "_S2", "_S3"})
        EXPECT_EQ(m.GetInt(p), 0) << p << " is hidden";
    board.Tap(0);
    board.Tap(1);
    ASSERT_TRUE(board.RunUntil([&] { return !b->Active; }));
    board.Seconds(0.5);
    EXPECT_EQ(m.GetInt("_S3"), 0) << "half revealed";
    EXPECT_EQ(board.bottle(1)->ShaderMat->GetInt("_S1"), entry('B')) << "the poured layer carries its symbol";
    board.Seconds(0.6);
    EXPECT_EQ(m.GetInt("_S3"), entry('Y'));
    store::Prefs::SetInt(common::keys::Symbols_set, 0);
    // Switching off must also clear the number that slot 2 had just been given, not merely the
    // main switch.
    board.Frames(1);
    EXPECT_EQ(m.GetInt("_symbols"), 0);
    EXPECT_EQ(m.GetInt("_S3"), 0);
}

TEST(BottleController, HiddenBottlePouredEmptyShowsNoQuestionMarks) {
    Board board(MakeLevel({"RR", "", ""}, 1), 12);
    BottleController* b = board.bottle(0);
    ASSERT_EQ(QuestionMarksShown(b), 1);    // two layers: slot 0 hidden
    // Settling between the pours lets the first one finish, so that the layer beneath is uncovered
    // and can be poured next. The reveal count ends at 0 along with the layers.
    for (int pour = 0; pour < 2; ++pour) {  // the hidden layer does not join the top run: one layer a pour
        board.Tap(0);
        board.Tap(1);
        board.Settle();
    }
    EXPECT_EQ(b->numberOfColorsInBottle, 0);
    EXPECT_EQ(board.Colors(1), "RR");
    EXPECT_EQ(b->unlockedColor, 0);
    EXPECT_EQ(QuestionMarksShown(b), 0);
}

// A colour with no palette entry has no surface colour to look up, so the one found for blue at
// the start stays, while the layer itself takes the new colour.
TEST(BottleController, TopColourOutsideThePaletteKeepsTheSurfaceColour) {
    Board board(MakeLevel({"RB", ""}, 1));
    BottleController* b = board.bottle(0);
    const Color surface = b->ShaderMat->GetColor("_Tc");
    // Slot 1 is the top of two layers, the one that decides the surface colour. Change alters the
    // stored state and UpdtColor then carries it to the material.
    b->Change([](core::Bottle& s) { s.layers[1] = Color{0.123f, 0.456f, 0.789f, 255}; });
    b->UpdtColor();
    EXPECT_EQ(b->ShaderMat->GetColor("_Tc"), surface);
    EXPECT_EQ(b->ShaderMat->GetColor("_C2"), b->bottleColors[1]);
}

TEST(BottleController, CompletionFlagAndCorkOnTheCompletedBottle) {
    Board board(MakeLevel({"RB", "BBB", "RR"}, 2));
    BottleController* t = board.bottle(1);
    board.Tap(0);
    board.Tap(1);
    // Stops in the first frame in which the bottle is full, since the animator flag is already
    // down one frame later.
    ASSERT_TRUE(board.RunUntil([&] { return t->Full; }));
    EXPECT_TRUE(t->bottle_Animator->GetBool("full_bottle"));
    EXPECT_TRUE(t->Cork->activeSelf());
    EXPECT_EQ(t->Cork->GetComponent<engine::SpriteRenderer>()->sprite,
              "cork:" + board.data.settings.shopCork[0].prefabSprite);
    board.Frame();
    EXPECT_FALSE(t->bottle_Animator->GetBool("full_bottle"));
    EXPECT_FALSE(t->bottleFull_Effects->activeSelf());
    // Together with the frame above, this passes the 0.7 s delay between completion and its
    // effects.
    board.Seconds(0.7);
    EXPECT_TRUE(t->bottleFull_Effects->activeSelf());
}

}  // namespace
}  // namespace decant::board

namespace decant::board {
namespace {

TEST(BottleController, LoadRestoresTheRevealCountAndTheExtraSlotLooks) {
    // What the save-file reader does after rewriting a bottle's fields.
    testing::Board board(testing::MakeLevel({"RGYB", "RR", ""}, 1), 12);  // hidden, with the extra slot
    BottleController* b = board.bottle(0);
    // A reveal count of 3 covers the slots below index 2: slot 1 is hidden and slot 2 shown,
    // although slot 2 was covered when the level started.
    b->Load(3);
    EXPECT_EQ(b->ShaderMat->GetColor("_C2"), b->HideColor);
    EXPECT_NE(b->ShaderMat->GetColor("_C3"), b->HideColor);
    // The extra slot stands after the level's own bottles, so it is the last one.
    BottleController* extra = board.bottle(board.count() - 1);
    ASSERT_TRUE(extra->ItsGhostBonus);
    extra->Change([](core::Bottle& s) { s.placeholder = false; });  // a saved extra slot that had been used
    // The stored flag has to be changed before this call, which brings the slot's looks into line
    // with it.
    extra->Load(0);
    EXPECT_FALSE(extra->BonusObject->activeSelf());
}

}  // namespace
}  // namespace decant::board
