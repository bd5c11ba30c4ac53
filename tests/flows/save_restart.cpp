// The save file in the real game scene: written where play changes the board, brought back by a fresh load
// of the scene, and never the cause of a broken level.

#include <filesystem>

#include "levels/SaveLoadData.h"
#include "save_support.h"

namespace decant::levels {
namespace {

namespace fs = std::filesystem;
using testing::MakeLevel;
using testing::SavedBoard;

// One record of the file, as the game writes it.
std::string Record(const std::string& c1, int count, bool ghost = false) {
    return std::string("{\"colorBack1\":\"") + c1 +
           "\",\"colorBack2\":\"000000FF\",\"colorBack3\":\"000000FF\",\"colorBack4\":\"000000FF\","
           "\"topColor\":\"" +
           c1 + "\",\"Full\":false,\"isHidden\":false,\"ItsGhostBonus\":" + (ghost ? "true" : "false") +
           ",\"unlockedColor\":4,\"numberColors\":" + std::to_string(count) +
           ",\"fillAmount\":0.3,\"numberOfTopColorLayers\":1}";
}
std::string File(const std::vector<std::string>& records) {
    std::string list;
    for (const std::string& r : records)
        list += (list.empty() ? "" : ",") + r;
    return "{\"bottle_fulled_temp\":0,\"BootleIsUsed\":false,\"colorBackArr\":[" + list + "]}";
}
constexpr const char* kGreen = "43A047FF";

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
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    board::BottleController* b = saved.board().bottle(1);
    b->bottleColors[0] = engine::Color{0.25f, 0.5f, 0.75f, 255};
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

// Records apply to the bottles in order: fewer records leave the rest as set up, records beyond the board
// are ignored. Either way the level plays on.
TEST(GameSceneSave, RecordsApplyToTheBottlesThereAre) {
    const std::vector<FileCase> cases = {
        {"fewer records than bottles", {Record(kGreen, 1)}, "G|GB|"},
        {"more records than bottles",
         {Record(kGreen, 1), Record(kGreen, 1), Record(kGreen, 1), Record(kGreen, 1), Record(kGreen, 1)},
         "G|G|G"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3, [&](SavedBoard& s) {
            s.WriteFile(File(c.records));
            store::Prefs::SetInt(shell::keys::DataIsSave, 1);
        });
        EXPECT_EQ(saved.Layers(), c.after);
        saved.Pour(0, 2);
        EXPECT_EQ(saved.board().Colors(2).back(), 'G');
        EXPECT_EQ(saved.board().Colors(0), "");
    }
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
        const std::string whole = File({Record(kGreen, 1)});
        s.WriteFile(whole.substr(0, whole.size() / 2));
        store::Prefs::SetInt(shell::keys::DataIsSave, 1);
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
