#include "app/GameApp.h"
#include "economy/WalletRange.h"

#include <algorithm>
#include <cstdlib>

#include "app/BoardState.h"
#include "app/GameSceneParts.h"
#include "app/RunSeed.h"
#include "app/StorageNotice.h"
#include "common/PrefKeys.h"
#include "levels/PuzzleCheck.h"
#include "levels/play/PlayTracker.h"
#include "platform/device/Device.h"
#include "platform/device/Environment.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenFit.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDir.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"

namespace decant::app {

std::filesystem::path ContentDir(const Options& options) {
    if (options.content) return *options.content;
    if (const char* env = std::getenv("DECANT_DATA"); env && *env) return env;
    return std::filesystem::path(DECANT_SOURCE_DIR) / "data";
}

std::unique_ptr<GameApp> GameApp::Create(const Options& options, std::string* error, int* exitCode) {
    std::optional<std::filesystem::path> levelsOverride;
    if (options.levels) levelsOverride = *options.levels;
    auto loaded = levels::LoadGameData(ContentDir(options), levelsOverride);
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        *error = e->ToString();
        if (exitCode) *exitCode = kExitBadData;
        return nullptr;
    }
    // The environment settings are authored data too: a bad member stops start-up like any other.
    const std::filesystem::path envFile = ContentDir(options) / "env.json";
    std::error_code ec;
    // Only a file that is not there at all is left out: a dangling link is a mistake in the data.
    if (std::filesystem::symlink_status(envFile, ec).type() != std::filesystem::file_type::not_found) {
        std::string why;
        const auto text = store::ReadFile(envFile, &why);
        std::optional<device::Environment::Problem> problem;
        if (!text) problem = device::Environment::Problem{"/", "expected a readable file (" + why + ")"};
        if (text) problem = device::Environment::Check(*text);
        if (problem) {
            *error = envFile.string() + ": " + problem->where + ": " + problem->what;
            if (exitCode) *exitCode = kExitBadData;
            return nullptr;
        }
    }
    // How the simulated SDKs behave: the default file may be left out, a named one may not, and neither may
    // be damaged.
    const std::filesystem::path simFile =
        options.sim ? std::filesystem::path(*options.sim) : ContentDir(options) / "sim.json";
    sim::SimConfig simConfig;
    if (options.sim ||
        std::filesystem::symlink_status(simFile, ec).type() != std::filesystem::file_type::not_found) {
        std::string why;
        std::optional<sim::SimConfig> read = sim::LoadSimConfig(simFile, &why);
        if (!read) {
            *error = simFile.string() + ": " + why;
            if (exitCode) *exitCode = kExitBadData;
            return nullptr;
        }
        simConfig = std::move(*read);
    }
    // A puzzle code is checked before anything of the run starts: a bad one says which check failed.
    std::optional<common::Puzzle> puzzle;
    if (options.puzzle) {
        auto checked = levels::CheckPuzzleCode(*options.puzzle);
        if (auto* why = std::get_if<std::string>(&checked)) {
            *error = *why;
            if (exitCode) *exitCode = kExitBadData;
            return nullptr;
        }
        puzzle = std::get<common::Puzzle>(std::move(checked));
    }
    SceneContext context;
    store::ResolvedDataDir folder = store::ResolveDataDir(options.dataDir);
    context.dataDir = folder.path;
    context.contentDir = ContentDir(options);
    // Before anything reads or writes the folder: a second run would undo the first one's progress. A run
    // that cannot write the folder writes nothing there and needs no lock.
    auto lock = store::MakeNativeFolderLock();
    std::string lockError;
    switch (folder.usable() ? lock->Acquire(context.dataDir, &lockError) : store::FolderLock::Result::Taken) {
        case store::FolderLock::Result::Taken:
            break;
        case store::FolderLock::Result::InUse:
            *error =
                "the data folder \"" + context.dataDir.string() +
                "\" is in use by another Decant that is running; close it first, or pass another --data-dir";
            if (exitCode) *exitCode = kExitFolderInUse;
            return nullptr;
        case store::FolderLock::Result::NotALockFile:
            *error = lockError;
            if (exitCode) *exitCode = kExitFolderInUse;
            return nullptr;
        case store::FolderLock::Result::Failed:
            engine::Log::Warning("data folder: " + lockError + "; playing on without the one-game lock");
            break;
    }
    auto app = std::unique_ptr<GameApp>(new GameApp(options, std::move(std::get<levels::GameData>(loaded)),
                                                    std::move(context), std::move(folder), std::move(lock),
                                                    std::move(simConfig)));
    if (puzzle) PlayPuzzle(app->session_, std::move(*puzzle), nullptr);
    return app;
}

namespace {
// The browser build has no threads: its writes go to the file system in memory, synced from there.
#if defined(__EMSCRIPTEN__) || defined(DECANT_NO_THREADS)
constexpr auto kWriterMode = store::BackgroundWriter::Mode::NoThread;
#else
constexpr auto kWriterMode = store::BackgroundWriter::Mode::Thread;
#endif
}  // namespace

GameApp::GameApp(Options options, levels::GameData data, SceneContext context, store::ResolvedDataDir folder,
                 std::unique_ptr<store::FolderLock> lock, sim::SimConfig simConfig)
    : options_(std::move(options)),
      data_(std::move(data)),
      context_(std::move(context)),
      writer_(kWriterMode),
      lock_(std::move(lock)) {
    context_.data = &data_;
    context_.session = &session_;
    // A window plays on while the board is searched; headless runs step the searches a slice a frame.
    context_.searchOnWorker = !options_.headless && options_.command == "play";
    if (options_.date) {
        const levels::CivilDate fixed = *options_.date;
        session_.today = [fixed] { return fixed; };
    } else {
        session_.today = [] {
            const device::LocalDay d = device::LocalToday();
            return levels::CivilDate{d.year, d.month, d.day};
        };
    }
    SeedRun(world_, options_.seed);
    if (options_.seedFromClock)
        engine::Log::Info("seed " + std::to_string(options_.seed) + " (from the clock; --seed " +
                          std::to_string(options_.seed) + " repeats this run)");
    // The design space the scenes lay out in follows the window's shape (constant width).
    const engine::ScreenFit fit = engine::FitScreen(options_.windowWidth, options_.windowHeight);
    world_.setScreenSize(fit.design);
    world_.setSideRoom(fit.offsetX / fit.scale);
    world_.setSafeInsets(options_.safeArea);
    // A folder that cannot be written: what can be read of it is played, in memory, and nothing is written.
    if (!folder.usable()) {
        engine::Log::Warning(folder.problem);
        context_.keepsProgress = false;
        storageProblem_ = folder.notice;
    }
    if (!context_.dataDir.empty()) {
        // An unreadable file may hold good progress: nothing of this run is written over it.
        switch (prefs_.Open(context_.dataDir / "prefs.json")) {
            case store::LoadOutcome::Unreadable:
                context_.keepsProgress = false;
                storageProblem_ = StorageNotice::kNotLoaded;
                break;
            case store::LoadOutcome::UnreadablePlayingPrevious:
                context_.keepsProgress = false;
                storageProblem_ = StorageNotice::kPlayingPrevious;
                break;
            default:
                break;
        }
    }
    if (!context_.keepsProgress) prefs_.KeepInMemory();
    prefs_.WriteThrough(&writer_);
    previousPrefs_ = store::Prefs::Install(&prefs_);
    previousWriter_ = store::BackgroundWriter::Install(&writer_);
    economy::ClampStoredWallet();
    // A new World: nothing of an earlier run's services may be answered.
    services::ResetAllSingletons();
    services::LoadBuildEnvironment(context_.contentDir);
    // The simulated network fails its calls at random from the run's seed, unless its file pins one.
    if (!simConfig.adsSeed) simConfig.adsSeed = options_.seed;
    // The simulated services keep their records in the data folder too: not in one this run may not write.
    // A player's run has no ad network unless --sim names one; the tester's driver always has the simulated
    // one.
    const sim::AdNetwork network =
        options_.command == "play" && !options_.sim ? sim::AdNetwork::None : sim::AdNetwork::Simulated;
    sdks_ = sim::InstallSimulatedSdks(world_, simConfig,
                                      folder.usable() ? context_.dataDir : std::filesystem::path(), network);
    // The store is flushed at most once a frame, after everything else the frame did.
    // A save that failed goes again first, so that it still lands before the preferences that name it.
    world_.onFrameEnd = [this] {
        writer_.Retry();
        prefs_.Flush();
        for (const store::BackgroundWriter::Result& news : writer_.TakeNews()) {
            if (news.ok) {
                engine::Log::Info(news.why);
            } else {
                engine::Log::Warning(news.why);
            }
        }
        saveWatch_.EndOfFrame();
        if (!notice_ && StorageNotice::SavingKeepsFailing(saveWatch_))
            notice_ = BuildStorageNotice(world_, &saveWatch_, "");
        if (notice_) notice_->Update();  // the frame drawn next shows what this one's writes came to
    };
}

GameApp::~GameApp() {
    Quit();
    // The services talk to the SDKs until their objects are gone: objects first, then the SDKs.
    world_.DestroyAllObjects();
    sdks_.reset();
    services::ResetAllSingletons();
    store::Prefs::Install(previousPrefs_);
    writer_.Drain();
    store::BackgroundWriter::Install(previousWriter_);
}

void GameApp::Start() {
    // The notice exists only once there is something to say: a run that keeps its progress has no extra
    // object.
    if (!storageProblem_.empty()) notice_ = BuildStorageNotice(world_, &saveWatch_, storageProblem_);
    RegisterScenes(world_, context_);
    world_.LoadSceneNow(options_.scene);
}

const std::vector<std::filesystem::path>& GameApp::Quit() {
    if (quit_) return unwritten_;
    quit_ = true;
    world_.Quit();
    // A save that failed gets its last try with the preferences' final flush.
    writer_.Retry();
    prefs_.Flush();
    writer_.Drain();
    unwritten_ = writer_.Failing();
    for (const std::filesystem::path& file : unwritten_)
        engine::Log::Error("quitting: \"" + engine::Log::Printable(file.string()) +
                           "\" could not be written; what it should hold is lost");
    return unwritten_;
}

bool GameApp::LevelInPlay() const {
    const auto* tracker = world_.FindObjectOfType<levels::PlayTracker>();
    return tracker && tracker->inPlay();
}

bool GameApp::LevelWon() const {
    const auto* tracker = world_.FindObjectOfType<levels::PlayTracker>();
    return tracker && tracker->won();
}

nlohmann::json GameApp::State() {
    nlohmann::json s = {{"ok", true},
                        {"scene", world_.activeScene()},
                        {"frame", world_.time().frameCount},
                        {"time", world_.time().time},
                        // Live objects and running sequences: a soak watches them stay level.
                        {"objects", world_.liveObjectCount()},
                        {"sequences", world_.runningSequenceCount()}};
    DescribeBoard(world_, s);
    s["puzzle_code"] = PuzzleCodeOfStart();
    return s;
}

nlohmann::json GameApp::PuzzleCodeOfStart() const {
    if (world_.activeScene() != kGameScene) return nullptr;
    std::string code;
    if (session_.puzzle) {
        code = session_.puzzleCode;
    } else if (session_.daily) {
        code = common::PuzzleCodeOf(*session_.daily, false);
    } else if (!data_.levels.game_levels.empty()) {
        // Clamped quietly: the level controller logs a stored number out of range already.
        const int n = std::clamp(store::Prefs::GetInt(common::keys::current_Level_Index, 0), 1,
                                 static_cast<int>(data_.levels.game_levels.size()));
        code = common::PuzzleCodeOf(common::LevelByNumber(data_.levels.game_levels, n),
                                    common::IsHiddenLevelNumber(n));
    }
    if (code.empty()) return nullptr;
    return code;
}

}  // namespace decant::app
