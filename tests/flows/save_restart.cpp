// The save file in the real game scene: written where play changes the board, brought back by a fresh load
// of the scene, and never the cause of a broken level.

#include <filesystem>

#include "levels/SaveLoadData.h"
#include "save_support.h"

namespace decant::levels {

using common::Level;
namespace {

namespace fs = std::filesystem;
using testing::MakeLevel;
using testing::SavedBoard;

// One record of the file, as the game writes it: `layers` bottom first in the palette's letters.
std::string Record(const std::string& layers, bool full = false, bool ghost = false) {
    std::string colours[4] = {"000000FF", "000000FF", "000000FF", "000000FF"};
    for (std::size_t i = 0; i < layers.size() && i < 4; ++i)
        colours[i] = board::testing::Paint(layers[i]).ToHex();
    const std::string top = layers.empty() ? colours[0] : colours[layers.size() - 1];
    return "{\"colorBack1\":\"" + colours[0] + "\",\"colorBack2\":\"" + colours[1] + "\",\"colorBack3\":\"" +
           colours[2] + "\",\"colorBack4\":\"" + colours[3] + "\",\"topColor\":\"" + top +
           "\",\"Full\":" + (full ? "true" : "false") +
           ",\"isHidden\":false,\"ItsGhostBonus\":" + (ghost ? "true" : "false") +
           ",\"unlockedColor\":4,\"numberColors\":" + std::to_string(layers.size()) +
           ",\"fillAmount\":0.3,\"numberOfTopColorLayers\":1}";
}
std::string File(const std::vector<std::string>& records, int fulled = 0) {
    std::string list;
    for (const std::string& r : records)
        list += (list.empty() ? "" : ",") + r;
    return "{\"bottle_fulled_temp\":" + std::to_string(fulled) +
           ",\"BootleIsUsed\":false,\"colorBackArr\":[" + list + "]}";
}

// Level 8 has the extra slot; a restart brings back every bottle's layers, count and full state, and the
// waiting extra slot; each bottle shows the liquid level of its layer count.
TEST(GameSceneSave, RestartRestoresTheBoard) {
    SavedBoard saved(MakeLevel({"RBB", "BRR", "", "RRR"}, 3), 8);
    saved.Pour(0, 2);
    saved.Pour(1, 3);
    ASSERT_EQ(saved.Layers(), "R|BR|BB|RRRR|");
    ASSERT_TRUE(saved.board().bottle(3)->Full);
    EXPECT_EQ(saved.DataIsSave(), 1);

    saved.Restart();
    EXPECT_EQ(saved.Layers(), "R|BR|BB|RRRR|");
    EXPECT_EQ(saved.levle().bottle_fulled, 1);
    board::BottleController* full = saved.board().bottle(3);
    EXPECT_TRUE(full->Full);
    EXPECT_FALSE(full->t_1);
    EXPECT_TRUE(full->Cork->activeSelf());
    EXPECT_FALSE(full->collider->enabled());
    for (int i = 0; i < saved.board().count(); ++i) {
        board::BottleController* b = saved.board().bottle(i);
        EXPECT_FLOAT_EQ(b->FillAmount(), b->fillamounts[static_cast<size_t>(b->numberOfColorsInBottle)]) << i;
    }
    EXPECT_TRUE(saved.levle().bottles.back()->ItsGhostBonus);
    EXPECT_TRUE(saved.levle().bottles.back()->BonusObject->activeSelf());
    // The restored board plays on.
    saved.Pour(1, 0);
    EXPECT_EQ(saved.Layers(), "RR|B|BB|RRRR|");
    EXPECT_TRUE(saved.board().warnings.empty()) << saved.board().warnings.front();
}

// A channel of 0.25 is written as "40" and reads back as 64/255.
TEST(GameSceneSave, ColoursComeBackQuantised) {
    Level level = MakeLevel({"RB", "GB", ""}, 3);
    level.numberOfBottlesOnlevel[1].bottleColors[0] = engine::Color{0.25f, 0.5f, 0.75f, 1};
    SavedBoard saved(level, 3);
    saved.Pour(0, 2);
    EXPECT_NE(saved.Contents().find("\"colorBack1\":\"40"), std::string::npos) << saved.Contents();
    saved.Restart();
    const engine::Color back = saved.board().bottle(1)->bottleColors[0];
    EXPECT_FLOAT_EQ(back.r, 64.0f / 255.0f);
    EXPECT_EQ(saved.board().Colors(0), "R");
    EXPECT_EQ(saved.board().Colors(2), "B");
}

// When the board is written: before the pour with the state before it, after it with the state after it,
// and deleted by the winning pour at once and again when the win screen opens. The won board is never
// written: reopened, it would be a level that can no longer be won.
TEST(GameSceneSave, WrittenAroundEveryPourAndDeletedOnTheWin) {
    SavedBoard saved(MakeLevel({"RRR", "BR", "", "GGGG"}, 1), 3);
    saved.board().Tap(1);
    saved.board().Tap(2);
    ASSERT_TRUE(saved.board().bottle(1)->Active);
    EXPECT_NE(saved.Contents().find("\"numberColors\":2"), std::string::npos) << "the state before the pour";
    saved.board().Settle();
    EXPECT_EQ(saved.Contents().find("\"numberColors\":2"), std::string::npos) << saved.Contents();
    EXPECT_EQ(saved.DataIsSave(), 1);

    saved.Pour(2, 0);  // the winning pour
    EXPECT_EQ(saved.DataIsSave(), 0);
    EXPECT_EQ(saved.Contents(), "");
    saved.levle().Save();  // a late save request after the win writes nothing
    EXPECT_EQ(saved.Contents(), "");
    // Something else wrote meanwhile: the second delete still clears it.
    saved.levle().saveLoadData->Save(std::vector<SaveLoadData::BottleState>(1), 1, false);
    ASSERT_EQ(saved.DataIsSave(), 1);
    saved.board().Seconds(LevleGeneartor::kWinDelay + 0.1);
    EXPECT_EQ(saved.DataIsSave(), 0) << "deleted again as the win screen opens";
    EXPECT_EQ(saved.Contents(), "");
}

TEST(GameSceneSave, GoingOnDeletesTheSave) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    saved.Pour(0, 2);
    ASSERT_EQ(saved.DataIsSave(), 1);
    saved.levle().loadNextLevel();
    EXPECT_EQ(saved.DataIsSave(), 0);
    EXPECT_EQ(saved.Contents(), "");
}

TEST(GameSceneSave, LevelsSevenAndNineAreNeverWritten) {
    for (int level : {7, 9}) {
        SCOPED_TRACE(level);
        SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), level);
        saved.Pour(0, 2);
        ASSERT_EQ(saved.Layers(), "R|GB|B|");
        EXPECT_FALSE(fs::exists(saved.File()));
        EXPECT_EQ(saved.DataIsSave(), -1);
    }
}

struct FileCase {
    const char* name;
    std::vector<std::string> records;
    std::string after;
};

// Records apply to the bottles in order: fewer records leave the rest as set up, empty records beyond the
// board are ignored. Either way the level plays on.
TEST(GameSceneSave, RecordsApplyToTheBottlesThereAre) {
    const std::vector<FileCase> cases = {
        {"fewer records than bottles", {Record("R"), Record("GBB")}, "R|GBB|"},
        {"more records than bottles",
         {Record("R"), Record("GBB"), Record(""), Record(""), Record("")},
         "R|GBB|"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3, [&](SavedBoard& s) {
            s.WriteFile(File(c.records));
            store::Prefs::SetInt(common::keys::DataIsSave, 1);
        });
        EXPECT_EQ(saved.Layers(), c.after);
        EXPECT_TRUE(saved.board().warnings.empty()) << saved.board().warnings.front();
        saved.Pour(1, 2);
        EXPECT_EQ(saved.board().Colors(2), "BB");
    }
}

// A save that would mix saved and set-up bottles into a board play cannot produce is not applied at all:
// one warning line, the level as set up, the file kept aside.
TEST(GameSceneSave, ImpossibleBoardIsNotAppliedAtAll) {
    const std::vector<FileCase> cases = {
        {"one bad record among good ones",
         {Record("R"), R"({"colorBack1":"43A047FF"})", Record("BB")},
         "RB|GB|"},
        {"a colour loses a layer", {Record("R"), Record("G"), Record("B")}, "RB|GB|"},
        {"a colour gains a layer", {Record("RB"), Record("GB"), Record("B")}, "RB|GB|"},
        {"a colour the level does not have", {Record("RY"), Record("GB"), Record("B")}, "RB|GB|"},
        {"full records that are not sorted",
         {Record("RB", true), Record("GB", true), Record("", true)},
         "RB|GB|"},
        {"a full record holding liquid beyond the board",
         {Record(""), Record(""), Record(""), Record("RBGB", true)},
         "RB|GB|"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3, [&](SavedBoard& s) {
            s.WriteFile(File(c.records, 3));
            store::Prefs::SetInt(common::keys::DataIsSave, 1);
        });
        EXPECT_EQ(saved.Layers(), c.after);
        EXPECT_EQ(saved.levle().bottle_fulled, 0);
        ASSERT_EQ(saved.board().warnings.size(), 1u);
        EXPECT_NE(saved.board().warnings[0].find("nothing is applied"), std::string::npos)
            << saved.board().warnings[0];
        EXPECT_TRUE(fs::exists(saved.dir / "SaveLine.json.corrupt"));
        EXPECT_EQ(saved.DataIsSave(), 0);
    }
}

// Killed between a pour's return (the board was saved) and its completion step: the sorted bottle comes
// back corked and counted, and the restored level plays on to its win.
TEST(GameSceneSave, SortedBottleSavedBeforeItsCompletionComesBackCorked) {
    SavedBoard saved(MakeLevel({"RBB", "BRR", "", "RB"}, 2), 3, [](SavedBoard& s) {
        s.WriteFile(File({Record(""), Record("B"), Record("BBB"), Record("RRRR")}, 0));
        store::Prefs::SetInt(common::keys::DataIsSave, 1);
    });
    ASSERT_EQ(saved.Layers(), "|B|BBB|RRRR");
    board::BottleController* sorted = saved.board().bottle(3);
    EXPECT_TRUE(sorted->Full);
    EXPECT_FALSE(sorted->t_1);
    EXPECT_TRUE(sorted->Cork->activeSelf());
    EXPECT_FALSE(sorted->collider->enabled());
    EXPECT_EQ(saved.levle().bottle_fulled, 1);
    EXPECT_EQ(saved.DataIsSave(), 1);
    int wins = 0;
    saved.levle().hooks.winLevel = [&] { ++wins; };
    saved.levle().hooks.completeGame = [&] { ++wins; };  // level 3 is the catalogue's last
    saved.Pour(1, 2);
    EXPECT_EQ(saved.levle().bottle_fulled, 2);
    saved.board().Seconds(LevleGeneartor::kWinDelay + 0.5);
    EXPECT_EQ(wins, 1);
}

// The same kill on the level's last pour: every bottle is sorted, so the restored level is won.
TEST(GameSceneSave, WonBoardSavedBeforeItsCompletionIsWon) {
    SavedBoard saved(MakeLevel({"RRBB", "BBRR", ""}, 2), 3, [](SavedBoard& s) {
        s.WriteFile(File({Record("RRRR"), Record(""), Record("BBBB", true)}, 1));
        store::Prefs::SetInt(common::keys::DataIsSave, 1);
    });
    EXPECT_EQ(saved.levle().bottle_fulled, 2);
    EXPECT_TRUE(saved.board().bottle(0)->Full);
    EXPECT_EQ(saved.DataIsSave(), 0) << "the win deletes the save";
    int wins = 0;
    saved.levle().hooks.winLevel = [&] { ++wins; };
    saved.levle().hooks.completeGame = [&] { ++wins; };  // level 3 is the catalogue's last
    saved.board().Seconds(LevleGeneartor::kWinDelay + 0.5);
    EXPECT_EQ(wins, 1);
}

// The extra slot was turned into a bottle and the file says so: it comes back playable and the bonus
// stays spent.
TEST(GameSceneSave, UsedExtraSlotComesBackPlayable) {
    SavedBoard saved(MakeLevel({"RBB", "BRR", "", "RB"}, 3), 8);
    saved.levle().AddBottleGhost();
    saved.levle().Save();
    saved.Restart();
    EXPECT_TRUE(saved.levle().Add_bottle_used);
    board::BottleController* extra = saved.levle().bottles.back();
    EXPECT_FALSE(extra->ItsGhostBonus);
    EXPECT_FALSE(extra->BonusObject->activeSelf());
    saved.Pour(0, 4);
    EXPECT_EQ(saved.board().Colors(4), "BB");
}

// A torn file: one warning line, the level as set up, the file kept aside, and the next move saves afresh.
TEST(GameSceneSave, TornFileLeavesThePlayableLevel) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3, [](SavedBoard& s) {
        const std::string whole = File({Record("R"), Record("GBB")});
        s.WriteFile(whole.substr(0, whole.size() / 2));
        store::Prefs::SetInt(common::keys::DataIsSave, 1);
    });
    EXPECT_EQ(saved.Layers(), "RB|GB|");
    EXPECT_EQ(saved.board().warnings.size(), 1u);
    EXPECT_TRUE(fs::exists(saved.dir / "SaveLine.json.corrupt"));
    EXPECT_EQ(saved.DataIsSave(), 0);
    saved.Pour(0, 2);
    EXPECT_EQ(saved.DataIsSave(), 1);
    saved.Restart();
    EXPECT_EQ(saved.Layers(), "R|GB|B");
}

// The game was killed after writing the new board's temporary file but before renaming it over: the old
// board comes back whole and the leftover goes.
TEST(GameSceneSave, KilledBeforeTheRenameKeepsTheOldBoard) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    saved.Pour(0, 2);
    const std::string old = saved.Contents();
    std::ofstream(saved.dir / "SaveLine.json.tmp-4242-0", std::ios::binary) << old.substr(0, old.size() / 3);
    saved.Restart();
    EXPECT_EQ(saved.Layers(), "R|GB|B");
    EXPECT_EQ(saved.dir.Names(), std::vector<std::string>{"SaveLine.json"});
    EXPECT_TRUE(saved.board().warnings.empty()) << saved.board().warnings.front();
}

}  // namespace
}  // namespace decant::levels
