/*
 * Prints the source bottle's state frame by frame while it pours into an empty one, for four
 * different fillings; it asserts nothing.
 */
#include "../board/BoardTestSupport.h"
namespace decant::board {
TEST(Scratch, TracePour) {
    using testing::Board; using testing::MakeLevel;
    // Bottom layer first: BRR has two R on top of a B, the others hold a single colour.
    for (auto src : {"R", "RR", "RRRR", "BRR"}) {
    Board board(MakeLevel({src, ""}, 1), 1);
    BottleController* s = board.bottle(0);
    board.Tap(0); board.Tap(1);
    for (int f = 0; f < 80; ++f) {
        bool line = s->lineRenderer && s->lineRenderer->gameObject()->activeSelf();
        // Printed before the frame runs, so f0 is the state the two taps left.
        printf("%s f%d n=%d fill=%.3f rot=%.1f line=%d active=%d\n", src, f, s->numberOfColorsInBottle, s->FillAmount(),
               s->RotationObj->localRotationZ(), line, s->Active);
        board.Frame();
    }
    }
}
}
