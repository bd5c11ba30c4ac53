#include "app/StorageNotice.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "../store/StoreTestSupport.h"
#include "../support/FrameRunner.h"
#include "platform/engine/World.h"
#include "platform/store/AtomicFile.h"

namespace decant::app {
namespace {

using testsupport::kStep;

// A full disk: while saving keeps failing the player is told, and the notice goes once a write succeeds.
TEST(StorageNotice, ShowsWhileSavingKeepsFailing) {
    store::testing::TempDir dir;
    store::PrefStore prefs(dir / "prefs.json");
    engine::World world;
    StorageNotice* notice = BuildStorageNotice(world, prefs, "");
    world.onFrameEnd = [&] { prefs.Flush(); };
    store::ScopedFileCalls calls;
    const store::FileCalls real = store::CurrentFileCalls();
    calls.calls().write = [](int, const void*, std::size_t) -> ssize_t { return errno = ENOSPC, -1; };
    store::testing::LogCapture log;
    for (int frame = 0; frame < StorageNotice::kFailuresBeforeNotice + 2; ++frame) {
        prefs.SetInt("Coins", frame);  // something to save every frame
        world.Frame(kStep);
    }
    EXPECT_EQ(notice->Message(), StorageNotice::kCannotSave);
    EXPECT_TRUE(notice->strip->activeSelf());
    calls.calls().write = real.write;
    prefs.SetInt("Coins", 1);
    world.Frame(kStep);
    world.Frame(kStep);
    EXPECT_EQ(notice->Message(), "");
    EXPECT_FALSE(notice->strip->activeSelf());
    EXPECT_EQ(store::PrefStore(dir / "prefs.json").GetInt("Coins"), 1);
}

}  // namespace
}  // namespace decant::app
