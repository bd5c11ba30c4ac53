#pragma once

// The shipped catalogue's levels played in a real game scene for the no-win notice and the hint: pours by
// taps, panels over the board put away, and the board coded for the exact solver as a reference.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "../board/BoardTestSupport.h"
#include "economy/HintGiver.h"
#include "economy/NoWinNotice.h"
#include "levels/ExactSolver.h"
#include "levels/play/OutlookWatcher.h"

namespace decant::levels::testing {

using board::testing::Board;
using testsupport::ShippedData;

// The board as the exact solver sees it: the bottles in play (the extra slot once it is a bottle), every
// layer with its true colour, hidden ones as the game hides them.
inline SolverBoard CodedBoard(const Board& b) {
    core::Board board;
    board.filledToWin = b.levle->m_currentLevel.Numberofbottles_FilledToWin;
    for (const board::BottleController* bottle : b.levle->bottles)
        board.bottles.push_back(bottle->state);
    return BoardFromCore(board);
}

// Shown panels over the board (the level-numbered prompts) put away, as a player would close them.
inline void ClearPanels(Board& b) {
    if (engine::GameObject* panels = b.world.Find("PanelsCanvas"))
        for (int i = 0; i < panels->transform().childCount(); ++i)
            panels->transform().GetChild(i)->gameObject().SetActive(false);
}

inline void Pour(Board& b, int from, int to) {
    b.Tap(from);
    b.Tap(to);
    b.Settle();
    b.Frame();
}

// Frames until the watcher has decided about the board (false: it did not within the limit).
inline bool Decided(Board& b, double limit = 30) {
    auto* watcher = b.world.FindObjectOfType<OutlookWatcher>();
    return b.RunUntil([watcher] { return watcher->answer() != nullptr; }, limit);
}

}  // namespace decant::levels::testing
