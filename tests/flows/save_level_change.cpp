// The save file when the level changes other than by winning: the level list and the main-menu action start
// the new level from its set-up, never on the board saved for the level being left.

#include "save_support.h"
#include "services/BuildEnvironment.h"

namespace decant::levels {

using common::Level;
namespace {

using testing::MakeLevel;
using testing::SavedBoard;
namespace keys = common::keys;
using store::Prefs;

// Every level of the catalogue is this one, so a board saved on one level fits every other: nothing but the
// flow keeps it off the next level.
Level Twin() {
    return MakeLevel({"RB", "BR", ""}, 2);
}

struct ListCase {
    const char* name;
    int chosen;
    std::string layers;  // the board the chosen level starts with
    int dataIsSave;
};

TEST(GameSceneSave, ALevelChosenFromTheListStartsFromItsSetUpAndTheSameLevelResumes) {
    const std::vector<ListCase> cases = {
        {"another level", 4, "RB|BR|", 0},
        {"the level being played", 5, "R|BR|B", 1},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(Twin(), 5);
        saved.Pour(0, 2);
        ASSERT_EQ(saved.Layers(), "R|BR|B");
        ASSERT_EQ(saved.DataIsSave(), 1);

        ASSERT_TRUE(saved.board().TapNamed("openLevelList"));
        saved.board().Frame();  // the list builds its buttons
        ASSERT_TRUE(saved.board().TapNamed("startLevels_" + std::to_string(c.chosen)));
        ASSERT_TRUE(saved.RunUntilReloaded());
        EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), c.chosen);
        EXPECT_EQ(saved.Layers(), c.layers);
        EXPECT_EQ(saved.DataIsSave(), c.dataIsSave);
        if (c.dataIsSave == 0) {
            EXPECT_EQ(saved.Contents(), "");  // emptied as DelSave leaves it
        }
    }
}

// The main-menu action ("Play on" after the last level) jumps to level 10. A board can still be saved there:
// the tester's skip ends the last level without deleting it.
TEST(GameSceneSave, TheMainMenuJumpStartsLevelTenFromItsSetUp) {
    services::BuildEnvironment().Set("DEBUG", "true");  // test mode, for the tester's skip
    SavedBoard saved(Twin(), 12);
    saved.Pour(0, 2);
    ASSERT_EQ(saved.DataIsSave(), 1);
    ASSERT_TRUE(saved.board().TapNamed("Skip_Level"));
    ASSERT_TRUE(
        saved.board().RunUntil([&] { return saved.board().world.Find("win_all_panel")->activeSelf(); }));
    ASSERT_TRUE(saved.board().TapNamed("openMainMenu"));
    ASSERT_TRUE(saved.RunUntilReloaded());
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 10);
    EXPECT_EQ(saved.Layers(), "RB|BR||");  // with the waiting extra slot
    EXPECT_EQ(saved.DataIsSave(), 0);
    EXPECT_EQ(saved.Contents(), "");
    services::BuildEnvironment().Clear();
}

}  // namespace
}  // namespace decant::levels
