#include "levels/SaveLoadData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "common/PrefKeys.h"
#include "platform/engine/World.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/PrefStore.h"

namespace decant::levels {

using common::Bottle;
using engine::Color;
namespace {

using testsupport::kStep;

namespace fs = std::filesystem;
namespace keys = common::keys;
using State = SaveLoadData::BottleState;
using store::testing::LogCapture;
using store::testing::TempDir;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kEmpty{0, 0, 0, 1};

State Bottle(std::array<Color, 4> colors, int count, float fill) {
    State s;
    s.bottle.layers = colors;
    s.bottle.count = count;
    s.topColor = count > 0 ? colors[count - 1] : Color{};
    s.fillAmount = fill;
    s.numberOfTopColorLayers = 1;
    return s;
}

// A board as the catalogue sets it up, and the same board some moves later (every colour keeps its layers).
std::vector<State> SetUpBoard() {
    return {Bottle({kRed, kGreen, kRed, kGreen}, 4, 1.0f), Bottle({kGreen, kRed, kGreen, kRed}, 4, 1.0f),
            Bottle({kEmpty, kEmpty, kEmpty, kEmpty}, 0, -0.1f),
            Bottle({kEmpty, kEmpty, kEmpty, kEmpty}, 0, -0.1f)};
}
std::vector<State> PlayedBoard() {
    std::vector<State> board = {Bottle({kGreen, kRed, kGreen, kRed}, 1, 0.3f),
                                Bottle({kRed, kRed, kRed, kRed}, 4, 1.0f),
                                Bottle({kGreen, kGreen, kGreen, kEmpty}, 3, 0.75f),
                                Bottle({kEmpty, kEmpty, kEmpty, kEmpty}, 0, -0.1f)};
    board[1].bottle.full = true;
    board[2].bottle.hidden = true;
    board[2].bottle.revealed = 0;
    board[2].numberOfTopColorLayers = 3;
    return board;
}

void ExpectSameBottle(const State& got, const State& want, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(got.bottle.layers, want.bottle.layers);
    EXPECT_EQ(got.topColor, want.topColor);
    EXPECT_EQ(got.bottle.full, want.bottle.full);
    EXPECT_EQ(got.bottle.hidden, want.bottle.hidden);
    EXPECT_EQ(got.bottle.placeholder, want.bottle.placeholder);
    EXPECT_EQ(got.bottle.revealed, want.bottle.revealed);
    EXPECT_EQ(got.bottle.count, want.bottle.count);
    EXPECT_EQ(got.fillAmount, want.fillAmount);
    EXPECT_EQ(got.numberOfTopColorLayers, want.numberOfTopColorLayers);
}

void ExpectSameBoard(const std::vector<State>& got, const std::vector<State>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ExpectSameBottle(got[i], want[i], "bottle " + std::to_string(i));
}

class SaveLoadDataTest : public ::testing::Test {
  protected:
    SaveLoadDataTest() { store::Prefs::SetInt(keys::current_Level_Index, 12); }

    // A fresh instance on the same folder, as after a restart of the game.
    std::unique_ptr<SaveLoadData> Fresh() const {
        auto save = std::make_unique<SaveLoadData>();
        save->persistentDataPath = dir.path();
        return save;
    }
    fs::path File() const { return dir / "SaveLine.json"; }
    std::string Contents(const fs::path& p) const { return store::ReadFile(p).value_or("<missing>"); }
    void WriteRaw(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    int DataIsSave() const { return store::Prefs::GetInt(keys::DataIsSave, -1); }

    TempDir dir;
    store::ScopedPrefStore prefs;
};

TEST_F(SaveLoadDataTest, WritesCompactJsonMembersInOrder) {
    auto save = Fresh();
    std::vector<State> board = {Bottle({Color{1, 0.25f, 0, 1}, kGreen, kBlue, Color{0, 0, 0, 0}}, 3, 0.3f),
                                Bottle({kEmpty, kEmpty, kEmpty, kEmpty}, 0, 0.0f)};
    board[0].bottle.full = true;
    board[0].bottle.revealed = 2;
    board[0].numberOfTopColorLayers = 1;
    board[1].bottle.placeholder = true;
    board[1].topColor = Color{0, 0, 0, 0};
    ASSERT_TRUE(save->Save(board, 1, true));
    EXPECT_EQ(
        Contents(File()),
        R"({"bottle_fulled_temp":1,"BootleIsUsed":true,"colorBackArr":[)"
        R"({"colorBack1":"FF4000FF","colorBack2":"00FF00FF","colorBack3":"0000FFFF","colorBack4":"00000000",)"
        R"("topColor":"0000FFFF","Full":true,"isHidden":false,"ItsGhostBonus":false,"unlockedColor":2,)"
        R"("numberColors":3,"fillAmount":0.3,"numberOfTopColorLayers":1},)"
        R"({"colorBack1":"000000FF","colorBack2":"000000FF","colorBack3":"000000FF","colorBack4":"000000FF",)"
        R"("topColor":"00000000","Full":false,"isHidden":false,"ItsGhostBonus":true,"unlockedColor":4,)"
        R"("numberColors":0,"fillAmount":0.0,"numberOfTopColorLayers":1}]})");
    EXPECT_EQ(DataIsSave(), 1);
    EXPECT_EQ(save->path, File());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SaveLine.json"}) << "no temporary file is left";
}

TEST_F(SaveLoadDataTest, RoundTripAfterARestart) {
    const std::vector<State> played = PlayedBoard();
    ASSERT_TRUE(Fresh()->Save(played, 1, false));

    std::vector<State> board = SetUpBoard();
    auto loaded = Fresh()->Load(board);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bottle_fulled_temp, 1);
    EXPECT_FALSE(loaded->BootleIsUsed);
    EXPECT_EQ(loaded->applied, (std::vector<bool>{true, true, true, true}));
    ExpectSameBoard(board, played);
}

// Saved between a pour's return and its completion step: the sorted bottle comes back full.
TEST_F(SaveLoadDataTest, SortedBottleComesBackFull) {
    std::vector<State> played = PlayedBoard();
    played[1].bottle.full = false;
    ASSERT_TRUE(Fresh()->Save(played, 0, false));

    std::vector<State> board = SetUpBoard();
    ASSERT_TRUE(Fresh()->Load(board));
    ExpectSameBoard(board, PlayedBoard());
}

// Colours are kept as bytes: a channel of 0.25 is written "40" and reads back as 64/255.
TEST_F(SaveLoadDataTest, ColoursComeBackAsBytes) {
    const Color odd{0.25f, 0.5f, 1.0f / 3.0f, 1};
    std::vector<State> played = PlayedBoard();
    played[0].bottle.layers[0] = odd;
    ASSERT_TRUE(Fresh()->Save(played, 0, false));
    EXPECT_NE(Contents(File()).find(R"("colorBack1":"408055FF")"), std::string::npos);

    std::vector<State> board = SetUpBoard();
    board[1].bottle.layers[0] = odd;
    ASSERT_TRUE(Fresh()->Load(board));
    EXPECT_EQ(board[0].bottle.layers[0], (Color{64 / 255.0f, 128 / 255.0f, 85 / 255.0f, 1}));
    EXPECT_EQ(board[1].bottle.layers[0], kRed) << "8-bit colours come back exactly";
}

// The used extra slot comes back as a bottle, and the bonus stays spent.
TEST_F(SaveLoadDataTest, UsedExtraSlot) {
    std::vector<State> played = PlayedBoard();
    played[2].bottle.placeholder = false;
    ASSERT_TRUE(Fresh()->Save(played, 0, true));

    std::vector<State> board = SetUpBoard();
    board[2].bottle.placeholder = true;
    auto loaded = Fresh()->Load(board);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->BootleIsUsed);
    EXPECT_FALSE(board[2].bottle.placeholder);
    EXPECT_EQ(board[2].bottle.count, 3);
}

TEST_F(SaveLoadDataTest, LevelsSevenAndNineAreNeverWritten) {
    for (int level : {7, 9}) {
        SCOPED_TRACE(level);
        store::Prefs::SetInt(keys::current_Level_Index, level);
        EXPECT_FALSE(Fresh()->Save(PlayedBoard(), 0, false));
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(DataIsSave(), -1) << "the flag is not written either";
    }
    store::Prefs::SetInt(keys::current_Level_Index, 8);
    EXPECT_TRUE(Fresh()->Save(PlayedBoard(), 0, false));
    EXPECT_EQ(DataIsSave(), 1);
}

// Mid-pour the target already counts the moving layers and the source still holds them: such a board is
// not written, the file keeps the last settled one.
TEST_F(SaveLoadDataTest, NoWriteWhileAPourIsRunning) {
    ASSERT_TRUE(Fresh()->Save(PlayedBoard(), 1, false));
    const std::string settled = Contents(File());
    std::vector<State> moving = PlayedBoard();
    moving[2].bottle.count = 2;
    moving[0].bottle.moving = true;
    EXPECT_FALSE(Fresh()->Save(moving, 1, false));
    EXPECT_EQ(Contents(File()), settled);
    EXPECT_EQ(DataIsSave(), 1);
    moving[0].bottle.moving = false;
    EXPECT_TRUE(Fresh()->Save(moving, 1, false));
    EXPECT_NE(Contents(File()), settled);
}

TEST_F(SaveLoadDataTest, DelSaveLeavesAnEmptyFileThatLoadsNothing) {
    ASSERT_TRUE(Fresh()->Save(PlayedBoard(), 1, false));
    Fresh()->DelSave();
    EXPECT_EQ(DataIsSave(), 0);
    EXPECT_EQ(Contents(File()), "");

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    EXPECT_FALSE(Fresh()->Load(board));
    ExpectSameBoard(board, SetUpBoard());
    EXPECT_EQ(log.Warnings(), 0u);
}

TEST_F(SaveLoadDataTest, MissingFileLoadsNothing) {
    std::vector<State> board = SetUpBoard();
    EXPECT_FALSE(Fresh()->Load(board));
    ExpectSameBoard(board, SetUpBoard());
}

TEST_F(SaveLoadDataTest, FewerRecordsThanBottles) {
    std::vector<State> played = PlayedBoard();
    played.pop_back();
    ASSERT_TRUE(Fresh()->Save(played, 1, false));

    std::vector<State> board = SetUpBoard();
    auto loaded = Fresh()->Load(board);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->applied, (std::vector<bool>{true, true, true, false}));
    ExpectSameBottle(board[0], played[0], "restored");
    ExpectSameBottle(board[3], SetUpBoard()[3], "keeps its set-up");
}

// Possible after choosing another level from the list: the records with a bottle apply, the extra empty
// ones are ignored.
TEST_F(SaveLoadDataTest, MoreRecordsThanBottles) {
    const std::vector<State> played = PlayedBoard();
    ASSERT_TRUE(Fresh()->Save(played, 1, false));

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    board.resize(3);
    auto loaded = Fresh()->Load(board);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->applied, (std::vector<bool>{true, true, true}));
    ExpectSameBottle(board[1], played[1], "restored");
    EXPECT_EQ(log.Warnings(), 0u);
    EXPECT_TRUE(fs::exists(File())) << "a sound file is not kept aside";
}

// A write killed after the temporary file was written but before the rename: the old board stays whole and
// the leftover is cleared on the next load.
TEST_F(SaveLoadDataTest, WriteKilledBeforeTheRename) {
    const std::vector<State> played = PlayedBoard();
    ASSERT_TRUE(Fresh()->Save(played, 1, false));
    std::vector<State> newer = played;
    newer[0].bottle.count = 2;
    BottleSaver saver;
    for (const State& s : newer)
        saver.colorBackArr.push_back(SaveLoadData::RecordOf(s));
    const std::string text = ToJson(saver);
    std::ofstream(dir / ("SaveLine.json.tmp-" + std::to_string(store::testing::DeadPid()) + "-0"),
                  std::ios::binary)
        << text.substr(0, text.size() / 2);

    std::vector<State> board = SetUpBoard();
    ASSERT_TRUE(Fresh()->Load(board));
    ExpectSameBoard(board, played);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SaveLine.json"});
}

// A stand-in for the level controller's part in a scene: sets the board up, restores it at start when the
// flag is raised, and saves it on demand.
struct BoardStandIn : engine::Component {
    SaveLoadData* saveLoadData = nullptr;
    std::vector<State> bottles = SetUpBoard();
    bool restored = false;
    void Start() override {
        if (store::Prefs::GetInt(keys::DataIsSave, 0) == 1)
            restored = saveLoadData->Load(bottles).has_value();
    }
};

// The game scene is loaded afresh for a restart: the new scene's instance brings the board back, and a
// temporary file that a killed write left is cleared as the scene starts.
TEST_F(SaveLoadDataTest, ReloadedSceneRestoresTheBoard) {
    engine::World world;
    BoardStandIn* board = nullptr;
    world.RegisterScene(2, [&](engine::World& w) {
        auto* save = w.CreateObject("saveLoadData")->AddComponent<SaveLoadData>();
        save->persistentDataPath = dir.path();
        board = w.CreateObject("levleGeneartor")->AddComponent<BoardStandIn>();
        board->saveLoadData = save;
    });
    world.LoadSceneNow(2);
    world.Frame(kStep);
    EXPECT_FALSE(board->restored);
    board->bottles = PlayedBoard();
    ASSERT_TRUE(board->saveLoadData->Save(board->bottles, 1, false));
    std::ofstream(dir / ("SaveLine.json.tmp-" + std::to_string(store::testing::DeadPid()) + "-3"))
        << "{\"bottle_fulled_temp\":";

    world.LoadScene(2);
    world.Frame(kStep);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SaveLine.json"});
    world.Frame(kStep);
    EXPECT_TRUE(board->restored);
    ExpectSameBoard(board->bottles, PlayedBoard());
}

// [SECTION] Bad files: one log line, what can be applied is applied, the file is kept aside.

struct UnusableCase {
    const char* name;
    std::string text;
    const char* reason;  // a piece of the log line
};

class SaveLoadDataUnusable : public SaveLoadDataTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(SaveLoadDataUnusable, ChangesNothingAndIsKeptAside) {
    const UnusableCase& c = GetParam();
    WriteRaw(c.text);
    store::Prefs::SetInt(keys::DataIsSave, 1);

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    EXPECT_FALSE(Fresh()->Load(board));
    ExpectSameBoard(board, SetUpBoard());
    ASSERT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find(c.reason), std::string::npos) << log.All();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SaveLine.json.corrupt"});
    EXPECT_EQ(Contents(dir / "SaveLine.json.corrupt"), c.text);
    EXPECT_EQ(DataIsSave(), 0);
}

std::string SoundText() {
    BottleSaver saver;
    saver.bottle_fulled_temp = 1;
    for (const State& s : PlayedBoard())
        saver.colorBackArr.push_back(SaveLoadData::RecordOf(s));
    return ToJson(saver);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, SaveLoadDataUnusable, ::testing::Values(
    UnusableCase{"Torn", SoundText().substr(0, SoundText().size() - 40), "not JSON"},
    UnusableCase{"NotAnObject", "[1,2,3]", "array, not an object"},
    UnusableCase{"RootMemberMissing", R"({"bottle_fulled_temp":0,"colorBackArr":[]})", "BootleIsUsed is missing"},
    UnusableCase{"RecordsNotAnArray", R"({"bottle_fulled_temp":0,"BootleIsUsed":false,"colorBackArr":{}})",
                 "colorBackArr is object"},
    UnusableCase{"CountNotAnInteger", R"({"bottle_fulled_temp":"1","BootleIsUsed":false,"colorBackArr":[]})",
                 "bottle_fulled_temp expected a 32-bit integer"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return std::string(info.param.name); });
// clang-format on

struct BadRecordCase {
    const char* name;
    std::string from, to;  // replaced in record 1 of a sound file
    const char* reason;
};

class SaveLoadDataBadRecord : public SaveLoadDataTest, public ::testing::WithParamInterface<BadRecordCase> {};

// A record that cannot be applied: nothing of the file is applied (a board mixing saved and set-up bottles
// loses layers).
TEST_P(SaveLoadDataBadRecord, NothingIsApplied) {
    const BadRecordCase& c = GetParam();
    std::string text = SoundText();
    const std::size_t second = text.find("{\"colorBack1\"", text.find("{\"colorBack1\"") + 1);
    const std::size_t at = text.find(c.from, second);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    WriteRaw(text);
    store::Prefs::SetInt(keys::DataIsSave, 1);

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    EXPECT_FALSE(Fresh()->Load(board));
    ExpectSameBoard(board, SetUpBoard());
    ASSERT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find("record 1: " + std::string(c.reason)), std::string::npos) << log.All();
    EXPECT_NE(log.All().find("nothing is applied"), std::string::npos) << log.All();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SaveLine.json.corrupt"});
    EXPECT_EQ(DataIsSave(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Records, SaveLoadDataBadRecord, ::testing::Values(
    BadRecordCase{"CountAboveFour", R"("numberColors":4)", R"("numberColors":5)", "numberColors 5 is outside 0..4"},
    BadRecordCase{"CountBelowZero", R"("numberColors":4)", R"("numberColors":-1)", "numberColors -1 is outside"},
    BadRecordCase{"UnlockedColorOutOfRange", R"("unlockedColor":4)", R"("unlockedColor":7)",
                  "unlockedColor 7 is outside 0..4"},
    BadRecordCase{"CountTooLargeForInt", R"("numberColors":4)", R"("numberColors":4294967300)",
                  "numberColors expected a 32-bit integer"},
    BadRecordCase{"WrongType", R"("Full":true)", R"("Full":1)", "Full expected true or false"},
    BadRecordCase{"MemberMissing", R"("fillAmount":1.0,)", "", "fillAmount is missing"}),
    [](const ::testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });
// clang-format on

// A colour text that does not parse leaves that colour as it was; the rest of the record applies when the
// board still holds every layer (here the colours are above the bottle's one layer).
TEST_F(SaveLoadDataTest, BadColourTextKeepsThatColour) {
    std::string text = SoundText();
    const std::string good = R"("colorBack2":"FF0000FF")";  // record 0's second slot, above its one layer
    text.replace(text.find(good), good.size(), R"("colorBack2":"FF0000")");
    const std::string top = R"("topColor":"00FF00FF")";
    text.replace(text.find(top), top.size(), R"("topColor":"#00FF00F")");
    WriteRaw(text);

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    board[0].topColor = kBlue;
    ASSERT_TRUE(Fresh()->Load(board));
    State want = PlayedBoard()[0];
    want.bottle.layers[1] = kGreen;
    want.topColor = kBlue;
    ExpectSameBottle(board[0], want, "bad colours kept");
    ExpectSameBottle(board[1], PlayedBoard()[1], "applied");
    ASSERT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find(R"(record 0: colorBack2 "FF0000" is not eight hex digits)"), std::string::npos);
    EXPECT_NE(log.All().find(R"(record 0: topColor "#00FF00F" is not eight hex digits)"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "SaveLine.json.corrupt"));
}

// A bad layer colour changes what the bottle holds: the board loses a layer and nothing is applied.
TEST_F(SaveLoadDataTest, BadLayerColourAppliesNothing) {
    std::string text = SoundText();
    const std::string layer = R"("colorBack1":"00FF00FF")";  // record 0's one layer
    text.replace(text.find(layer), layer.size(), R"("colorBack1":"00FF00")");
    WriteRaw(text);

    LogCapture log;
    std::vector<State> board = SetUpBoard();
    board[0].bottle.layers[0] = kBlue;
    EXPECT_FALSE(Fresh()->Load(board));
    EXPECT_EQ(board[1].bottle.count, 4);
    EXPECT_FALSE(board[1].bottle.full);
    ASSERT_EQ(log.Warnings(), 1u) << log.All();
    EXPECT_NE(log.All().find("nothing is applied"), std::string::npos) << log.All();
}

TEST_F(SaveLoadDataTest, FailedWriteRaisesNoFlag) {
    std::ofstream(dir / "not-a-folder") << "x";
    SaveLoadData save;
    save.persistentDataPath = dir / "not-a-folder";
    LogCapture log;
    EXPECT_FALSE(save.Save(PlayedBoard(), 0, false));
    EXPECT_EQ(DataIsSave(), -1);
    EXPECT_EQ(log.Warnings(), 1u);
}

}  // namespace
}  // namespace decant::levels
