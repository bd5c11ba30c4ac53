// Pours through the real input path: tap the source, tap the target, run the frames.

#include <cmath>

#include "../board/BoardTestSupport.h"
#include "../reliability/BoardInvariants.h"

namespace decant::board {
namespace {

using testing::Board;
using testing::MakeLevel;

struct PourCase {
    const char* name;
    std::vector<std::string> bottles;
    int levelNumber;  // 12 is a hidden level
    int from, to;
    bool poured;
    std::string fromAfter, toAfter;  // layers, bottom first
    int k, rotationIndex;
    std::function<void(Board&)> prepare;  // after the bottles have started
};

TEST(BottleController, PourCasesThroughTaps) {
    // A colour that agrees with blue to three decimals in r, g and b but is not equal to it.
    auto nearlyBlue = [](Board& b) {
        b.bottle(1)->Change([](core::Bottle& s) { s.layers[2].r += 0.0001f; });
        b.bottle(1)->UpdtColor();
    };
    const std::vector<PourCase> cases = {
        {"a run into an empty bottle", {"RBBB", ""}, 1, 0, 1, true, "R", "BBB", 3, 2, {}},
        {"four equal layers all move", {"GGGG", ""}, 1, 0, 1, true, "", "GGGG", 4, 3, {}},
        {"one free slot takes one layer of a run of three",
         {"RBBB", "GYB"},
         1,
         0,
         1,
         true,
         "RBB",
         "GYBB",
         1,
         0,
         {}},
        {"a full target is refused", {"RB", "GGYB"}, 1, 0, 1, false, "RB", "GGYB", 0, 0, {}},
        {"different top colours are refused", {"RB", "GY"}, 1, 0, 1, false, "RB", "GY", 0, 0, {}},
        {"an empty target accepts any colour", {"YP", ""}, 1, 0, 1, true, "Y", "P", 1, 2, {}},
        {"colours equal to thousandths are different colours",
         {"RB", "GYB"},
         1,
         0,
         1,
         false,
         "RB",
         "GYB",
         0,
         0,
         nearlyBlue},
        {"a hidden bottle of four layers pours only its top layer",
         {"RBBB", ""},
         12,
         0,
         1,
         true,
         "RBB",
         "B",
         1,
         0,
         {}},
    };
    for (const PourCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(MakeLevel(c.bottles, 1), c.levelNumber);
        if (c.prepare) c.prepare(board);
        BottleController* from = board.bottle(c.from);
        const std::string toBefore = board.Colors(c.to);
        board.Tap(c.from);
        EXPECT_EQ(board.game->FirstBottle, from);
        board.Tap(c.to);
        if (c.poured) {
            EXPECT_TRUE(from->Active);
            EXPECT_EQ(from->numberOfColorsToTransfer, c.k);
            EXPECT_EQ(from->rotationIndex, c.rotationIndex);
        } else {
            EXPECT_FALSE(from->Active);
            EXPECT_TRUE(from->bottle_Animator->GetBool("not_the_same"));               // the refusal shake
            EXPECT_EQ(from->transform().localPosition().y, from->originalPosition.y);  // back at rest
            EXPECT_EQ(board.Colors(c.to), toBefore);
        }
        reliability::ExpectBoardInvariants(board.world, board.data.levels.game_levels[c.levelNumber - 1]);
        board.Settle();
        reliability::ExpectBoardInvariants(board.world, board.data.levels.game_levels[c.levelNumber - 1]);
        EXPECT_EQ(board.Colors(c.from), c.fromAfter);
        EXPECT_EQ(board.Colors(c.to), c.toAfter);
        EXPECT_EQ(board.game->FirstBottle, nullptr);
    }
}

TEST(BottleController, FourEqualSlotsWithFewerLayersAreNotCompletedButRevealedWhenHidden) {
    for (int levelNumber : {1, 12}) {
        SCOPED_TRACE(levelNumber);
        // The target holds two blue layers over two stale blue slots; one more layer makes three.
        Board board(MakeLevel({"RB", "BB.BB"}, 1), levelNumber);
        BottleController* target = board.bottle(1);
        if (levelNumber == 12) {
            ASSERT_EQ(target->unlockedColor, 2);  // slot 0 hidden
        }
        board.Tap(0);
        board.Tap(1);
        board.Settle();
        EXPECT_EQ(target->numberOfColorsInBottle, 3);
        EXPECT_FALSE(target->Full);
        EXPECT_EQ(board.levle->bottle_fulled, 0);
        EXPECT_EQ(target->unlockedColor, levelNumber == 12 ? 0 : 4);
    }
}

// The counts change at their moments: the target's in the frame of the second tap, the source's when the tilt
// ends; the return lasts a third of a second, the completion step follows 0.15 s later, its effects 0.7 s
// after.
TEST(BottleController, MomentsOfOnePour) {
    Board board(MakeLevel({"RBBB", "B", "", "RR"}, 2));
    BottleController* s = board.bottle(0);
    BottleController* t = board.bottle(1);
    board.Tap(0);
    const int layerBefore = s->SortingSprite[0]->sortingOrder;
    board.Tap(1);
    const double tapTime = board.world.time().time;
    EXPECT_EQ(t->numberOfColorsInBottle, 4);  // at once
    EXPECT_EQ(s->numberOfColorsInBottle, 4);  // the moving layers still count in the source
    EXPECT_TRUE(s->Active);
    EXPECT_TRUE(t->Set);
    EXPECT_FALSE(s->collider->enabled());
    EXPECT_EQ(s->ShaderMat->GetInt("_enable"), 1);
    EXPECT_EQ(s->SortingSprite[0]->sortingOrder, layerBefore + 7);
    EXPECT_FLOAT_EQ(s->rotSpeed, 2.3f);  // four layers: the slowest tilt until the liquid flows

    double tiltEnd = -1, returnEnd = -1, completed = -1;
    bool sawFlow = false;
    float maxTargetLevel = -1;
    while (board.world.time().time - tapTime < 3) {
        board.Frame();
        const double now = board.world.time().time;
        if (t->ItsFilling) {
            sawFlow = true;
            EXPECT_FLOAT_EQ(s->rotSpeed, 1.0f);
            EXPECT_EQ(s->ShaderMat->GetInt("_Mover"), 1);
            EXPECT_TRUE(s->lineRenderer->gameObject()->activeSelf());
        }
        maxTargetLevel = std::max(maxTargetLevel, t->FillAmount());
        if (tiltEnd < 0 && s->numberOfColorsInBottle == 1) {
            tiltEnd = now;
            EXPECT_TRUE(s->Active);
            EXPECT_FALSE(t->ItsFilling);
            EXPECT_EQ(s->ShaderMat->GetInt("_Mover"), 0);
        }
        if (returnEnd < 0 && tiltEnd > 0 && !s->Active) {
            returnEnd = now;
            EXPECT_TRUE(t->notsave);
            EXPECT_FALSE(t->Set);
            EXPECT_TRUE(s->collider->enabled());
            EXPECT_EQ(s->ShaderMat->GetInt("_enable"), 0);
            EXPECT_EQ(s->SortingSprite[0]->sortingOrder, layerBefore);
            EXPECT_EQ(s->transform().localPosition().x, s->originalPosition.x);
            EXPECT_EQ(s->transform().localPosition().y, s->originalPosition.y);
            EXPECT_FLOAT_EQ(s->RotationObj->localRotationZ(), 0);
            EXPECT_FALSE(t->Full);
        }
        if (completed < 0 && t->Full) completed = now;
        if (completed > 0 && t->bottleFull_Effects->activeSelf()) break;
    }
    const double effects = board.world.time().time;
    ASSERT_GT(tiltEnd, 0);
    ASSERT_GT(returnEnd, 0);
    ASSERT_GT(completed, 0);
    EXPECT_TRUE(sawFlow);
    EXPECT_LE(maxTargetLevel, t->fillamounts[4] + 1e-6f);  // never above the level of its layer count
    EXPECT_NEAR(returnEnd - tiltEnd, 1.0 / 3, 1.5 * testing::kStep);
    EXPECT_NEAR(completed - returnEnd, 0.15, 1.5 * testing::kStep);
    EXPECT_NEAR(effects - completed, 0.7, 1.5 * testing::kStep);
    EXPECT_FALSE(t->notsave);
    EXPECT_TRUE(t->Cork->activeSelf());
    EXPECT_FALSE(t->collider->enabled());
    EXPECT_EQ(board.levle->bottle_fulled, 1);
    // The source ends showing the layer it keeps.
    EXPECT_NEAR(s->FillAmount(), s->fillamounts[1], 1e-4f);
}

// One layer into an empty bottle rises to the one-layer mark and no higher, frame by frame, from a source
// of any height.
TEST(BottleController, OneLayerIntoAnEmptyBottleNeverPassesItsMark) {
    for (const char* source : {"B", "RB", "RRB", "RRRB"}) {
        SCOPED_TRACE(source);
        Board board(MakeLevel({source, "", "BBB", "RRR"}, 2));
        BottleController* t = board.bottle(1);
        board.Tap(0);
        board.Tap(1);
        float highest = -1;
        for (int frame = 0; frame < 180; ++frame) {
            board.Frame();
            highest = std::max(highest, t->FillAmount());
        }
        EXPECT_EQ(t->numberOfColorsInBottle, 1);
        EXPECT_LE(highest, t->fillamounts[1] + 1e-6f);
        EXPECT_NEAR(t->FillAmount(), t->fillamounts[1], 1e-6f);
    }
}

TEST(BottleController, RotationSpeedByLayerCountOfTheSource) {
    const std::vector<std::pair<std::string, float>> cases = {
        {"B", 5.0f}, {"RB", 4.2f}, {"RRB", 3.8f}, {"RRRB", 2.3f}};
    for (const auto& [source, speed] : cases) {
        SCOPED_TRACE(source);
        Board board(MakeLevel({source, ""}, 1));
        board.Tap(0);
        board.Tap(1);
        EXPECT_FLOAT_EQ(board.bottle(0)->rotSpeed, speed);
    }
}

TEST(BottleController, TiltSideFollowsTheTargetsSideOfTheScreen) {
    // Three bottles stand at x = -1.9, 0 and 1.9.
    struct Case {
        int from, to;
        bool leftLip;
    };
    for (const Case& c : {Case{1, 0, true}, Case{0, 2, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(c.to);
        Board board(MakeLevel({"RB", "RB", "RB"}, 1));
        BottleController* s = board.bottle(c.from);
        BottleController* t = board.bottle(c.to);
        board.Tap(c.from);
        board.Tap(c.to);
        EXPECT_EQ(s->choosenRotationPoint, c.leftLip ? s->leftRotationPoint : s->rightRotationPoint);
        EXPECT_FLOAT_EQ(s->SideRotation.z, c.leftLip ? 1.0f : -1.0f);
        EXPECT_FLOAT_EQ(s->directionMultiplier, -1);
        const engine::Vector3 anchor = (c.leftLip ? t->rightRotationPoint : t->leftRotationPoint)->position();
        board.Seconds(0.25);  // the move has ended
        EXPECT_NEAR(s->transform().position().x, anchor.x, 1e-4f);
        EXPECT_NEAR(s->transform().position().y, anchor.y, 1e-4f);
    }
}

TEST(BottleController, TwoSourcesPouringIntoOneTargetCompleteItOnce) {
    Board board(MakeLevel({"RB", "BB", "YB", "RR", "YY"}, 1));
    board.Tap(0);
    board.Tap(1);
    board.Frames(3);
    board.Tap(2);  // the target is receiving: still accepted
    board.Tap(1);
    EXPECT_TRUE(board.bottle(2)->Active);
    EXPECT_EQ(board.bottle(1)->numberOfColorsInBottle, 4);
    board.Settle();
    board.Seconds(0.5);
    EXPECT_EQ(board.Colors(1), "BBBB");
    EXPECT_TRUE(board.bottle(1)->Full);
    EXPECT_EQ(board.levle->bottle_fulled, 1);
    EXPECT_EQ(board.Colors(0), "R");
    EXPECT_EQ(board.Colors(2), "Y");
}

// The stream runs while liquid leaves the source: an emptied source (nothing drawn at a level of 0 or below)
// has no stream from that frame on, a source that keeps layers pours until its tilt ends; the target's splash
// follows the stream. Two sources side by side: the one that ends first leaves the other's stream on.
TEST(BottleController, TheStreamStopsWhenTheLastMovingLayerHasLeft) {
    struct Case {
        const char* from;
        float keptLevel;  // the source's level once its layers have gone
    };
    for (const Case c : {Case{"R", 0}, Case{"RR", 0}, Case{"RRRR", 0}, Case{"BRR", 0.22f}}) {
        SCOPED_TRACE(c.from);
        Board board(MakeLevel({c.from, ""}, 1), 1);
        BottleController* source = board.bottle(0);
        BottleController* target = board.bottle(1);
        engine::GameObject* line = board.game->lineRenderer->gameObject();
        const int layers = source->numberOfColorsInBottle;
        board.Tap(0);
        board.Tap(1);
        int streamFrames = 0, lastStreamFrame = -1, lastCountedFrame = -1;
        for (int f = 0; f < 90 && source->Active; ++f) {
            if (line->activeSelf()) {
                ++streamFrames;
                lastStreamFrame = f;
                EXPECT_GT(source->FillAmount(), c.keptLevel) << "frame " << f;
            } else {
                EXPECT_FALSE(target->ItsFilling) << "frame " << f;
            }
            if (source->numberOfColorsInBottle == layers) lastCountedFrame = f;
            const bool filling = target->ItsFilling;
            board.Frame();  // the splash is drawn in the next frame's picture, like the line
            EXPECT_EQ(target->Particle->activeSelf(), filling) << "frame " << f;
        }
        EXPECT_GT(streamFrames, 3);
        if (c.keptLevel > 0) {
            EXPECT_EQ(lastStreamFrame, lastCountedFrame) << "pours until its tilt ends";
        }
        board.Settle();
        EXPECT_EQ(board.Colors(1), std::string(c.from).substr(c.keptLevel > 0 ? 1 : 0));
        EXPECT_FALSE(line->activeSelf());
    }
}

TEST(BottleController, AStreamThatEndsLeavesTheOtherPoursStreamOn) {
    Board board(MakeLevel({"R", "GGGG", "", ""}, 1), 1);
    engine::GameObject* line = board.game->lineRenderer->gameObject();
    board.Tap(1);
    board.Tap(3);  // four layers pour slowly
    board.Frames(4);
    board.Tap(0);
    board.Tap(2);  // one layer pours fast and ends first
    int dark = 0, fastEnded = -1;
    bool fastStarted = false;
    for (int f = 0; board.bottle(3)->ItsFilling && f < 200; ++f) {
        if (!line->activeSelf()) ++dark;
        fastStarted = fastStarted || board.bottle(2)->ItsFilling;
        if (fastStarted && fastEnded < 0 && !board.bottle(2)->ItsFilling) fastEnded = f;
        board.Frame();
    }
    EXPECT_GT(fastEnded, 0) << "the fast pour ended while the slow one still ran";
    EXPECT_EQ(dark, 0) << "frames the running pour had no stream";
}

TEST(BottleController, CompletionStepStaysWithThePourThatScheduledIt) {
    // The source pours blue into bottle 1, then, within the 0.15 s before that pour's completion step, green
    // into bottle 2. Each completion step tests its own target, and the first never ends the second pour.
    Board board(MakeLevel({"RGB", "BBB", "GGG", ""}, 3));
    BottleController* s = board.bottle(0);
    board.Tap(0);
    board.Tap(1);
    ASSERT_TRUE(board.RunUntil([&] { return !s->Active; }));
    board.Tap(0);
    board.Tap(2);
    ASSERT_TRUE(s->Active);
    EXPECT_FALSE(board.bottle(1)->Full);  // its step has not run yet
    board.Seconds(0.2);
    EXPECT_TRUE(board.bottle(1)->Full);
    EXPECT_EQ(s->bottleControllerRef, board.bottle(2));  // the newer pour keeps its partner
    board.Settle();
    EXPECT_TRUE(board.bottle(2)->Full);
    EXPECT_EQ(board.levle->bottle_fulled, 2);
    EXPECT_EQ(board.Colors(0), "R");
}

TEST(BottleController, ABottleAwaitingItsCompletionStepIsNotLiftedAndIsCompletedOnce) {
    // Bottle 1 receives its fourth blue layer; tapped before its completion step, it stays down, and the
    // empty bottle tapped next is not poured into.
    Board board(MakeLevel({"RB", "BBB", "", "RR"}, 2));
    board.Tap(0);
    board.Tap(1);
    ASSERT_TRUE(board.RunUntil([&] { return !board.bottle(0)->Active; }));
    ASSERT_TRUE(board.bottle(1)->BeingCompleted());
    board.Tap(1);
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    board.Tap(2);
    EXPECT_FALSE(board.bottle(1)->Active);
    board.Settle();
    board.Seconds(0.3);
    EXPECT_TRUE(board.bottle(1)->Full);
    EXPECT_EQ(board.bottle(1)->numberOfColorsInBottle, 4);
    EXPECT_EQ(board.bottle(2)->numberOfColorsInBottle, 0);
    EXPECT_EQ(board.levle->bottle_fulled, 1);
}

// After every pour, one at a time or two streams into one bottle at once, each bottle stands exactly at the
// level of its layer count, as a bottle of that count does at the level's start (a stream into an empty
// bottle alone falls short of it).
TEST(BottleController, EveryPourEndsAtTheLevelOfTheLayerCount) {
    Board board(MakeLevel({"RBG", "BB", "YG", "G", "RRYY", "", ""}, 2));
    const auto expectExactLevels = [&board](const char* after) {
        for (int i = 0; i < board.count(); ++i) {
            BottleController* b = board.bottle(i);
            EXPECT_EQ(b->FillAmount(), b->fillamounts[static_cast<size_t>(b->numberOfColorsInBottle)])
                << after << ": bottle " << i << " with " << b->numberOfColorsInBottle << " layers";
        }
    };
    const auto pour = [&board](int from, int to) {
        board.Tap(from);
        board.Tap(to);
    };
    pour(4, 5);
    board.Settle();
    expectExactLevels("YY into an empty bottle");
    pour(0, 3);
    board.Settle();
    expectExactLevels("G onto G");
    pour(0, 1);
    board.Settle();
    expectExactLevels("B onto BB");
    pour(3, 6);  // two greens into the other empty bottle ...
    board.Frames(3);
    pour(2, 6);  // ... and a third from another bottle while the first stream still runs
    ASSERT_TRUE(board.bottle(2)->Active);
    board.Settle();
    EXPECT_EQ(board.Colors(6), "GGG");
    expectExactLevels("two streams into one bottle");
    pour(2, 5);
    board.Settle();
    EXPECT_EQ(board.Colors(5), "YYY");
    expectExactLevels("Y onto YY");
}

// The board runs a pour on its timetable, not its animation: bottles drawn anew midway (a restyle, which
// ends every running animation) leave the pour to end on the board as it would have.
TEST(LiveBoard, APourEndsOnTheBoardWhenItsBottlesAreDrawnAnewMidway) {
    Board board(MakeLevel({"BBB", "B", "RR", "RR"}, 2));
    board.Tap(1);
    board.Tap(0);
    ASSERT_TRUE(
        board.RunUntil([&] { return board.bottle(1)->ItsFilling || board.bottle(0)->ItsFilling; }, 2));
    board.Frames(3);  // the liquid flows
    ASSERT_TRUE(board.bottle(1)->Active);
    board.levle->SwitchBottleInPlay();
    ASSERT_TRUE(board.RunUntil([&] { return !Pouring(board.levle->Board()); }, 5));
    board.Settle();
    EXPECT_EQ(board.Colors(0), "BBBB");
    EXPECT_EQ(board.Colors(1), "");
    BottleController* target = board.bottle(0);
    EXPECT_TRUE(target->Full);
    EXPECT_TRUE(target->Cork->activeSelf());
    EXPECT_EQ(board.levle->bottle_fulled, 1);
    EXPECT_FLOAT_EQ(target->FillAmount(), target->fillamounts[4]);
    EXPECT_FLOAT_EQ(board.bottle(1)->FillAmount(), board.bottle(1)->fillamounts[0]);
    EXPECT_FALSE(board.levle->pouringEfectLine->gameObject()->activeSelf());
    // The board plays on to the win.
    board.Tap(3);
    board.Tap(2);
    board.Settle();
    EXPECT_EQ(board.levle->bottle_fulled, 2);
    EXPECT_TRUE(core::IsWon(board.levle->Board()));
}

}  // namespace
}  // namespace decant::board
