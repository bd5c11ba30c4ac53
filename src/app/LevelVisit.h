#pragma once

// Going straight to a level of the catalogue, as the driver's `goto_level` and `decant levels show --png`
// do: the level loaded fresh (the saved board of the level being left is dropped, the pour count and play
// time start at 0, the daily puzzle is left), and, unless panels are asked for, none of the panels that open
// by themselves over a board when a level starts (the style and bonus prompts of levels 3, 7, 9, 10 and 15,
// which are then marked as shown, and the prize wheel's own opening).

#include <string>

#include "app/GameApp.h"

namespace decant::app {

// Before the game scene loads: the preferences that make it open `level` fresh.
void PrepareLevelVisit(GameApp& app, int level, bool panels);
// After the game scene's Start ran: cancels the prize wheel's opening unless panels are asked for.
void SettleLevelVisit(GameApp& app, bool panels);
// Both, with the game scene loaded between them, and one frame more: the board then takes taps. False
// with *error set when the level is not in the catalogue.
bool GoToLevel(GameApp& app, int level, bool panels, std::string* error);

}  // namespace decant::app
